#include "MultiLineText.h"

#include "DcTextMeasurer.h"
#include "WidgetryTexts.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
int FlowCharacterStart(const std::vector<int>& extents, size_t i)
{
    return i == 0 ? 0 : extents[i - 1];
}

bool FlowCharacterSelected(const SingleLineText& text, size_t i)
{
    return text.HasSelection() && text.selStart <= i && i < text.selEnd;
}

void FillFlowCell(wxDC& dc, const wxColour& colour, const wxRect& cell)
{
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(cell);
}
}

int MultiLineText::LineHeightAt(const TextFlowContext& ctx, int index, int fallback) const
{
    if (!ctx.lineHeights || index < 0 || index >= static_cast<int>(ctx.lineHeights->size()))
        return fallback;
    return (*ctx.lineHeights)[index];
}

bool MultiLineText::IsLoneLineFeed(const Range& range) const
{
    return range.second == range.first + 1 && text[range.first] == '\n';
}

void MultiLineText::DrawEmpty(TextFlowContext& ctx, int caretIndex, int lineHeight)
{
    const int height = LineHeightAt(ctx, ctx.lineIndex, lineHeight);
    const int textX = ctx.x;
    if (ctx.x != ctx.left)
    {
        lineRects.emplace_back(ctx.x, ctx.top, 2, height);
        lineRanges.emplace_back(0, 0);
        ctx.x += 2;
    }
    if (caretIndex != -1)
        PlaceCaret(ctx, wxPoint(textX - 1, ctx.top + height - lineHeight), lineHeight);
}

void MultiLineText::DrawLines(TextFlowContext& ctx, int caretIndex)
{
    lineRects.clear();
    lineRanges.clear();
    lineCount = 1;
    if (ctx.font)
        ctx.dc->SetFont(*ctx.font);
    const int h = ctx.dc->Measurer().GetLineHeight();
    if (text.empty())
    {
        DrawEmpty(ctx, caretIndex, h);
        return;
    }
    const std::vector<int>& extents = KnownFlowExtents(ctx.dc->Measurer());
    FlowPaint paint = StartPaint(*ctx.dc);
    int height = LineHeightAt(ctx, ctx.lineIndex, h);
    FlowLine line{ctx.x, 0, 0, wxRect(ctx.x, ctx.top, 0, height)};
    wxPoint caret(ctx.x, ctx.top + height - h);
    const int lineEnd = ctx.left + ctx.width;

    size_t nextLineFeed = std::min(text.find('\n'), text.length());
    for (size_t i = 0; i < text.length(); ++i)
    {
        // Characters of a row that does not show are only placed: a long text then costs the
        // rows it shows, and its other lines are found by search.
        const bool rowShows = ctx.dc->Dc() && RowShows(paint, wxRect(line.startX, ctx.top, 1, height));
        if (!rowShows && KnownExtentsAscend())
        {
            if (nextLineFeed < i)
                nextLineFeed = std::min(text.find('\n', i), text.length());
            const size_t end = LineEndFrom(i, nextLineFeed, extents, line, ctx);
            if (end > i)
            {
                PlaceUnpainted(ctx, line, extents, i, end, caretIndex, caret, height - h);
                i = end - 1;
                continue;
            }
        }
        const bool lineFeed = text[i] == '\n';
        const int start = FlowCharacterStart(extents, i);
        // A character wider than a whole line stays alone on a line that starts at the edge.
        const bool holdsNothing = i == line.first || (i == line.first + 1 && text[line.first] == '\n');
        const bool overflows = line.startX + extents[i] - line.startExtent > lineEnd;
        if (lineFeed || (overflows && !(holdsNothing && line.startX == ctx.left)))
        {
            lineRects.push_back(line.rect);
            lineRanges.emplace_back(line.first, i);
            if (static_cast<int>(i) == caretIndex && lineFeed)
                caret = wxPoint(line.rect.GetRight() + 1, line.rect.y + height - h);
            const wxRect ended = line.rect;
            ctx.top += height;
            ++ctx.lineIndex;
            height = LineHeightAt(ctx, ctx.lineIndex, h);
            ctx.x = ctx.left;
            ++lineCount;
            line = FlowLine{ctx.left, i, start, wxRect(ctx.left, ctx.top, 0, height)};
            if (lineFeed)
            {
                line.startExtent = extents[i];
                const bool afterLineFeed = i > 0 && text[i - 1] == '\n';
                const bool leadsAtEdge = i == 0 && ended.x == ctx.left;
                if (afterLineFeed || leadsAtEdge)
                {
                    if (wxDC* dc = ctx.dc->Dc())
                        FlushRun(*dc, paint);
                    PaintEmptyLineMark(ctx, i, ended);
                }
                continue;
            }
        }
        const int x = line.startX + start - line.startExtent;
        const wxRect cell(x, ctx.top, extents[i] - start, height);
        PaintCharacter(ctx, paint, i, cell, ctx.top + height - h);
        line.rect.width = cell.GetRight() + 1 - line.rect.x;
        if (static_cast<int>(i) == caretIndex)
            caret = wxPoint(x, ctx.top + height - h);
        ctx.x = x + cell.width;
    }
    if (wxDC* dc = ctx.dc->Dc())
        FlushRun(*dc, paint);
    if (line.rect.width > 0)
        lineRects.push_back(line.rect);
    lineRanges.emplace_back(line.first, text.length());
    if (caretIndex == static_cast<int>(text.length()))
        caret = wxPoint(ctx.x, ctx.top + height - h);
    if (caretIndex != -1)
        PlaceCaret(ctx, caret, h);
}

size_t MultiLineText::LineEndFrom(size_t i, size_t lineFeed, const std::vector<int>& extents, const FlowLine& line,
                                  const TextFlowContext& ctx) const
{
    // The first character past the line's end, found among rising extents; one that stands
    // first on a line at the edge stays there however wide it is.
    const long long limit = static_cast<long long>(ctx.left) + ctx.width - line.startX + line.startExtent;
    size_t end = FirstExtentPast(extents, i, lineFeed, limit);
    const bool holdsNothing = end == line.first || (end == line.first + 1 && text[line.first] == '\n');
    if (end < lineFeed && holdsNothing && line.startX == ctx.left)
        ++end;
    return end;
}

void MultiLineText::PlaceUnpainted(TextFlowContext& ctx, FlowLine& line, const std::vector<int>& extents, size_t from,
                                   size_t end, int caretIndex, wxPoint& caret, int textOffset) const
{
    const size_t last = end - 1;
    const int lastX = line.startX + FlowCharacterStart(extents, last) - line.startExtent;
    const int lastWidth = extents[last] - FlowCharacterStart(extents, last);
    line.rect.width = lastX + lastWidth - line.rect.x;
    ctx.x = lastX + lastWidth;
    if (caretIndex >= static_cast<int>(from) && caretIndex < static_cast<int>(end))
        caret = wxPoint(line.startX + FlowCharacterStart(extents, static_cast<size_t>(caretIndex)) - line.startExtent,
                        ctx.top + textOffset);
}

void MultiLineText::PlaceCaret(TextFlowContext& ctx, const wxPoint& at, int height)
{
    if (ctx.drawCaret)
        DrawCaret(*ctx.dc, at, height);
    else
    {
        caretX = at.x;
        caretY = at.y;
        caretHeight = height;
    }
}

MultiLineText::FlowPaint MultiLineText::StartPaint(LayoutDc& layout)
{
    FlowPaint paint;
    if (wxDC* dc = layout.Dc())
        dc->GetClippingBox(paint.visible);
    return paint;
}

bool MultiLineText::RowShows(const FlowPaint& paint, const wxRect& cell)
{
    if (paint.visible.IsEmpty())
        return true;
    // A glyph may reach past its cell, so the rows next to the visible ones are painted too.
    return cell.GetBottom() + cell.height >= paint.visible.GetTop() &&
           cell.GetTop() - cell.height <= paint.visible.GetBottom();
}

void MultiLineText::PaintCharacter(TextFlowContext& ctx, FlowPaint& paint, size_t index, const wxRect& cell,
                                   int textTop) const
{
    wxDC* dc = ctx.dc->Dc();
    if (!dc || !RowShows(paint, cell))
        return;
    wxColour colour = markFrom >= 0 && static_cast<int>(index) >= markFrom ? markColour
                      : ctx.textColour                                    ? *ctx.textColour
                                                                          : *wxBLACK;
    const GlyphRunPainter::Placed placed{text[index], cell.x, textTop + BaselineShift(*dc, paint, text[index])};
    const bool selected = FlowCharacterSelected(*this, index);
    if (!selected && !(ctx.backColour && ctx.backColour->IsOk()))
    {
        if (!paint.run.empty() && colour != paint.runColour)
            FlushRun(*dc, paint);
        paint.runColour = colour;
        paint.run.push_back(placed);
        return;
    }
    // A background goes under its own character only, after the characters before it, so that
    // it covers what reaches into its cell as it always did.
    FlushRun(*dc, paint);
    if (selected)
    {
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        FillFlowCell(*dc, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), cell);
    }
    else
        FillFlowCell(*dc, *ctx.backColour, cell);
    paint.runColour = colour;
    paint.run.push_back(placed);
    FlushRun(*dc, paint);
}

void MultiLineText::FlushRun(wxDC& dc, FlowPaint& paint)
{
    if (paint.run.empty())
        return;
    // The DC keeps its colour when given none that is valid, and the text takes the DC's.
    dc.SetTextForeground(paint.runColour);
    if (!GlyphRunPainter::Paint(dc, paint.run, dc.GetTextForeground()))
    {
        for (const GlyphRunPainter::Placed& placed : paint.run)
            dc.DrawText(wxString(placed.character), placed.x, placed.y);
    }
    paint.run.clear();
}

int MultiLineText::BaselineShift(wxDC& dc, FlowPaint& paint, wxUniChar glyph)
{
    // Shifts depend only on the device and the font, so they are kept from paint to paint.
    static std::unordered_map<wxString, std::unordered_map<wxUniChar::value_type, int>> known;
    if (paint.shiftConditions.empty())
        paint.shiftConditions = DcTextMeasurer(dc).MeasuringConditions();
    if (known.size() > 64)
        known.clear();
    auto& shifts = known[paint.shiftConditions];
    const auto found = shifts.find(glyph.GetValue());
    if (found != shifts.end())
        return found->second;
    if (shifts.size() > 20000)
        shifts.clear();
    // The line-height sample's ascent is kept under a key no character has.
    constexpr wxUniChar::value_type SampleKey = 0xFFFFFFFF;
    auto sample = shifts.find(SampleKey);
    wxCoord width = 0;
    if (sample == shifts.end())
    {
        wxCoord sampleHeight = 0;
        wxCoord sampleDescent = 0;
        dc.GetTextExtent(WidgetryTexts::LineHeightSample, &width, &sampleHeight, &sampleDescent);
        sample = shifts.emplace(SampleKey, sampleHeight - sampleDescent).first;
    }
    const int sampleAscent = sample->second;
    wxCoord glyphHeight = 0;
    wxCoord glyphDescent = 0;
    dc.GetTextExtent(wxString(glyph), &width, &glyphHeight, &glyphDescent);
    const int shift = sampleAscent - (glyphHeight - glyphDescent);
    shifts.emplace(glyph.GetValue(), shift);
    return shift;
}

void MultiLineText::PaintEmptyLineMark(TextFlowContext& ctx, size_t index, const wxRect& endedLine) const
{
    wxDC* dc = ctx.dc->Dc();
    if (!dc)
        return;
    const wxRect mark(ctx.left, endedLine.y, 4, endedLine.height);
    if (FlowCharacterSelected(*this, index))
        FillFlowCell(*dc, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), mark);
    else if (ctx.backColour && ctx.backColour->IsOk())
        FillFlowCell(*dc, *ctx.backColour, mark);
}

void MultiLineText::DrawCaret(LayoutDc& dc, const wxPoint& at, int height)
{
    caretX = at.x;
    caretY = at.y;
    caretHeight = height;
    if (wxDC* target = dc.Dc())
    {
        target->SetPen(*wxBLACK_PEN);
        target->DrawLine(at, wxPoint(at.x, at.y + height));
    }
}

std::vector<int> MultiLineText::LineExtents(const std::vector<int>& extents, size_t k) const
{
    const Range& range = lineRanges[k];
    size_t first = range.first;
    int origin = FlowCharacterStart(extents, first);
    std::vector<int> own;
    if (first < range.second && text[first] == '\n')
    {
        own.push_back(0);
        origin = extents[first];
        ++first;
    }
    for (size_t i = first; i < range.second; ++i)
        own.push_back(extents[i] - origin);
    return own;
}

bool MultiLineText::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    const LayoutFontScope scope(dc, font);
    const std::vector<int>& extents = KnownFlowExtents(dc.Measurer());
    const size_t lines = std::min(lineRects.size(), lineRanges.size());
    if (from == to)
    {
        for (size_t k = 0; k < lines; ++k)
        {
            const Range& range = lineRanges[k];
            if (range.first == range.second || IsLoneLineFeed(range) || !lineRects[k].Contains(from))
                continue;
            const size_t hit = CharacterAt(from.x, lineRects[k].x, LineExtents(extents, k));
            if (hit == wxString::npos)
                continue;
            selStart = range.first + hit;
            selEnd = selStart + 1;
            ExpandSelectionToWord();
            return true;
        }
        ClearSelection();
        return false;
    }
    ClearSelection();
    for (size_t k = 0; k < lines; ++k)
    {
        const Range& range = lineRanges[k];
        Range found = LineRange(range.first, range.second, lineRects[k], from, to, LineExtents(extents, k));
        if (text == "\n" && range.first == range.second &&
            IsInSelectionBand(range.first, range.second, lineRects[k], from, to))
            found = range;
        if (selStart == wxString::npos)
            selStart = found.first;
        if (found.second != wxString::npos)
            selEnd = found.second;
    }
    return true;
}

int MultiLineText::GetCaretIndexAt(const wxPoint& p, LayoutDc& dc, const wxFont& font, bool rowOnly) const
{
    const size_t lines = std::min(lineRects.size(), lineRanges.size());
    for (size_t k = 0; k < lines; ++k)
    {
        const wxRect& r = lineRects[k];
        const bool inRows = r.y <= p.y && p.y <= r.y + r.height - 1;
        if (!(rowOnly ? inRows : r.Contains(p)))
            continue;
        const Range& range = lineRanges[k];
        if (range.first == range.second)
            return static_cast<int>(range.first);
        if (IsLoneLineFeed(range))
            return static_cast<int>(range.second);
        const LayoutFontScope scope(dc, font);
        const std::vector<int> own = LineExtents(KnownFlowExtents(dc.Measurer()), k);
        const bool leadingLineFeed = text[range.first] == '\n';
        for (size_t i = leadingLineFeed ? 1 : 0; i < own.size(); ++i)
        {
            const int left = i == 0 ? 0 : own[i - 1];
            if (r.x + left <= p.x && p.x <= r.x + own[i])
                return static_cast<int>(range.first + i);
        }
        return static_cast<int>(range.second);
    }
    return -1;
}
