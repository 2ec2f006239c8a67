#pragma once

#include "KeptTextEnds.h"
#include "LayoutDc.h"
#include "LineWrapSteps.h"
#include "ShapedTextLine.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <utility>
#include <vector>

// One line of text with a selection range. It draws itself clipped to `rect` and ends in "..."
// when too wide; as the base of MultiLineText it also measures wrapped text.
class SingleLineText
{
public:
    explicit SingleLineText(const wxString& text = wxString());
    virtual ~SingleLineText() = default;
    SingleLineText(const SingleLineText&) = default;
    SingleLineText& operator=(const SingleLineText&) = default;

    const wxString& GetText() const { return text; }
    wxString GetSelectedText() const;
    bool HasSelection() const;

    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth) const;
    LineExtents CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth, const wxFont& font) const;
    static wxSize CalculateSingleLine(LayoutDc& dc, int width, const wxFont& font);
    // What Draw shows of `text` in `width` pixels: the text itself, or a head of it plus "...".
    static wxString ShortenToWidth(const TextMeasurer& measurer, const wxString& text, int width);

    virtual void Draw(LayoutDc& dc, int x, int y, const wxFont& font, const wxColour& colour);
    virtual bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font);
    virtual bool IsInSelectionBand(size_t start, size_t end, const wxRect& lineRect, const wxPoint& p1,
                                   const wxPoint& p2) const;

    // The caret position next to `position` (forward or back) that is not inside a cluster of
    // the text as last measured.
    size_t NextCaretStop(size_t position, bool forward) const;

    void SelectAll();
    void ClearSelection();
    void ExpandSelectionToWord();
    bool DeleteSelection(size_t& start);

    // Every change of the text goes through these, so that what was measured of an earlier
    // text is never taken for the text's own.
    void SetText(const wxString& newText);
    void AppendText(const wxString& tail);
    void InsertText(size_t at, const wxString& inserted);
    void EraseText(size_t from, size_t count);

    // Set by the owner before Draw and Select.
    wxRect rect;
    // The selection is [selStart, selEnd); npos at either end means none.
    size_t selStart = wxString::npos;
    size_t selEnd = wxString::npos;
    // Characters from markFrom on are drawn in markColour by the flow draw; negative: off.
    wxColour markColour = *wxRED;
    int markFrom = -1;

protected:
    using Range = std::pair<size_t, size_t>;
    // The characters of a line between two points of a selection band. `extents` are the
    // line's own partial extents from its left edge `lineRect.x`.
    // The characters of a line between two points of a selection band. `spans` tell where the
    // line's characters show from its left edge `lineRect.x` (GetVisualSpans of the line).
    static Range LineRange(size_t base, size_t end, const wxRect& lineRect, const wxPoint& from,
                           const wxPoint& to, const std::vector<TextSpan>& spans);
    // Index of the first character whose span [x + left, x + right] holds `px`, or npos.
    static size_t CharacterAt(int px, int x, const std::vector<TextSpan>& spans);
    // Widens the selection to whole clusters of the last measured text.
    void ExpandSelectionToClusters();
    // Partial extents of the whole text in which a line feed takes no width. Measured per
    // paragraph: the toolkit's extents restart after a line feed on some platforms. Filled in
    // place, so that a long text's extents reuse their storage.
    static void FlowExtents(const TextMeasurer& measurer, const wxString& text, std::vector<int>& extents);
    // The first index in [from, end) of rising `extents` whose extent passes `limit`, or `end`.
    // Lines are short next to a long text, so the search gallops from `from`.
    static size_t FirstExtentPast(const std::vector<int>& extents, size_t from, size_t end, long long limit);
    // FlowExtents of `text`, kept until the text or the measuring conditions change: a long
    // text is measured once, not at every layout, paint and hit test.
    const std::vector<int>& KnownFlowExtents(const TextMeasurer& measurer) const;
    // Whether character `i` continues the cluster of the character before it (it takes no
    // width of its own in `extents`): no line, caret or selection end falls before it.
    static bool ContinuesCluster(const wxString& text, const std::vector<int>& extents, size_t i);
    // The index after the cluster that starts at `i`.
    static size_t ClusterEnd(const wxString& text, const std::vector<int>& extents, size_t i);
    // Where a line whose characters start at `lineFirst` ends within [lineFirst, end): at its
    // latest break opportunity before the first character whose flow extent passes `limit`,
    // blanks there staying on the line. A line without an opportunity is cut by width, never
    // inside a cluster nor before closing punctuation, unless it is a shortened first line
    // (not `keepsFirst`) and its word fits a whole line of `lineWidth`: then it ends at once.
    // With `keepsFirst` the line's first cluster stays however wide it is.
    // `examinedEnd`, when given, receives the last character the answer depended on.
    size_t LineBreak(const std::vector<int>& extents, size_t lineFirst, size_t end, long long limit,
                     bool keepsFirst, int lineWidth, size_t* examinedEnd = nullptr) const;
    // Where the characters of [lineFirst, lineEnd) show to: without the blanks at its end that
    // pass `limit`.
    size_t ShownLineEnd(const std::vector<int>& extents, size_t lineFirst, size_t lineEnd, long long limit) const;
    // Whether the extents KnownFlowExtents gave last never fall, so that where a line ends can
    // be searched for instead of walked to.
    bool KnownExtentsAscend() const { return memo && memo->ascending; }
    // The steps of the last CalculateLines of the text as it is at these widths, when the text
    // is long enough to keep them; nullptr otherwise.
    const LineWrapSteps* KnownWrap(int firstLineWidth, int lineWidth, int lineHeight) const;

private:
    // The first character from `lineFirst` on whose flow extent passes `limit`, never inside a
    // cluster; with `keepsFirst` not before the end of the first cluster.
    size_t WidthBreak(const std::vector<int>& extents, size_t lineFirst, size_t end, long long limit,
                      bool keepsFirst) const;
    bool IsBreakOpportunity(const std::vector<int>& extents, size_t i) const;
    // Whether the word from `lineFirst` through `wordEnd` up to its next break opportunity fits
    // in `lineWidth`, blanks at its end not counted. Looks no further than a line's width.
    bool WordFitsALine(const std::vector<int>& extents, size_t lineFirst, size_t wordEnd, size_t end,
                       int lineWidth, size_t& examinedEnd) const;
    // `past`, or the character before it while it would start the next line with closing
    // punctuation and the line keeps a character.
    size_t CharacterBreak(const std::vector<int>& extents, size_t lineFirst, size_t past) const;

    // Draws `shown` through the toolkit where it cannot be shaped here, then each selected
    // character's span again in the selection's colours.
    static void DrawPlainly(wxDC& dc, const TextMeasurer& measurer, const wxString& shown, const wxPoint& at,
                            const std::vector<TextColourRange>& colours, const TextColourRange& highlight,
                            int height);

    // A number no other text of the process has had: it changes with every change of the text,
    // and a memo carrying it holds this text's extents without comparing the texts.
    static unsigned long long NewTextStamp();
    void TextChanged() { textStamp = NewTextStamp(); }
    // Tells the memos of a long text which characters an edit replaces, before it does.
    void NoteEdit(size_t at, size_t removed) const;

    // Where wrapping goes on: a line start and its room.
    struct WrapCursor
    {
        size_t first = 0;
        int available = 0;
        bool opensParagraph = true;
        bool done = false;
    };
    // Wraps the line that starts at `cursor`; `paragraphEnd` keeps the end of the paragraph
    // last searched for.
    LineWrapSteps::Step WrapLine(const std::vector<int>& flow, const WrapCursor& cursor, int lineWidth,
                                 size_t& paragraphEnd) const;
    WrapCursor CursorAfter(const LineWrapSteps::Step& step, int lineWidth) const;
    // The first character a line starting at `first` depends on.
    size_t DecidingStart(size_t first) const;

    wxString text;
    unsigned long long textStamp = NewTextStamp();

    struct ExtentMemo
    {
        // Shared by the memos measured under the same conditions one after the other: a
        // history measures many thousands of texts under one font.
        std::shared_ptr<const wxString> conditions;
        // The stamp of the text measured; 0 when nothing measured may be kept.
        unsigned long long textStamp = 0;
        std::vector<int> extents;
        bool ascending = false;
        // The last CalculateLines of this text at two sets of widths, the latest first: a window
        // lays out at its full width and at the width beside its scroll bar, then paints, and
        // a long text's lines are thousands.
        struct KnownLines
        {
            int firstLineWidth = 0;
            int lineWidth = 0;
            int lineHeight = 0;
            // Wrapped before the last edit; only lines with steps are kept so.
            bool stale = false;
            LineExtents lines;
            std::unique_ptr<LineWrapSteps> steps;
        };
        std::vector<KnownLines> knownLines;
        // Only a long text keeps its wrapping from one edit to the next.
        struct EditTracking
        {
            explicit EditTracking(size_t length);
            // What the edits since the memo's text was measured kept of it.
            KeptTextEnds sinceMeasured;
            // What the memo's text kept of the text its stale lines were wrapped for, and that
            // text's length.
            KeptTextEnds sinceWrapped;
            size_t wrappedLength = 0;
            // The extents of the text before, to find how far an edit changed them.
            std::vector<int> earlierExtents;
        };
        std::unique_ptr<EditTracking> tracking;
    };
    // Made when the text is first measured, so that the many texts never measured (the empty
    // runs between pasted emoji) stay small. Copies share it until one measures other text.
    mutable std::shared_ptr<ExtentMemo> memo;
    // What the text measured under the conditions before `memo`'s, while they differ.
    mutable std::shared_ptr<ExtentMemo> otherMemo;
    // The conditions' copy the latest memo took, when they are the same.
    static std::shared_ptr<const wxString> SharedConditions(const wxString& conditions);
    // Whether `memo` holds the extents of the text as it is now.
    bool KnowsExtentsOfText() const;
    // After `memo` measured an edit of its text: keeps the lines with steps, stale, with what
    // the edit changed.
    void KeepLinesForRewrap() const;
    // Brings stale lines to the text as it is, wrapping again only near the edit.
    void Rewrap(const std::vector<int>& flow, ExtentMemo::KnownLines& known) const;
    // Wraps the whole text, noting every step in `kept` when given.
    LineExtents WrapAll(const std::vector<int>& flow, int firstLineWidth, int lineWidth, int lineHeight,
                        LineWrapSteps* kept) const;
};
