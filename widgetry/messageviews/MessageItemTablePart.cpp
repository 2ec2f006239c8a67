/*
 * Passes the work of a table down to its rows and gathers what they return: line extents, text and
 * selection. A hit test remembers the inner part it found in hitPart, and mouse events go to that
 * part, so a hit test has to come before them. To its entry the table answers as a single part of
 * kind PartHitTable.
 */
#include "MessageItemTablePart.h"

#include "MessageItemDrawingArgs.h"

#include <algorithm>

void MessageItemTablePart::AppendTr(std::shared_ptr<IMessageItemTableTr> row)
{
    // The cast gives null for a null row or another implementation of the interface, and Append
    // drops null.
    rows.Append(std::dynamic_pointer_cast<MessageItemTableTr>(row));
}

void MessageItemTablePart::BoundEmojiPictures(int& room)
{
    // `room` is one budget for the whole table: with room 3 and two emojis in the first row, one
    // picture is left for the rows below.
    for (const auto& row : rows.Children())
        row->BoundEmojiPictures(room);
}

int MessageItemTablePart::TableWidth() const
{
    int width = 0;
    for (const auto& row : rows.Children())
        width = std::max(width, row->RowWidth());
    return width;
}

LineExtents MessageItemTablePart::CalculateLines(LayoutDc& dc, int firstLineWidth, int, MessageItemDrawingArgs* itemArgs,
                                                 MessageHistoryWindowDrawingArgs* windowArgs)
{
    LineExtents lines;
    for (const auto& row : rows.Children())
    {
        // Draw passes the same spacing, so that measuring and drawing agree.
        const LineExtents rowLines = row->CalculateLines(dc, firstLineWidth, itemArgs->spacing, itemArgs, windowArgs);
        lines.insert(lines.end(), rowLines.begin(), rowLines.end());
    }
    return lines;
}

void MessageItemTablePart::Draw(PartDrawContext& ctx)
{
    const auto& tableRows = rows.Children();
    for (size_t i = 0; i < tableRows.size(); ++i)
    {
        tableRows[i]->Draw(ctx, ctx.itemArgs->spacing);
        // Steps down only between rows: with three rows, top and lineIndex advance twice here, not
        // a third time after the last.
        if (i + 1 < tableRows.size())
        {
            ctx.top += ctx.LineHeight();
            ++ctx.lineIndex;
        }
    }
    ctx.x = ctx.left;
}

bool MessageItemTablePart::HitTest(const wxPoint& p, int* kind)
{
    // Cleared first, so that after a miss mouse events reach no part. hitKind keeps its old value
    // then and counts only while hitPart is set.
    hitPart = nullptr;
    for (const auto& row : rows.Children())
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
    for (const auto& row : rows.Children())
        row->ReplaceBitmap(source, shown, full);
}

bool MessageItemTablePart::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    return rows.Select(from, to, dc, font);
}

void MessageItemTablePart::SelectAll()
{
    rows.SelectAll();
}

void MessageItemTablePart::Unselect()
{
    rows.Unselect();
}

bool MessageItemTablePart::HasSelectContent() const
{
    return rows.HasSelectContent();
}

wxString MessageItemTablePart::GetSelectedText() const
{
    return rows.Joined(&MessageItemTableTr::GetSelectedText);
}

wxString MessageItemTablePart::GetText() const
{
    return rows.Joined(&MessageItemTableTr::GetText);
}

wxString MessageItemTablePart::GetPlainSelectedText() const
{
    return rows.Joined(&MessageItemTableTr::GetPlainSelectedText);
}

void MessageItemTablePart::DoMouseLeftDown(const wxMouseEvent& event)
{
    // hitPart shares ownership, so the part stays alive even if BoundEmojiPictures has since taken
    // it out of its cell.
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
    rows.SetMouseLeftDownCallback(source, callback, count, clickSelect);
}

bool MessageItemTablePart::GetReplaceBitmapSizeType(const wxString& source, int& value) const
{
    return rows.GetReplaceBitmapSizeType(source, value);
}

void MessageItemTablePart::SetReplaceBitmapSizeType(const wxString& source, int value)
{
    rows.SetReplaceBitmapSizeType(source, value);
}
