#include "MessageItemTablePart.h"

#include "MessageItemDrawingArgs.h"

#include <algorithm>

void MessageItemTablePart::AppendTr(std::shared_ptr<IMessageItemTableTr> row)
{
    if (auto own = std::dynamic_pointer_cast<MessageItemTableTr>(row))
        rows.push_back(std::move(own));
}

int MessageItemTablePart::TableWidth() const
{
    int width = 0;
    for (const auto& row : rows)
        width = std::max(width, row->RowWidth());
    return width;
}

LineExtents MessageItemTablePart::CalculateLines(LayoutDc& dc, int firstLineWidth, int, MessageItemDrawingArgs* itemArgs,
                                                 MessageHistoryWindowDrawingArgs* windowArgs)
{
    LineExtents lines;
    for (const auto& row : rows)
    {
        const LineExtents rowLines = row->CalculateLines(dc, firstLineWidth, itemArgs->spacing, itemArgs, windowArgs);
        lines.insert(lines.end(), rowLines.begin(), rowLines.end());
    }
    return lines;
}

void MessageItemTablePart::Draw(PartDrawContext& ctx)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i]->Draw(ctx, ctx.itemArgs->spacing);
        if (i + 1 < rows.size())
        {
            ctx.top += ctx.LineHeight();
            ++ctx.lineIndex;
        }
    }
    ctx.x = ctx.left;
}

bool MessageItemTablePart::HitTest(const wxPoint& p, int* kind)
{
    hitPart = nullptr;
    for (const auto& row : rows)
    {
        int found = 0;
        if (auto part = row->HitTest(p, &found))
        {
            hitPart = part;
            hitKind = found;
            if (kind)
                *kind = PartHitTable;
            return true;
        }
    }
    return false;
}

void MessageItemTablePart::ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    for (const auto& row : rows)
        row->ReplaceBitmap(source, shown, full);
}

bool MessageItemTablePart::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    bool any = false;
    for (const auto& row : rows)
        any = row->Select(from, to, dc, font) || any;
    return any;
}

void MessageItemTablePart::SelectAll()
{
    for (const auto& row : rows)
        row->SelectAll();
}

void MessageItemTablePart::Unselect()
{
    for (const auto& row : rows)
        row->Unselect();
}

bool MessageItemTablePart::HasSelectContent() const
{
    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row->HasSelectContent(); });
}

wxString MessageItemTablePart::GetSelectedText() const
{
    wxString text;
    for (const auto& row : rows)
        text += row->GetSelectedText();
    return text;
}

wxString MessageItemTablePart::GetText() const
{
    wxString text;
    for (const auto& row : rows)
        text += row->GetText();
    return text;
}

wxString MessageItemTablePart::GetPlainSelectedText() const
{
    wxString text;
    for (const auto& row : rows)
        text += row->GetPlainSelectedText();
    return text;
}

void MessageItemTablePart::DoMouseLeftDown(const wxMouseEvent& event)
{
    if (hitPart)
        hitPart->DoMouseLeftDown(event);
}

void MessageItemTablePart::DoMouseMotion(const wxMouseEvent& event)
{
    if (hitPart)
        hitPart->DoMouseMotion(event);
}

void MessageItemTablePart::SetMouseLeftDownCallback(const wxString& source, Callback callback, int count,
                                                    bool clickSelect)
{
    for (const auto& row : rows)
        row->SetMouseLeftDownCallback(source, callback, count, clickSelect);
}

bool MessageItemTablePart::GetReplaceBitmapSizeType(const wxString& source, int& value) const
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const auto& row) { return row->GetReplaceBitmapSizeType(source, value); });
}

void MessageItemTablePart::SetReplaceBitmapSizeType(const wxString& source, int value)
{
    for (const auto& row : rows)
        row->SetReplaceBitmapSizeType(source, value);
}
