/*
 * Lays out and draws the cells of one table row side by side. CalculateLines first gives the
 * automatic cells their widths, then merges the line heights of the cells into one list for the
 * row. Draw walks the cells again with the same width rule, so the two must change together, and
 * the layout has to run first. Hit tests, bitmap replacement and the text getters go through the
 * cells in order.
 */
#include "MessageItemTableTr.h"

#include <numeric>

#include <algorithm>

void MessageItemTableTr::AppendTd(std::shared_ptr<IMessageItemTableTd> cell)
{
    // The cast gives null for a cell of another implementation. The loops below use each cell
    // unchecked, so they rely on Append keeping that null out of the list.
    Append(std::dynamic_pointer_cast<MessageItemTableTd>(cell));
}

void MessageItemTableTr::BoundEmojiPictures(int& room)
{
    // One counter runs through the cells in order, so earlier cells use up the room before later
    // ones.
    for (const auto& cell : GetCells())
        cell->BoundEmojiPictures(room);
}

void MessageItemTableTr::ShareAutomaticWidths(int rowWidth, int cellGap)
{
    int automatic = 0;
    int fixed = 0;
    for (const auto& cell : GetCells())
    {
        if (cell->IsAutoWidth())
            ++automatic;
        else
            fixed += cell->GetWidth() + 2 * cellGap;
    }
    if (automatic == 0)
        return;
    for (const auto& cell : GetCells())
    {
        // Automatic cells get equal parts of the rest, less their own gaps. With a row of 400, a
        // gap of 5, one fixed cell of 100 and two automatic ones, `fixed` is 110 and each gets 290
        // / 2 - 10 = 135.
        if (cell->IsAutoWidth())
            cell->SetWidth((rowWidth - fixed) / automatic - 2 * cellGap);
    }
}

LineExtents MessageItemTableTr::CalculateLines(LayoutDc& dc, int rowWidth, int cellGap,
                                               MessageItemDrawingArgs* itemArgs,
                                               MessageHistoryWindowDrawingArgs* windowArgs)
{
    const auto& cells = GetCells();
    ShareAutomaticWidths(rowWidth, cellGap);
    LineExtents lines;
    int used = 0;
    int tallestSingle = 0;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const bool last = i + 1 == cells.size();
        const int a = std::min(last ? rowWidth - used : cells[i]->GetWidth(), rowWidth - used);
        used += a + 2 * cellGap;
        const LineExtents cellLines = cells[i]->CalculateLines(dc, a, itemArgs, windowArgs);
        // A cell of one line (a picture) stands beside the lines of the others, from their top:
        // it does not make their first line as tall as itself.
        if (cellLines.size() == 1)
        {
            tallestSingle = std::max(tallestSingle, cellLines.front().GetHeight());
            continue;
        }
        for (size_t j = 0; j < cellLines.size(); ++j)
        {
            if (j < lines.size())
                lines[j].SetHeight(std::max(lines[j].GetHeight(), cellLines[j].GetHeight()));
            else
                lines.emplace_back(rowWidth, cellLines[j].GetHeight());
        }
    }
    // The tallest cell decides the row's height, so that a picture beside a text does not reach
    // into the next row: the last line takes what the lines beside it lack.
    const int linesHeight = std::accumulate(lines.begin(), lines.end(), 0,
                                            [](int sum, const wxSize& line) { return sum + line.GetHeight(); });
    // With lines of 20 and 20 beside a picture of 50, the last line grows to 20 + 50 - 40 = 30.
    // Where no cell has several lines, the row is one line as tall as its tallest cell, so the
    // result has a line even for a row without cells.
    if (lines.empty())
        lines.emplace_back(rowWidth, tallestSingle);
    else if (tallestSingle > linesHeight)
        lines.back().SetHeight(lines.back().GetHeight() + tallestSingle - linesHeight);
    return lines;
}

void MessageItemTableTr::Draw(PartDrawContext& ctx, int cellGap)
{
    const auto& cells = GetCells();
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
        // Each cell draws from a copy, so that all start at the row's top and first line; the row
        // then ends at the lowest point and last line that any of them reached.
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
    const auto& cells = GetCells();
    int width = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        width += i + 1 == cells.size() ? cells[i]->GetUsedWidth() : cells[i]->GetWidth();
    return width;
}

std::shared_ptr<MessageItemPartBase> MessageItemTableTr::HitTest(const wxPoint& p, int* kind)
{
    for (const auto& cell : GetCells())
    {
        if (auto part = cell->HitTest(p, kind))
            return part;
    }
    return nullptr;
}

void MessageItemTableTr::ReplaceBitmap(const wxString& source, const wxBitmap& shown, const wxBitmap& full)
{
    for (const auto& cell : GetCells())
        cell->ReplaceBitmap(source, shown, full);
}

wxString MessageItemTableTr::EndRow(const wxString& text)
{
    return text.empty() ? text : text + "\n";
}

wxString MessageItemTableTr::GetSelectedText() const
{
    return EndRow(Joined(&MessageItemTableTd::GetSelectedText));
}

wxString MessageItemTableTr::GetText() const
{
    return EndRow(Joined(&MessageItemTableTd::GetText));
}

wxString MessageItemTableTr::GetPlainSelectedText() const
{
    return EndRow(Joined(&MessageItemTableTd::GetPlainSelectedText));
}
