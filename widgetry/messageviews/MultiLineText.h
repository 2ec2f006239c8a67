#pragma once

#include "GlyphRunPainter.h"
#include "SingleLineText.h"
#include "TextFlowContext.h"

#include <unordered_map>

class wxDC;

// Text laid into a flow of lines shared with other content, wrapped per character: the first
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
    // One DrawLines' painting: only rows near `visible` can show (empty: all). Characters of
    // one colour without a background are gathered into a run that goes out at once.
    struct FlowPaint
    {
        wxRect visible;
        wxString shiftConditions;
        std::vector<GlyphRunPainter::Placed> run;
        wxColour runColour;
    };
    void PlaceCaret(TextFlowContext& ctx, const wxPoint& at, int height);
    // Where the line that holds character `i` ends (the character that starts the next line),
    // up to `lineFeed`; only for rising extents.
    size_t LineEndFrom(size_t i, size_t lineFeed, const std::vector<int>& extents, const FlowLine& line,
                       const TextFlowContext& ctx) const;
    // Places the characters [from, end) of the current line without painting them.
    void PlaceUnpainted(TextFlowContext& ctx, FlowLine& line, const std::vector<int>& extents, size_t from,
                        size_t end, int caretIndex, wxPoint& caret, int textOffset) const;
    void DrawEmpty(TextFlowContext& ctx, int caretIndex, int lineHeight);
    void PaintCharacter(TextFlowContext& ctx, FlowPaint& paint, size_t index, const wxRect& cell, int textTop) const;
    static FlowPaint StartPaint(LayoutDc& dc);
    static bool RowShows(const FlowPaint& paint, const wxRect& cell);
    // Characters drawn one by one may come from fallback fonts of other ascents; this moves a
    // character so that its baseline meets the line's, which the line-height sample sets.
    static int BaselineShift(wxDC& dc, FlowPaint& paint, wxUniChar glyph);
    static void FlushRun(wxDC& dc, FlowPaint& paint);
    void PaintEmptyLineMark(TextFlowContext& ctx, size_t index, const wxRect& endedLine) const;
    // Extents of the characters of line k from its rectangle's left edge; a leading line feed
    // is zero wide, as the flow draws it.
    std::vector<int> LineExtents(const std::vector<int>& extents, size_t k) const;
    int LineHeightAt(const TextFlowContext& ctx, int index, int fallback) const;
    bool IsLoneLineFeed(const Range& range) const;
};
