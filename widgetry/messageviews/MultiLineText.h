#pragma once

#include "ShapedTextLine.h"
#include "SingleLineText.h"
#include "TextFlowContext.h"

#include <vector>

class wxDC;

// Text laid into a flow of lines shared with other content, wrapped where a line may end (at a
// blank, between CJK characters; inside a word only when it is wider than a line): the first
// line continues where the previous content stopped, later lines start at the flow's left edge.
// Select, GetCaretIndexAt and the line members describe the last DrawLines.
class MultiLineText : public SingleLineText
{
public:
    using SingleLineText::SingleLineText;

    void DrawLines(TextFlowContext& ctx, int caretIndex);
    void DrawCaret(LayoutDc& dc, const wxPoint& at, int height);
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font) override;
    int GetCaretIndexAt(const wxPoint& p, LayoutDc& dc, const wxFont& font, bool rowOnly) const;

    int lineCount = 0;
    // [start, end) of every line; a line after a line feed begins with that line feed.
    std::vector<Range> lineRanges;
    // One per line, but a last line without visible width has none.
    std::vector<wxRect> lineRects;
    int caretX = 0;
    int caretY = 0;
    int caretHeight = 0;

private:
    struct FlowLine
    {
        int startX = 0;
        size_t first = 0;
        int startExtent = 0;
        wxRect rect;
    };
    // One DrawLines' painting: only rows near `visible` can show (empty: all).
    struct FlowPaint
    {
        wxRect visible;
        // From a line's text top to the baseline of the line-height sample, where every
        // line's baseline lies.
        int ascent = 0;
    };
    void PlaceCaret(TextFlowContext& ctx, const wxPoint& at, int height);
    // The steps of the text's last wrapping at the flow's widths, and the next one to use.
    struct KeptBreaks
    {
        const LineWrapSteps* wrap = nullptr;
        size_t next = 0;
    };
    // Where the line that starts at `lineFirst` ends: as kept, or wrapped again.
    size_t NextLineStart(KeptBreaks& kept, const std::vector<int>& extents, size_t lineFirst, size_t paragraphEnd,
                         long long limit, bool keepsFirst, int lineWidth) const;
    // Ends the current line before character `next` and starts the next one there.
    void StartNextLine(TextFlowContext& ctx, FlowLine& line, int& height, size_t next, int lineHeight);
    // The characters [from, end) of one line, of which [from, shown) show: blanks that hang
    // past the line's end take no room.
    struct Segment
    {
        size_t from = 0;
        size_t shown = 0;
        size_t end = 0;
    };
    // Places a segment of the current line, and paints what shows of it when the row shows.
    void PlaceSegment(TextFlowContext& ctx, const FlowPaint& paint, FlowLine& line, const std::vector<int>& extents,
                      const Segment& segment, int caretIndex, wxPoint& caret, int height, int lineHeight) const;
    void PaintSegment(TextFlowContext& ctx, const FlowPaint& paint, size_t from, size_t end, const wxRect& row,
                      int textTop) const;
    // The characters' colours (marked, selected) and the selection's background, by run.
    std::vector<TextColourRange> SegmentColours(const TextFlowContext& ctx, size_t from, size_t end) const;
    // Draws the segment through the toolkit where it cannot be shaped whole.
    void PaintSegmentPlainly(wxDC& dc, size_t from, const std::vector<TextColourRange>& colours,
                             const TextColourRange& highlight, const wxRect& row, int textTop,
                             const std::vector<int>& extents) const;
    void DrawEmpty(TextFlowContext& ctx, int caretIndex, int lineHeight);
    static FlowPaint StartPaint(LayoutDc& dc);
    static bool RowShows(const FlowPaint& paint, const wxRect& cell);
    void PaintEmptyLineMark(TextFlowContext& ctx, size_t index, const wxRect& endedLine) const;
    // The characters of line k without the line feed that opens it, and the index of the first.
    wxString LineText(size_t k, size_t& first) const;
    // Where the characters of line k show from its rectangle's left edge; a leading line feed
    // is zero wide, as the flow draws it.
    std::vector<TextSpan> LineSpans(const TextMeasurer& measurer, size_t k) const;
    int LineHeightAt(const TextFlowContext& ctx, int index, int fallback) const;
    bool IsLoneLineFeed(const Range& range) const;
};
