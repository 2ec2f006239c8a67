/*
 * Breaks a text into lines within a flow shared with other parts, paints them, and maps points
 * back to characters. DrawLines does the main work: it finds each line's end, places and paints
 * the characters, and records one range per line in lineRanges and its rectangle in lineRects.
 * Select and GetCaretIndexAt read these records, so they answer for the last drawing and need one
 * after the text changes. A line feed belongs to the start of the line it opens, not to the end of
 * the one it closes, and the index arithmetic here depends on that.
 */
#include "MultiLineText.h"

#include "DcTextMeasurer.h"
#include "WidgetryTexts.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
// `extents` holds the right edge of each character counted from the start of the text, so a
// character starts where the one before it ends: with 7, 15, 20 character 2 starts at 15.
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
    // The pen outlines the rectangle, so it takes the fill's colour too.
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(cell);
}
}

int MultiLineText::LineHeightAt(const TextFlowContext& ctx, int index, int fallback) const
{
    // Without a height from the layout the line is as tall as the font. A given height may be
    // larger, and text then stands at the bottom of its line.
    if (!ctx.lineHeights || index < 0 || index >= static_cast<int>(ctx.lineHeights->size()))
        return fallback;
    return (*ctx.lineHeights)[index];
}

bool MultiLineText::IsLoneLineFeed(const Range& range) const
{
    return range.second == range.first + 1 && GetText()[range.first] == '\n';
}

void MultiLineText::DrawEmpty(TextFlowContext& ctx, int caretIndex, int lineHeight)
{
    const int height = LineHeightAt(ctx, ctx.lineIndex, lineHeight);
    const int textX = ctx.x;
    // An empty text after another part gets a strip two pixels wide, so that it can still be hit;
    // at the left edge it records no line at all.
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
    if (GetText().empty())
    {
        DrawEmpty(ctx, caretIndex, h);
        return;
    }
    const std::vector<int>& extents = KnownFlowExtents(ctx.dc->Measurer());
    const FlowPaint paint = StartPaint(*ctx.dc);
    int height = LineHeightAt(ctx, ctx.lineIndex, h);
    // `startX` is where the line begins on the device and `startExtent` where it begins in
    // `extents`; a character's x is its extent minus the second plus the first.
    FlowLine line{ctx.x, 0, 0, wxRect(ctx.x, ctx.top, 0, height)};
    wxPoint caret(ctx.x, ctx.top + height - h);
    const long long lineEnd = static_cast<long long>(ctx.left) + ctx.width;
    // A long text's lines as its layout just wrapped them, instead of wrapping it again.
    KeptBreaks kept{KnownWrap(ctx.left + ctx.width - ctx.x, ctx.width, h), 0};

    // Each line's characters are found first, then placed and painted as one run of text, so
    // that they are shaped together as Pango shapes them.
    size_t paragraphEnd = 0;
    for (size_t i = 0; i < GetText().length();)
    {
        if (GetText()[i] == '\n')
        {
            // The caret is taken before StartNextLine replaces the line; it belongs at the end of
            // the line that the feed closes.
            if (static_cast<int>(i) == caretIndex)
                caret = wxPoint(line.rect.GetRight() + 1, line.rect.y + height - h);
            const wxRect ended = line.rect;
            StartNextLine(ctx, line, height, i, h);
            // The feed's own extent counts as passed, so the next character starts exactly at the
            // left edge.
            line.startExtent = extents[i];
            const bool afterLineFeed = i > 0 && GetText()[i - 1] == '\n';
            const bool leadsAtEdge = i == 0 && ended.x == ctx.left;
            // The line just ended held no characters: either two feeds follow each other or the
            // text opens with a feed at the left edge. A mark makes its selection or background
            // visible.
            if (afterLineFeed || leadsAtEdge)
                PaintEmptyLineMark(ctx, i, ended);
            ++i;
            continue;
        }
        // A long paragraph is searched for its end once, not at each of its lines.
        if (paragraphEnd <= i)
            paragraphEnd = std::min(GetText().find('\n', i), GetText().length());
        // The right edge of the line expressed in `extents`. With left 0, width 100 and a first
        // line starting at 30, it is 100 - 30 + 0 = 70; for a line at the left edge whose
        // startExtent is 240 it is 340.
        const long long limit = lineEnd - line.startX + line.startExtent;
        const size_t end = NextLineStart(kept, extents, i, paragraphEnd, limit, line.startX == ctx.left, ctx.width);
        const Segment segment{i, ShownLineEnd(extents, i, end, limit), end};
        PlaceSegment(ctx, paint, line, extents, segment, caretIndex, caret, height, h);
        // When not even the first character fits after another part, `end` can equal `i`: the line
        // closes empty and the same character is tried again at the left edge. There the break has
        // to lie past `i`, or the loop would not end.
        if (end < paragraphEnd)
        {
            StartNextLine(ctx, line, height, end, h);
            line.startExtent = end == 0 ? 0 : extents[end - 1];
        }
        i = end;
    }
    // A last line without width gets a range but no rectangle, as after the feed in "ab\n". Only
    // the last one can be missing, so equal indices still belong together, but readers must stop
    // at the shorter list.
    if (line.rect.width > 0)
        lineRects.push_back(line.rect);
    lineRanges.emplace_back(line.first, GetText().length());
    if (caretIndex == static_cast<int>(GetText().length()))
        caret = wxPoint(ctx.x, ctx.top + height - h);
    if (caretIndex != -1)
        PlaceCaret(ctx, caret, h);
}

size_t MultiLineText::NextLineStart(KeptBreaks& kept, const std::vector<int>& extents, size_t lineFirst,
                                    size_t paragraphEnd, long long limit, bool keepsFirst, int lineWidth) const
{
    if (kept.wrap)
    {
        const std::vector<LineWrapSteps::Step>& steps = kept.wrap->steps;
        // Lines are asked for in text order, so the position in the kept steps only moves forward.
        while (kept.next < steps.size() && steps[kept.next].first < lineFirst)
            ++kept.next;
        const long long lineStart = lineFirst == 0 ? 0 : extents[lineFirst - 1];
        // A kept step counts only if it starts at the same character and was wrapped to the same
        // width. With a line start of 84 and 100 available it fits a limit of 184; for another
        // limit the break is searched anew.
        if (kept.next < steps.size() && steps[kept.next].first == lineFirst &&
            lineStart + steps[kept.next].available == limit)
            return steps[kept.next++].next;
    }
    return LineBreak(extents, lineFirst, paragraphEnd, limit, keepsFirst, lineWidth);
}

// Closes the current line at `next` and opens one at the left edge. The old height moves the top
// down before the new one is looked up under the raised line index. The new line's startExtent is
// 0, so the caller has to set it afterwards.
void MultiLineText::StartNextLine(TextFlowContext& ctx, FlowLine& line, int& height, size_t next, int lineHeight)
{
    lineRects.push_back(line.rect);
    lineRanges.emplace_back(line.first, next);
    ctx.top += height;
    ++ctx.lineIndex;
    height = LineHeightAt(ctx, ctx.lineIndex, lineHeight);
    ctx.x = ctx.left;
    ++lineCount;
    line = FlowLine{ctx.left, next, 0, wxRect(ctx.left, ctx.top, 0, height)};
}

void MultiLineText::PlaceSegment(TextFlowContext& ctx, const FlowPaint& paint, FlowLine& line,
                                 const std::vector<int>& extents, const Segment& segment, int caretIndex,
                                 wxPoint& caret, int height, int lineHeight) const
{
    const size_t from = segment.from;
    if (segment.end <= from)
        return;
    const int x = line.startX + FlowCharacterStart(extents, from) - line.startExtent;
    // Measured to the last shown character, so blanks hanging past the end widen neither the
    // line's rectangle nor the flow's position. With startX 10, startExtent 84 and a last shown
    // extent of 134, the line ends at 60.
    const int right = line.startX + FlowCharacterStart(extents, segment.shown) - line.startExtent;
    line.rect.width = right - line.rect.x;
    ctx.x = right;
    const int textTop = ctx.top + height - lineHeight;
    if (caretIndex >= static_cast<int>(from) && caretIndex < static_cast<int>(segment.end))
    {
        const size_t at = static_cast<size_t>(caretIndex);
        // The caret stands where Pango puts it in the line as drawn; in the blanks that hang
        // past the line's end it stays at the end.
        if (at < segment.shown)
        {
            const wxString shown = GetText().Mid(from, segment.shown - from);
            caret = wxPoint(x + ctx.dc->Measurer().GetVisualSpans(shown)[at - from].caret, textTop);
        }
        else
            caret = wxPoint(right, textTop);
    }
    const wxRect row(x, ctx.top, right - x, height);
    // A layout without a device still gets its rectangles and caret; only the painting is left
    // out, as it is for rows outside the clipping box.
    if (segment.shown > from && ctx.dc->Dc() && RowShows(paint, row))
        PaintSegment(ctx, paint, from, segment.shown, row, textTop);
}

std::vector<TextColourRange> MultiLineText::SegmentColours(const TextFlowContext& ctx, size_t from, size_t end) const
{
    // Without a valid colour the text takes the device's.
    const wxColour plain =
        ctx.textColour && ctx.textColour->IsOk() ? *ctx.textColour : ctx.dc->Dc()->GetTextForeground();
    const wxColour selected = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const auto colourOf = [&](size_t i) {
        if (FlowCharacterSelected(*this, i))
            return selected;
        // The selection's colour wins over the mark's. A negative markFrom means that nothing is
        // marked.
        return markFrom >= 0 && static_cast<int>(i) >= markFrom && markColour.IsOk() ? markColour : plain;
    };
    std::vector<TextColourRange> colours;
    for (size_t i = from; i < end; ++i)
    {
        const wxColour colour = colourOf(i);
        // Neighbours of one colour share a range, with offsets counted from `from`. Six characters
        // with the third and fourth selected give 0 to 2, 2 to 4 and 4 to 6.
        if (colours.empty() || colours.back().colour != colour)
            colours.push_back(TextColourRange{i - from, i - from, colour});
        colours.back().end = i - from + 1;
    }
    return colours;
}

void MultiLineText::PaintSegment(TextFlowContext& ctx, const FlowPaint& paint, size_t from, size_t end,
                                 const wxRect& row, int textTop) const
{
    wxDC& dc = *ctx.dc->Dc();
    if (ctx.backColour && ctx.backColour->IsOk())
        FillFlowCell(dc, *ctx.backColour, row);
    // An empty range means no highlight. Otherwise the selection is cut to the segment: 3 to 20 in
    // a segment from 10 to 15 becomes 0 to 5.
    TextColourRange highlight{0, 0, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)};
    if (HasSelection() && selStart < end && selEnd > from)
    {
        highlight.first = std::max(selStart, from) - from;
        highlight.end = std::min(selEnd, end) - from;
    }
    const std::vector<TextColourRange> colours = SegmentColours(ctx, from, end);
    const wxString segment = GetText().Mid(from, end - from);
    // The text is placed by its baseline here. Where shaping does not succeed, the same ranges are
    // drawn one by one at their measured positions.
    if (!ShapedTextLine::Paint(dc, segment, row.x, textTop + paint.ascent, colours, highlight, row.y, row.height))
        PaintSegmentPlainly(dc, from, colours, highlight, row, textTop, KnownFlowExtents(ctx.dc->Measurer()));
}

void MultiLineText::PaintSegmentPlainly(wxDC& dc, size_t from, const std::vector<TextColourRange>& colours,
                                        const TextColourRange& highlight, const wxRect& row, int textTop,
                                        const std::vector<int>& extents) const
{
    const int origin = FlowCharacterStart(extents, from);
    const auto xOf = [&](size_t i) { return row.x + FlowCharacterStart(extents, from + i) - origin; };
    // The highlight is filled before any text, or it would cover the characters.
    if (highlight.first < highlight.end)
        FillFlowCell(dc, highlight.colour,
                     wxRect(xOf(highlight.first), row.y, xOf(highlight.end) - xOf(highlight.first), row.height));
    for (const TextColourRange& colour : colours)
    {
        dc.SetTextForeground(colour.colour);
        dc.DrawText(GetText().Mid(from + colour.first, colour.end - colour.first), xOf(colour.first), textTop);
    }
}

void MultiLineText::PlaceCaret(TextFlowContext& ctx, const wxPoint& at, int height)
{
    // A caret that is not to be drawn is still remembered, in the same fields that DrawCaret sets.
    if (ctx.drawCaret)
        DrawCaret(*ctx.dc, at, height);
    else
    {
        caretX = at.x;
        caretY = at.y;
        caretHeight = height;
    }
}

// Gathers once per drawing what its segments share: the visible area and the distance from a
// line's top to its baseline.
MultiLineText::FlowPaint MultiLineText::StartPaint(LayoutDc& layout)
{
    FlowPaint paint;
    if (wxDC* dc = layout.Dc())
    {
        dc->GetClippingBox(paint.visible);
        if (!ShapedTextLine::Ascent(*dc, WidgetryTexts::LineHeightSample, paint.ascent))
        {
            wxCoord width = 0;
            wxCoord height = 0;
            wxCoord descent = 0;
            dc->GetTextExtent(WidgetryTexts::LineHeightSample, &width, &height, &descent);
            paint.ascent = height - descent;
        }
    }
    return paint;
}

bool MultiLineText::RowShows(const FlowPaint& paint, const wxRect& cell)
{
    // An empty clipping box is taken as no clipping, so everything is painted.
    if (paint.visible.IsEmpty())
        return true;
    // A glyph may reach past its cell, so the rows next to the visible ones are painted too.
    return cell.GetBottom() + cell.height >= paint.visible.GetTop() &&
           cell.GetTop() - cell.height <= paint.visible.GetBottom();
}

void MultiLineText::PaintEmptyLineMark(TextFlowContext& ctx, size_t index, const wxRect& endedLine) const
{
    wxDC* dc = ctx.dc->Dc();
    if (!dc)
        return;
    // Uses the ended line's row but starts at the flow's left edge, four pixels wide; a selected
    // feed takes the highlight before any background.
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

wxString MultiLineText::LineText(size_t k, size_t& first) const
{
    const Range& range = lineRanges[k];
    first = range.first;
    // The feed that opens the line is not part of its shown text. `first` tells the caller where
    // that text begins.
    if (first < range.second && GetText()[first] == '\n')
        ++first;
    return GetText().Mid(first, range.second - first);
}

std::vector<TextSpan> MultiLineText::LineSpans(const TextMeasurer& measurer, size_t k) const
{
    size_t first = 0;
    std::vector<TextSpan> spans = measurer.GetVisualSpans(LineText(k, first));
    // An empty span stands in for the skipped feed, so that span i still belongs to character
    // range.first + i. In "ab\ncd" the second line covers 2 to 5 and has spans for the feed, c and
    // d.
    if (first > lineRanges[k].first)
        spans.insert(spans.begin(), TextSpan());
    return spans;
}

bool MultiLineText::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    const LayoutFontScope scope(dc, font);
    KnownFlowExtents(dc.Measurer());
    const size_t lines = std::min(lineRects.size(), lineRanges.size());
    // Equal points mean a click, which selects the word under it. Lines without shown characters
    // are passed over, and a click that hits none clears the selection.
    if (from == to)
    {
        for (size_t k = 0; k < lines; ++k)
        {
            const Range& range = lineRanges[k];
            if (range.first == range.second || IsLoneLineFeed(range) || !lineRects[k].Contains(from))
                continue;
            const size_t hit = CharacterAt(from.x, lineRects[k].x, LineSpans(dc.Measurer(), k));
            if (hit == wxString::npos)
                continue;
            selStart = range.first + hit;
            selEnd = selStart + 1;
            ExpandSelectionToClusters();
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
        Range found = LineRange(range.first, range.second, lineRects[k], from, to, LineSpans(dc.Measurer(), k));
        // In a text of one line feed only the empty line before it has a rectangle, and its range
        // is 0 to 0. Taking that range sets a selection without length.
        if (GetText() == "\n" && range.first == range.second &&
            IsInSelectionBand(range.first, range.second, lineRects[k], from, to))
            found = range;
        // The first line touched gives the start and the last one the end; npos marks a line that
        // the drag does not reach.
        if (selStart == wxString::npos)
            selStart = found.first;
        if (found.second != wxString::npos)
            selEnd = found.second;
    }
    ExpandSelectionToClusters();
    return true;
}

int MultiLineText::GetCaretIndexAt(const wxPoint& p, LayoutDc& dc, const wxFont& font, bool rowOnly) const
{
    const size_t lines = std::min(lineRects.size(), lineRanges.size());
    for (size_t k = 0; k < lines; ++k)
    {
        const wxRect& r = lineRects[k];
        // With `rowOnly` a point beside the line counts as well, since only its height is
        // compared.
        const bool inRows = r.y <= p.y && p.y <= r.y + r.height - 1;
        if (!(rowOnly ? inRows : r.Contains(p)))
            continue;
        const Range& range = lineRanges[k];
        if (range.first == range.second)
            return static_cast<int>(range.first);
        // The line shows nothing but was opened by its feed, so the caret goes behind it. In
        // "a\n\nb" the middle line covers 1 to 2 and gives 2.
        if (IsLoneLineFeed(range))
            return static_cast<int>(range.second);
        const LayoutFontScope scope(dc, font);
        const std::vector<int>& extents = KnownFlowExtents(dc.Measurer());
        const std::vector<TextSpan> spans = LineSpans(dc.Measurer(), k);
        const bool leadingLineFeed = GetText()[range.first] == '\n';
        for (size_t i = leadingLineFeed ? 1 : 0; i + 1 < spans.size(); ++i)
        {
            if (r.x + spans[i].left <= p.x && p.x <= r.x + spans[i].right)
            {
                // The caret goes before the cluster that shows there, never inside it.
                size_t index = range.first + i;
                // Steps back to the cluster's first character, such as a base letter before its
                // combining marks.
                while (ContinuesCluster(GetText(), extents, index))
                    --index;
                return static_cast<int>(index);
            }
        }
        return static_cast<int>(range.second);
    }
    // No line lies at the point; DrawLines takes the same value as no caret.
    return -1;
}
