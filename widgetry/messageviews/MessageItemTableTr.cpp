#include "MessageItemTableTr.h"

#include <algorithm>

void MessageItemTableTr::AppendTd(std::shared_ptr<IMessageItemTableTd> cell)
{
    if (auto own = std::dynamic_pointer_cast<MessageItemTableTd>(cell))
        cells.push_back(std::move(own));
}

void MessageItemTableTr::ShareAutomaticWidths(int rowWidth, int cellGap)
{
    int automatic = 0;
    int fixed = 0;
    for (const auto& cell : cells)
    {
        if (cell->IsAutoWidth())
            ++automatic;
        else
            fixed += cell->GetWidth() + 2 * cellGap;
    }
    if (automatic == 0)
        return;
    for (const auto& cell : cells)
    {
        if (cell->IsAutoWidth())
            cell->SetWidth((rowWidth - fixed) / automatic - 2 * cellGap);
    }
}

LineExtents MessageItemTableTr::CalculateLines(LayoutDc& dc, int rowWidth, int cellGap,
                                               MessageItemDrawingArgs* itemArgs,
                                               MessageHistoryWindowDrawingArgs* windowArgs)
{
    ShareAutomaticWidths(rowWidth, cellGap);
    LineExtents lines;
    int used = 0;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const bool last = i + 1 == cells.size();
        const int a = std::min(last ? rowWidth - used : cells[i]->GetWidth(), rowWidth - used);
        used += a + 2 * cellGap;
        const LineExtents cellLines = cells[i]->CalculateLines(dc, a, itemArgs, windowArgs);
        for (size_t j = 0; j < cellLines.size(); ++j)
        {
            // The tallest cell decides, so that an image beside a text does not reach into the next row.
            if (j < lines.size())
                lines[j].SetHeight(std::max(lines[j].GetHeight(), cellLines[j].GetHeight()));
            else
                lines.emplace_back(rowWidth, cellLines[j].GetHeight());
        }
    }
    return lines;
}

void MessageItemTableTr::Draw(PartDrawContext& ctx, int cellGap)
{
    int cellX = ctx.left;
    int used = 0;
    int lowestTop = ctx.top;
    int lastLine = ctx.lineIndex;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const bool last = i + 1 == cells.size();
        const int d = std::min(last ? ctx.width - used : cells[i]->GetWidth(), ctx.width - used);
        if (d <= 0)
            continue;
        PartDrawContext cellCtx = ctx;
        cellCtx.left = cellX;
        cellCtx.x = cellX;
        cellCtx.width = d;
        cells[i]->Draw(cellCtx);
        cellX += d + 2 * cellGap;
        used += d + 2 * cellGap;
        lowestTop = std::max(lowestTop, cellCtx.top);
        lastLine = std::max(lastLine, cellCtx.lineIndex);
        ctx.x = cellCtx.x;
    }
    ctx.top = lowestTop;
    ctx.lineIndex = lastLine;
}

int MessageItemTableTr::RowWidth() const
{
    int width = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        width += i + 1 == cells.size() ? cells[i]->GetUsedWidth() : cells[i]->GetWidth();
    return width;
}

std::shared_ptr<MessageItemPartBase> MessageItemTableTr::HitTest(const wxPoint& p, int* kind)
{
    for (const auto& cell : cells)
    {
        if (auto part = cell->HitTest(p, kind))
            return part;
    }
    return nullptr;
}

void MessageItemTableTr::ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    for (const auto& cell : cells)
        cell->ReplaceBitmap(source, shown, full);
}

bool MessageItemTableTr::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    bool any = false;
    for (const auto& cell : cells)
        any = cell->Select(from, to, dc, font) || any;
    return any;
}

void MessageItemTableTr::SelectAll()
{
    for (const auto& cell : cells)
        cell->SelectAll();
}

void MessageItemTableTr::Unselect()
{
    for (const auto& cell : cells)
        cell->Unselect();
}

bool MessageItemTableTr::HasSelectContent() const
{
    return std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell->HasSelectContent(); });
}

wxString MessageItemTableTr::EndRow(const wxString& text)
{
    return text.empty() ? text : text + "\n";
}

wxString MessageItemTableTr::GetSelectedText() const
{
    wxString text;
    for (const auto& cell : cells)
        text += cell->GetSelectedText();
    return EndRow(text);
}

wxString MessageItemTableTr::GetText() const
{
    wxString text;
    for (const auto& cell : cells)
        text += cell->GetText();
    return EndRow(text);
}

wxString MessageItemTableTr::GetPlainSelectedText() const
{
    wxString text;
    for (const auto& cell : cells)
        text += cell->GetPlainSelectedText();
    return EndRow(text);
}

void MessageItemTableTr::SetMouseLeftDownCallback(const wxString& source, MessageItemPartBase::Callback callback,
                                                  int count, bool clickSelect)
{
    for (const auto& cell : cells)
        cell->SetMouseLeftDownCallback(source, callback, count, clickSelect);
}

bool MessageItemTableTr::GetReplaceBitmapSizeType(const wxString& source, int& value) const
{
    return std::any_of(cells.begin(), cells.end(),
                       [&](const auto& cell) { return cell->GetReplaceBitmapSizeType(source, value); });
}

void MessageItemTableTr::SetReplaceBitmapSizeType(const wxString& source, int value)
{
    for (const auto& cell : cells)
        cell->SetReplaceBitmapSizeType(source, value);
}
