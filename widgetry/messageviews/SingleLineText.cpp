/*
 * Holds one text and measures, wraps, shortens, draws, selects and edits it. Wrapping works on
 * flow extents, one running width per character of the whole text, so that a line's width is the
 * difference of two of them. KnownFlowExtents keeps them in one of two memos, and CalculateLines
 * keeps the wrappings for two sets of widths beside them. An edit calls NoteEdit before the text
 * changes and TextChanged afterwards; a long text can then be wrapped again near the edit alone. A
 * selection is a pair of indices, and npos in either means there is none.
 */
#include "SingleLineText.h"

#include "LineBreakRules.h"
#include "ShapedTextLine.h"
#include "WidgetryTexts.h"

#include <wx/dc.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <algorithm>
#include <atomic>
#include <climits>

namespace
{
// A text of more characters keeps how it was wrapped, so that an edit wraps again only the
// lines near it.
constexpr size_t LongTextLength = 1024;

bool IsAsciiWordCharacter(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}

SingleLineText::SingleLineText(const wxString& text) : text(text)
{
}

unsigned long long SingleLineText::NewTextStamp()
{
    static std::atomic<unsigned long long> last{0};
    // Counted up before it is returned, so the first stamp is 1; 0 is left for memos whose extents
    // must not be used again.
    return ++last;
}

void SingleLineText::SetText(const wxString& newText)
{
    // An owner setting the text it already shows keeps what was measured of it.
    if (newText == text)
        return;
    // Must come before the assignment, because the edit is noted against the old length. Here the
    // whole old text counts as removed.
    NoteEdit(0, text.length());
    text = newText;
    TextChanged();
}

void SingleLineText::AppendText(const wxString& tail)
{
    NoteEdit(text.length(), 0);
    text += tail;
    TextChanged();
}

void SingleLineText::InsertText(size_t at, const wxString& inserted)
{
    NoteEdit(at, 0);
    text.insert(std::min(at, text.length()), inserted);
    TextChanged();
}

void SingleLineText::EraseText(size_t from, size_t count)
{
    if (from >= text.length())
        return;
    NoteEdit(from, count);
    text.erase(from, std::min(count, text.length() - from));
    TextChanged();
}

void SingleLineText::NoteEdit(size_t at, size_t removed) const
{
    // Both memos are told, since either can become the current one later. A memo of a short text
    // has no tracking and is measured and wrapped whole after an edit.
    for (const std::shared_ptr<ExtentMemo>& kept : {memo, otherMemo})
        if (kept && kept->tracking)
            kept->tracking->sinceMeasured.Edit(text.length(), at, removed);
}

bool SingleLineText::HasSelection() const
{
    return selStart != wxString::npos && selEnd != wxString::npos;
}

wxString SingleLineText::GetSelectedText() const
{
    // A selected empty line is an empty range, so it counts as a selection but gives no text.
    if (!HasSelection() || selStart >= selEnd || selStart >= text.length())
        return wxString();
    return text.Mid(selStart, selEnd - selStart);
}

// Finds the first index in [from, end) whose extent exceeds `limit`, or `end`. The steps double
// from `from`, so the cost follows the length of the line, not of the paragraph. Everything before
// `low` stays within the limit, and a binary search finishes the last stretch: with extents 5, 10,
// 15, 20, 25 and limit 17, `low` goes 0, 1, 3 and the answer is 3. The extents must be rising.
size_t SingleLineText::FirstExtentPast(const std::vector<int>& extents, size_t from, size_t end, long long limit)
{
    size_t low = from;
    size_t step = 1;
    while (low + step < end && extents[low + step - 1] <= limit)
    {
        low += step;
        step *= 2;
    }
    const auto past = std::upper_bound(extents.begin() + static_cast<std::ptrdiff_t>(low),
                                       extents.begin() + static_cast<std::ptrdiff_t>(std::min(low + step, end)), limit,
                                       [](long long value, int element) { return value < element; });
    return static_cast<size_t>(past - extents.begin());
}

// Fills one extent per character, running on from paragraph to paragraph, where a line feed
// repeats the extent before it. With characters 7 wide, "ab\nc" gives 7, 14, 14, 21.
void SingleLineText::FlowExtents(const TextMeasurer& measurer, const wxString& text, std::vector<int>& extents)
{
    // One paragraph: its own extents are the flow's.
    if (text.find('\n') == wxString::npos)
    {
        measurer.FillPartialTextExtents(text, extents);
        return;
    }
    extents.clear();
    extents.reserve(text.length());
    int offset = 0;
    // The paragraphs are found in place: a copy of each was an allocation per line feed, and a
    // buyer's 100,000 line feeds cost a tenth of a second of the UI thread in copies alone.
    for (size_t first = 0; first <= text.length();)
    {
        const size_t end = std::min(text.find('\n', first), text.length());
        // An empty line has nothing to measure: a buyer's 100,000 line feeds were as many
        // measurements, each asking the measurer for its conditions.
        if (end > first)
            for (const int extent : measurer.GetPartialTextExtents(text.substr(first, end - first)))
                extents.push_back(offset + extent);
        offset = extents.empty() ? 0 : extents.back();
        // This entry is the line feed's. After the last paragraph the vector is already full, so
        // nothing is added and the indices keep matching the text's.
        if (extents.size() < text.length())
            extents.push_back(offset);
        first = end + 1;
    }
}

bool SingleLineText::ContinuesCluster(const wxString& text, const std::vector<int>& extents, size_t i)
{
    // A character that adds no width, such as a combining mark, belongs to the one before it. A
    // line feed adds none either, so it is ruled out on both sides; otherwise it would join the
    // line it ends.
    return i > 0 && i < text.length() && i < extents.size() && text[i] != '\n' && text[i - 1] != '\n' &&
           extents[i] == extents[i - 1];
}

size_t SingleLineText::ClusterEnd(const wxString& text, const std::vector<int>& extents, size_t i)
{
    ++i;
    while (ContinuesCluster(text, extents, i))
        ++i;
    return i;
}

// Finds where the width ends, regardless of words. With `keepsFirst` the first cluster is taken
// even when it is wider than the limit, so that a full line takes at least something and wrapping
// moves on.
size_t SingleLineText::WidthBreak(const std::vector<int>& extents, size_t lineFirst, size_t end, long long limit,
                                  bool keepsFirst) const
{
    size_t from = keepsFirst && lineFirst < end ? std::min(ClusterEnd(text, extents, lineFirst), end) : lineFirst;
    size_t past = from;
    // The search needs rising extents. Without them the characters are walked, and the first one
    // past the limit ends the line even if a later one lies within it.
    if (KnownExtentsAscend())
        past = FirstExtentPast(extents, from, end, limit);
    else
        while (past < end && extents[past] <= limit)
            ++past;
    while (past < end && ContinuesCluster(text, extents, past))
        ++past;
    return past;
}

bool SingleLineText::IsBreakOpportunity(const std::vector<int>& extents, size_t i) const
{
    return LineBreakRules::AllowsBreakBefore(text, i) && !ContinuesCluster(text, extents, i);
}

// Tells whether the unbroken run from `lineFirst` through `wordEnd` to the next break opportunity
// fits in a whole line. Blanks that may hang do not count towards the width. `wordEnd` must lie
// before `end`, because its character is read at once, and `examinedEnd` reports how far the text
// was looked at.
bool SingleLineText::WordFitsALine(const std::vector<int>& extents, size_t lineFirst, size_t wordEnd, size_t end,
                                   int lineWidth, size_t& examinedEnd) const
{
    const long long start = lineFirst == 0 ? 0 : extents[lineFirst - 1];
    for (size_t q = wordEnd + 1;; ++q)
    {
        examinedEnd = q;
        if (!LineBreakRules::Hangs(text[q - 1]) && extents[q - 1] - start > lineWidth)
            return false;
        if (q >= end || IsBreakOpportunity(extents, q))
            return true;
    }
}

// Moves a cut within a word back so that the next line does not begin with closing punctuation. If
// characters 5 and 6 are closing and the cut is at 6, it goes to 5 and then to 4, and character 4
// takes both along. `past` must be a valid index.
size_t SingleLineText::CharacterBreak(const std::vector<int>& extents, size_t lineFirst, size_t past) const
{
    while (LineBreakClasses::Of(text[past]) == LineBreakClass::Closing)
    {
        size_t earlier = past - 1;
        while (earlier > lineFirst && ContinuesCluster(text, extents, earlier))
            --earlier;
        // Moving further would leave the line without a character, so here the closing character
        // may open the next line.
        if (earlier <= lineFirst)
            break;
        past = earlier;
    }
    return past;
}

// Chooses the end of a line in a fixed order: the paragraph's end when the rest fits, with its
// blanks hanging; then the latest break opportunity; then `lineFirst`, an empty line, when the
// word would fit a whole line; last a cut inside the word. `limit` is a flow extent, not a width.
size_t SingleLineText::LineBreak(const std::vector<int>& extents, size_t lineFirst, size_t end, long long limit,
                                 bool keepsFirst, int lineWidth, size_t* examinedEnd) const
{
    const size_t past = WidthBreak(extents, lineFirst, end, limit, keepsFirst);
    size_t hung = past;
    while (hung < end && LineBreakRules::Hangs(text[hung]))
        ++hung;
    size_t examined = std::min(hung, end);
    if (examinedEnd)
        *examinedEnd = examined;
    if (hung >= end)
        return end;
    // The line's latest break opportunity is near its end in any text that has words; a
    // line without one is walked once.
    for (size_t at = hung; at > lineFirst; --at)
        if (IsBreakOpportunity(extents, at))
            return at;
    // A word that a whole line holds leaves a shortened first line empty; a longer one is cut
    // where the width ends, as it would be on any line.
    const bool wordFits = !keepsFirst && WordFitsALine(extents, lineFirst, hung, end, lineWidth, examined);
    if (examinedEnd)
        *examinedEnd = std::max(*examinedEnd, examined);
    if (wordFits)
        return lineFirst;
    // Without an opportunity after the hanging blanks the line still ends behind them, so that the
    // next one does not begin with a blank.
    return hung > past ? hung : CharacterBreak(extents, lineFirst, past);
}

// Drops just the trailing blanks that pass the limit. With limit 50 and three final blanks ending
// at 45, 50 and 55, the first two still count towards the line's width.
size_t SingleLineText::ShownLineEnd(const std::vector<int>& extents, size_t lineFirst, size_t lineEnd,
                                    long long limit) const
{
    while (lineEnd > lineFirst && extents[lineEnd - 1] > limit && LineBreakRules::Hangs(text[lineEnd - 1]))
        --lineEnd;
    return lineEnd;
}

// Memos filled one after the other under equal conditions share a single string. Only the latest
// is remembered here; an older one lives on in the memos that hold it.
std::shared_ptr<const wxString> SingleLineText::SharedConditions(const wxString& conditions)
{
    static std::shared_ptr<const wxString> latest;
    if (!latest || *latest != conditions)
        latest = std::make_shared<const wxString>(conditions);
    return latest;
}

// Gives the extents of the current text, measuring only when neither memo has them for its stamp
// and the measurer's conditions. Empty conditions match nothing, so such a measurer is asked every
// time. The reference points into a memo that a later call may refill.
const std::vector<int>& SingleLineText::KnownFlowExtents(const TextMeasurer& measurer) const
{
    const wxString conditions = measurer.MeasuringConditions();
    const auto holds = [&](const std::shared_ptr<ExtentMemo>& kept) {
        return kept && !conditions.empty() && kept->conditions && conditions == *kept->conditions &&
               textStamp == kept->textStamp;
    };
    if (holds(memo))
        return memo->extents;
    // A window lays its texts out on a memory device and paints them on its own: with one memo
    // a long text was measured whole again at every layout and at every paint after it.
    if (holds(otherMemo))
    {
        // The matching memo must become `memo`, as the wrapping, caret and cluster code reads only
        // that one.
        std::swap(memo, otherMemo);
        return memo->extents;
    }
    // The current text under other conditions is worth keeping, so that memo is set aside and the
    // other is overwritten. A memo of an earlier text is refilled where it is, which lets its
    // lines serve for wrapping again.
    if (memo && memo->textStamp == textStamp && memo->textStamp != 0)
        std::swap(memo, otherMemo);
    // A memo shared with a copy stays the copy's.
    if (!memo || memo.use_count() > 1)
        memo = std::make_shared<ExtentMemo>();
    // Old lines are of use only if the old extents were taken under the same conditions; otherwise
    // widths may differ far from any edit.
    const bool rewraps = memo->tracking && memo->textStamp != 0 && !conditions.empty() && memo->conditions &&
                         conditions == *memo->conditions && text.length() > LongTextLength;
    // The old extents must be moved away before FlowExtents overwrites them, since
    // KeepLinesForRewrap compares old and new.
    if (rewraps)
        std::swap(memo->extents, memo->tracking->earlierExtents);
    FlowExtents(measurer, text, memo->extents);
    // Checked once per measuring, so that the search for a line's end need not test the order
    // itself.
    memo->ascending = std::is_sorted(memo->extents.begin(), memo->extents.end());
    if (rewraps)
        KeepLinesForRewrap();
    else
    {
        // Lines of other extents cannot be continued. A long text starts tracking afresh from its
        // present length.
        memo->knownLines.clear();
        memo->tracking = text.length() > LongTextLength ? std::make_unique<ExtentMemo::EditTracking>(text.length())
                                                         : nullptr;
    }
    memo->conditions = SharedConditions(conditions);
    memo->textStamp = conditions.empty() ? 0 : textStamp;
    return memo->extents;
}

// After an edit the memo still describes the earlier text, and its extents must not be used to
// find clusters. The size is compared as well, so that an index into the text is valid in the
// extents.
bool SingleLineText::KnowsExtentsOfText() const
{
    return memo && memo->textStamp == textStamp && memo->extents.size() == text.length();
}

// Returns one size per line that shows. Wrappings are looked up by both widths and the line
// height, so laying out the same text again costs no wrapping.
LineExtents SingleLineText::CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth) const
{
    const int h = dc.Measurer().GetLineHeight();
    if (text.empty())
        return {wxSize(2, h)};
    const std::vector<int>& flow = KnownFlowExtents(dc.Measurer());
    // The memo could not be tied to this text, as happens without measuring conditions, so the
    // lines are wrapped and not kept.
    if (memo->textStamp != textStamp)
        return WrapAll(flow, firstLineWidth, lineWidth, h, nullptr);
    auto& knownLines = memo->knownLines;
    const auto known = std::find_if(knownLines.begin(), knownLines.end(), [&](const ExtentMemo::KnownLines& lines) {
        return lines.firstLineWidth == firstLineWidth && lines.lineWidth == lineWidth && lines.lineHeight == h;
    });
    if (known != knownLines.end())
    {
        // The widths match, but the text was edited since these lines were made; the lines away
        // from the edit are taken over.
        if (known->stale)
            Rewrap(flow, *known);
        // The latest first: the one used longer ago goes when a third set of widths comes.
        std::rotate(knownLines.begin(), known, known + 1);
        return knownLines.front().lines;
    }
    constexpr size_t keptWidths = 2;
    if (knownLines.size() >= keptWidths)
        knownLines.pop_back();
    ExtentMemo::KnownLines lines{firstLineWidth, lineWidth, h, false, {}, nullptr};
    // Only a tracked, that is long, text records its steps; they are what Rewrap and KnownWrap
    // work from.
    if (memo->tracking)
        lines.steps = std::make_unique<LineWrapSteps>();
    lines.lines = WrapAll(flow, firstLineWidth, lineWidth, h, lines.steps.get());
    knownLines.insert(knownLines.begin(), std::move(lines));
    return knownLines.front().lines;
}

LineExtents SingleLineText::WrapAll(const std::vector<int>& flow, int firstLineWidth, int lineWidth, int lineHeight,
                                    LineWrapSteps* kept) const
{
    LineExtents lines;
    size_t paragraphEnd = wxString::npos;
    for (WrapCursor cursor{0, firstLineWidth, true, false}; !cursor.done;)
    {
        const LineWrapSteps::Step step = WrapLine(flow, cursor, lineWidth, paragraphEnd);
        if (step.shows)
            lines.emplace_back(step.width, lineHeight);
        // A step that shows no line is recorded too: Rewrap resumes from steps, and each must lead
        // to the next without a gap.
        if (kept)
            kept->steps.push_back(step);
        cursor = CursorAfter(step, lineWidth);
    }
    return lines;
}

// Wraps the one line that starts at the cursor. `paragraphEnd` carries the paragraph's end from
// call to call, with npos before the first, so that the line feed is searched for once per
// paragraph and not once per line.
LineWrapSteps::Step SingleLineText::WrapLine(const std::vector<int>& flow, const WrapCursor& cursor, int lineWidth,
                                             size_t& paragraphEnd) const
{
    if (paragraphEnd == wxString::npos || paragraphEnd < cursor.first)
        paragraphEnd = std::min(text.find('\n', cursor.first), text.length());
    const size_t end = paragraphEnd;
    // The flow extent before character i: a line's widths are differences of these.
    const auto before = [&](size_t i) { return i == 0 ? 0 : flow[i - 1]; };
    LineWrapSteps::Step step;
    step.first = cursor.first;
    step.available = cursor.available;
    step.opensParagraph = cursor.opensParagraph;
    const int paragraphWidth = before(end) - before(cursor.first);
    // A paragraph that fits as a whole needs no break. An empty one still gives a line of width 0,
    // which is how blank lines keep their height.
    if (cursor.opensParagraph && (end == cursor.first || paragraphWidth <= cursor.available))
    {
        step.next = end;
        step.examinedEnd = end;
        step.shows = true;
        step.width = end == cursor.first ? 0 : paragraphWidth;
        return step;
    }
    // A cluster wider than a whole line stays alone on a fresh line; only a shortened first
    // line is given up empty (the owner then starts the text on the next line). Rising
    // extents let each line's end be searched for; a long paragraph then costs its lines,
    // not its characters.
    const long long limit = static_cast<long long>(before(cursor.first)) + cursor.available;
    // Only a line narrower than `lineWidth` may come back empty. With widths 30 and 100 and a
    // single word 60 wide, the first step ends at 0 with width 0, and the next starts at 0 again
    // with 100 available.
    step.next = LineBreak(flow, cursor.first, end, limit, cursor.available >= lineWidth, lineWidth, &step.examinedEnd);
    step.next = std::min(step.next, end);
    // Blanks the line ends with take no room past its width; a paragraph's last line shows
    // only with some width.
    step.shows = step.next < end || before(end) > before(cursor.first);
    if (step.shows)
        step.width = before(ShownLineEnd(flow, cursor.first, step.next, limit)) - before(cursor.first);
    return step;
}

// Steps over the line feed that ends a paragraph and stops once the text is used up. A final line
// feed still opens a line: "a\n" leads to a cursor at 2 that is not done, and so to a second,
// empty line.
SingleLineText::WrapCursor SingleLineText::CursorAfter(const LineWrapSteps::Step& step, int lineWidth) const
{
    if (step.next < text.length() && text[step.next] != '\n')
        return WrapCursor{step.next, lineWidth, false, false};
    return WrapCursor{step.next + 1, lineWidth, true, step.next >= text.length()};
}

size_t SingleLineText::DecidingStart(size_t first) const
{
    // A line's first break opportunity looks back over the combining marks before it.
    size_t start = first == 0 ? 0 : first - 1;
    while (start > 0 && LineBreakClasses::Of(text[start]) == LineBreakClass::Attached)
        --start;
    return start;
}

// Prepares the kept lines for Rewrap after a long text was measured again. The order matters: the
// noted edits are narrowed using both sets of extents, copied to `sinceWrapped`, and only then
// reset for the edits to come.
void SingleLineText::KeepLinesForRewrap() const
{
    ExtentMemo::EditTracking& tracking = *memo->tracking;
    tracking.sinceMeasured.NarrowToExtents(tracking.earlierExtents, memo->extents);
    tracking.sinceWrapped = tracking.sinceMeasured;
    // There is one extent per character, so this is the length of the text the old lines were made
    // for.
    tracking.wrappedLength = tracking.earlierExtents.size();
    tracking.sinceMeasured = KeptTextEnds(text.length());
    auto& knownLines = memo->knownLines;
    // Lines still stale belong to an even earlier text, and the edits between that one and the
    // last measured are no longer noted. Without steps there is nothing to resume from.
    knownLines.erase(std::remove_if(knownLines.begin(), knownLines.end(),
                                    [](const ExtentMemo::KnownLines& lines) { return lines.stale || !lines.steps; }),
                     knownLines.end());
    for (ExtentMemo::KnownLines& lines : knownLines)
        lines.stale = true;
}

// Replaces only the steps an edit can have changed. It resumes at the first step that must be
// wrapped again, wraps line by line, and stops where a line in the unchanged tail starts as an old
// one did; the old steps after it are moved by `shift`.
void SingleLineText::Rewrap(const std::vector<int>& flow, ExtentMemo::KnownLines& known) const
{
    const ExtentMemo::EditTracking& tracking = *memo->tracking;
    LineWrapSteps& wrap = *known.steps;
    const long long shift = static_cast<long long>(text.length()) - static_cast<long long>(tracking.wrappedLength);
    const size_t tailStart = text.length() - tracking.sinceWrapped.tail;
    const size_t resume = wrap.FirstStepToRewrap(tracking.sinceWrapped.head);
    WrapCursor cursor{0, known.firstLineWidth, true, false};
    if (resume < wrap.steps.size())
        cursor = WrapCursor{wrap.steps[resume].first, wrap.steps[resume].available, wrap.steps[resume].opensParagraph,
                            false};
    std::vector<LineWrapSteps::Step>& fresh = wrap.fresh;
    fresh.clear();
    size_t paragraphEnd = wxString::npos;
    size_t rejoined = wrap.steps.size();
    for (; !cursor.done; cursor = CursorAfter(fresh.back(), known.lineWidth))
    {
        // Past the edit, a line that starts as an old one did, in the same characters measured
        // the same, ends as it did, and so do all after it.
        if (cursor.first > tailStart && DecidingStart(cursor.first) >= tailStart)
        {
            // Brings the index back to the old text: after 3 inserted characters, a line that
            // starts at 5003 is looked for at 5000.
            const size_t old = static_cast<size_t>(static_cast<long long>(cursor.first) - shift);
            rejoined = wrap.Find(resume, old, cursor.available, cursor.opensParagraph);
            if (rejoined != static_cast<size_t>(-1))
                break;
            // No old line starts here under the same conditions. The end is put back so that, if
            // the text runs out first, all old steps from `resume` on are replaced.
            rejoined = wrap.steps.size();
        }
        fresh.push_back(WrapLine(flow, cursor, known.lineWidth, paragraphEnd));
    }
    wrap.Splice(resume, rejoined, fresh, shift);
    // The sizes are derived from the spliced steps, so this comes after the splice and before the
    // lines count as current.
    wrap.FillLines(known.lines, known.lineHeight);
    known.stale = false;
}

// Returns steps only if they describe the present text at exactly these measures, and null
// otherwise, also for a text too short to have any. The memo owns them, so the pointer must not be
// kept over a later edit or layout.
const LineWrapSteps* SingleLineText::KnownWrap(int firstLineWidth, int lineWidth, int lineHeight) const
{
    if (!memo || memo->textStamp != textStamp)
        return nullptr;
    for (const ExtentMemo::KnownLines& known : memo->knownLines)
        if (!known.stale && known.firstLineWidth == firstLineWidth && known.lineWidth == lineWidth &&
            known.lineHeight == lineHeight)
            return known.steps.get();
    return nullptr;
}

SingleLineText::ExtentMemo::EditTracking::EditTracking(size_t length) : sinceMeasured(length), sinceWrapped(0)
{
}

LineExtents SingleLineText::CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth,
                                           const wxFont& font) const
{
    const LayoutFontScope scope(dc, font);
    return CalculateLines(dc, firstLineWidth, lineWidth);
}

wxSize SingleLineText::CalculateSingleLine(LayoutDc& dc, int width, const wxFont& font)
{
    const LayoutFontScope scope(dc, font);
    return wxSize(width, dc.Measurer().GetLineHeight());
}

// Cuts a text that is too wide and ends it with the mark. With width 50, a mark 10 wide and
// clusters ending at 15, 30 and 45, two clusters stay, since 10 + 45 exceeds the width. If not
// even the first fits, the mark stands alone.
wxString SingleLineText::ShortenToWidth(const TextMeasurer& measurer, const wxString& text, int width)
{
    if (measurer.GetTextExtent(text).GetWidth() <= width)
        return text;
    // Whole clusters stay, measured as the text is drawn, while they and the mark fit.
    const int mark = measurer.GetTextExtent(WidgetryTexts::CutMark).GetWidth();
    const std::vector<int> extents = measurer.GetPartialTextExtents(text);
    size_t kept = 0;
    while (kept < extents.size())
    {
        const size_t next = ClusterEnd(text, extents, kept);
        if (mark + extents[next - 1] >= width)
            break;
        kept = next;
    }
    return text.Left(kept) + WidgetryTexts::CutMark;
}

void SingleLineText::Draw(LayoutDc& layout, int x, int y, const wxFont& font, const wxColour& colour)
{
    layout.SetFont(font);
    wxDC* dc = layout.Dc();
    // A layout without a device to paint on gets the font and nothing else.
    if (!dc)
        return;
    const wxString shown = ShortenToWidth(layout.Measurer(), text, rect.width);
    // Counts the text's own characters on display; the selection is cut off there, so the mark is
    // never highlighted.
    const size_t kept = shown == text ? text.length() : shown.length() - WidgetryTexts::CutMark.length();
    TextColourRange highlight{0, 0, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)};
    if (HasSelection() && selStart < selEnd && selStart < kept)
    {
        highlight.first = selStart;
        highlight.end = std::min(selEnd, kept);
    }
    // The line is drawn whole, so that a run split by the selection keeps its shapes and its
    // order; the selection's colours go over its characters wherever they show.
    // Without a valid colour the text takes the device's.
    const wxColour plain = colour.IsOk() ? colour : dc->GetTextForeground();
    // These three runs cover the line without a gap: a selection of [2, 5) in 9 characters gives
    // [0, 2), [2, 5) and [5, 9). Without a selection the first two are empty. DrawPlainly relies
    // on the selected run being the second.
    const std::vector<TextColourRange> colours = {
        TextColourRange{0, highlight.first, plain},
        TextColourRange{highlight.first, highlight.end, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)},
        TextColourRange{highlight.end, shown.length(), plain}};
    const int height = layout.Measurer().GetTextExtent(shown).GetHeight();
    wxDCClipper clip(*dc, rect);
    int ascent = 0;
    // Shaped painting comes first and takes a baseline, hence the added ascent. If either call
    // fails, the toolkit draws the text from its top instead.
    if (ShapedTextLine::Ascent(*dc, shown, ascent) &&
        ShapedTextLine::Paint(*dc, shown, x, y + ascent, colours, highlight, y, height))
        return;
    DrawPlainly(*dc, layout.Measurer(), shown, wxPoint(x, y), colours, highlight, height);
}

// Draws the whole text in the plain colour, then fills the selected cells and draws the whole text
// once more in the selection's colour, clipped to those cells. Drawing whole both times keeps
// every glyph in the same place.
void SingleLineText::DrawPlainly(wxDC& dc, const TextMeasurer& measurer, const wxString& shown, const wxPoint& at,
                                 const std::vector<TextColourRange>& colours, const TextColourRange& highlight,
                                 int height)
{
    dc.SetTextForeground(colours.front().colour);
    dc.DrawText(shown, at);
    if (highlight.first >= highlight.end)
        return;
    const std::vector<TextSpan> spans = measurer.GetVisualSpans(shown);
    wxRegion selected;
    // The cells are collected one by one, because selected neighbours in the text can lie apart on
    // screen when directions mix. The rectangle below covers their common box, and the clip keeps
    // it off the gaps.
    for (size_t i = highlight.first; i < highlight.end; ++i)
        selected.Union(wxRect(at.x + spans[i].left, at.y, spans[i].right - spans[i].left, height));
    wxDCClipper clip(dc, selected);
    dc.SetPen(wxPen(highlight.colour));
    dc.SetBrush(wxBrush(highlight.colour));
    dc.DrawRectangle(selected.GetBox());
    dc.SetTextForeground(colours[1].colour);
    dc.DrawText(shown, at);
}

// Finds the characters of one line that a drag between two points covers, in whichever direction
// it went. `spans` has an entry more than the line has characters, whose left edge is taken as the
// line's end.
SingleLineText::Range SingleLineText::LineRange(size_t base, size_t end, const wxRect& lineRect,
                                                const wxPoint& from, const wxPoint& to,
                                                const std::vector<TextSpan>& spans)
{
    const Range none(wxString::npos, wxString::npos);
    if (end <= base || spans.size() < 2)
        return none;
    const int top = std::min(from.y, to.y);
    const int bottom = std::max(from.y, to.y);
    const int lineTop = lineRect.y;
    const int lineBottom = lineRect.y + lineRect.height;
    if (top <= lineTop && bottom >= lineBottom)
        return Range(base, end);
    if (top > lineBottom || bottom < lineTop)
        return none;

    const wxPoint& upper = from.y <= to.y ? from : to;
    const wxPoint& lower = from.y <= to.y ? to : from;
    int selectionX = 0;
    int selectionRight = 0;
    // The drag began above this line, so everything left of its lower point is covered; the next
    // case is the reverse, open to the right. A drag within one line uses both x positions.
    if (top < lineTop)
    {
        selectionX = 0;
        selectionRight = lower.x;
    }
    else if (bottom > lineBottom)
    {
        selectionX = upper.x;
        selectionRight = INT_MAX;
    }
    else
    {
        selectionX = std::min(from.x, to.x);
        selectionRight = std::max(from.x, to.x);
    }

    // The band's ends pick characters where they show; the selection runs in reading order
    // between them, so over mixed directions it may show in pieces.
    Range range = none;
    const size_t characters = spans.size() - 1;
    // Ends of the band that lie outside the line take the line's own ends; a character hit below
    // overrides them.
    if (lineRect.x >= selectionX)
        range.first = base;
    if (lineRect.x + spans.back().left <= selectionRight)
        range.second = end;
    size_t startHit = wxString::npos;
    size_t endHit = wxString::npos;
    for (size_t i = 0; i < characters; ++i)
    {
        const int left = lineRect.x + spans[i].left;
        const int right = lineRect.x + spans[i].right;
        // A cell whose edge the band just touches is included on both sides: with cells 0-10,
        // 10-20 and 20-30, a band from 10 to 20 covers all three.
        if (startHit == wxString::npos && left < selectionX && selectionX <= right)
            startHit = i;
        if (endHit == wxString::npos && left <= selectionRight && selectionRight < right)
            endHit = i;
    }
    // Where the text runs right to left, the band's left end meets the later character.
    if (startHit != wxString::npos && endHit != wxString::npos && endHit < startHit)
        std::swap(startHit, endHit);
    if (startHit != wxString::npos)
        range.first = base + startHit;
    if (endHit != wxString::npos)
        range.second = base + endHit + 1;
    // A band wholly beside the text leaves one end at npos, which HasSelection reads as no
    // selection.
    return range;
}

// Both edges count as inside, so on a shared edge the character that comes first in the text wins.
// The extra last span belongs to no character and is skipped.
size_t SingleLineText::CharacterAt(int px, int x, const std::vector<TextSpan>& spans)
{
    for (size_t i = 0; i + 1 < spans.size(); ++i)
    {
        if (x + spans[i].left <= px && px <= x + spans[i].right)
            return i;
    }
    return wxString::npos;
}

// Moves the caret over whole clusters while the extents are those of the text, and by single
// characters otherwise. With extents 7, 14, 14 it goes from 1 to 3 and from 3 back to 1.
size_t SingleLineText::NextCaretStop(size_t position, bool forward) const
{
    const bool measured = KnowsExtentsOfText();
    if (forward)
    {
        if (position >= text.length())
            return text.length();
        return measured ? ClusterEnd(text, memo->extents, position) : position + 1;
    }
    if (position == 0)
        return 0;
    size_t stop = position - 1;
    while (measured && ContinuesCluster(text, memo->extents, stop))
        --stop;
    return stop;
}

void SingleLineText::ExpandSelectionToClusters()
{
    if (!HasSelection() || !KnowsExtentsOfText())
        return;
    while (selStart < text.length() && ContinuesCluster(text, memo->extents, selStart))
        --selStart;
    // An empty range, the mark of a selected empty line, must stay empty, so the end moves only
    // when it is past the start.
    while (selEnd < text.length() && selEnd > selStart && ContinuesCluster(text, memo->extents, selEnd))
        ++selEnd;
}

// Selects what a drag covers, or the word at a click when both points are equal. True means that a
// click hit a character; a drag returns false even when it selected something.
bool SingleLineText::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    if (text.empty())
    {
        ClearSelection();
        return false;
    }
    const LayoutFontScope scope(dc, font);
    // Called to fill the memo: without current extents ExpandSelectionToClusters would do nothing.
    KnownFlowExtents(dc.Measurer());
    const std::vector<TextSpan> spans = dc.Measurer().GetVisualSpans(text);
    if (from != to)
    {
        const Range range = LineRange(0, text.length(), rect, from, to, spans);
        selStart = range.first;
        selEnd = range.second;
        ExpandSelectionToClusters();
        return false;
    }
    const size_t hit = rect.Contains(from) ? CharacterAt(from.x, rect.x, spans) : wxString::npos;
    if (hit == wxString::npos)
    {
        ClearSelection();
        return false;
    }
    selStart = hit;
    selEnd = hit + 1;
    // The hit may be a later part of a cluster, so the selection first grows to the whole cluster;
    // the word test then looks at the cluster's first character.
    ExpandSelectionToClusters();
    ExpandSelectionToWord();
    return true;
}

// Touching the line's top or bottom edge is enough, as in LineRange, and the x positions play no
// part.
bool SingleLineText::IsInSelectionBand(size_t, size_t, const wxRect& lineRect, const wxPoint& p1,
                                       const wxPoint& p2) const
{
    const int top = std::min(p1.y, p2.y);
    const int bottom = std::max(p1.y, p2.y);
    return top <= lineRect.y + lineRect.height && bottom >= lineRect.y;
}

void SingleLineText::SelectAll()
{
    if (text.empty())
        ClearSelection();
    else
    {
        selStart = 0;
        selEnd = text.length();
    }
}

void SingleLineText::ClearSelection()
{
    selStart = wxString::npos;
    selEnd = wxString::npos;
}

void SingleLineText::ExpandSelectionToWord()
{
    // Only the character at the start decides. On a blank, a sign or a letter outside ASCII the
    // selection stays as it is.
    if (!HasSelection() || selStart >= text.length() || !IsAsciiWordCharacter(text[selStart]))
        return;
    while (selStart > 0 && IsAsciiWordCharacter(text[selStart - 1]))
        --selStart;
    while (selEnd < text.length() && IsAsciiWordCharacter(text[selEnd]))
        ++selEnd;
}

// Removes the selected characters and reports where they began. `start` is written only when
// something was removed, so the caller must look at the result first. A range that reaches past
// the present text is refused.
bool SingleLineText::DeleteSelection(size_t& start)
{
    if (!HasSelection() || selStart > selEnd || selEnd > text.length())
        return false;
    if (selStart < selEnd)
    {
        EraseText(selStart, selEnd - selStart);
        start = selStart;
        ClearSelection();
        return true;
    }
    // A selected empty line is the empty range on its line feed.
    if (selStart < text.length() && text[selStart] == '\n')
    {
        EraseText(selStart, 1);
        start = selStart;
        ClearSelection();
        return true;
    }
    return false;
}
