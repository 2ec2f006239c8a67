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
    return ++last;
}

void SingleLineText::SetText(const wxString& newText)
{
    // An owner setting the text it already shows keeps what was measured of it.
    if (newText == text)
        return;
    text = newText;
    TextChanged();
}

void SingleLineText::AppendText(const wxString& tail)
{
    text += tail;
    TextChanged();
}

void SingleLineText::InsertText(size_t at, const wxString& inserted)
{
    text.insert(std::min(at, text.length()), inserted);
    TextChanged();
}

void SingleLineText::EraseText(size_t from, size_t count)
{
    if (from >= text.length())
        return;
    text.erase(from, std::min(count, text.length() - from));
    TextChanged();
}

bool SingleLineText::HasSelection() const
{
    return selStart != wxString::npos && selEnd != wxString::npos;
}

wxString SingleLineText::GetSelectedText() const
{
    if (!HasSelection() || selStart >= selEnd || selStart >= text.length())
        return wxString();
    return text.Mid(selStart, selEnd - selStart);
}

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
        if (extents.size() < text.length())
            extents.push_back(offset);
        first = end + 1;
    }
}

bool SingleLineText::ContinuesCluster(const wxString& text, const std::vector<int>& extents, size_t i)
{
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

size_t SingleLineText::WidthBreak(const std::vector<int>& extents, size_t lineFirst, size_t end, long long limit,
                                  bool keepsFirst) const
{
    size_t from = keepsFirst && lineFirst < end ? std::min(ClusterEnd(text, extents, lineFirst), end) : lineFirst;
    size_t past = from;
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

bool SingleLineText::WordFitsALine(const std::vector<int>& extents, size_t lineFirst, size_t wordEnd, size_t end,
                                   int lineWidth) const
{
    const long long start = lineFirst == 0 ? 0 : extents[lineFirst - 1];
    for (size_t q = wordEnd + 1;; ++q)
    {
        if (!LineBreakRules::Hangs(text[q - 1]) && extents[q - 1] - start > lineWidth)
            return false;
        if (q >= end || IsBreakOpportunity(extents, q))
            return true;
    }
}

size_t SingleLineText::CharacterBreak(const std::vector<int>& extents, size_t lineFirst, size_t past) const
{
    while (LineBreakClasses::Of(text[past]) == LineBreakClass::Closing)
    {
        size_t earlier = past - 1;
        while (earlier > lineFirst && ContinuesCluster(text, extents, earlier))
            --earlier;
        if (earlier <= lineFirst)
            break;
        past = earlier;
    }
    return past;
}

size_t SingleLineText::LineBreak(const std::vector<int>& extents, size_t lineFirst, size_t end, long long limit,
                                 bool keepsFirst, int lineWidth) const
{
    const size_t past = WidthBreak(extents, lineFirst, end, limit, keepsFirst);
    size_t hung = past;
    while (hung < end && LineBreakRules::Hangs(text[hung]))
        ++hung;
    if (hung >= end)
        return end;
    // The line's latest break opportunity is near its end in any text that has words; a
    // line without one is walked once.
    for (size_t at = hung; at > lineFirst; --at)
        if (IsBreakOpportunity(extents, at))
            return at;
    // A word that a whole line holds leaves a shortened first line empty; a longer one is cut
    // where the width ends, as it would be on any line.
    if (!keepsFirst && WordFitsALine(extents, lineFirst, hung, end, lineWidth))
        return lineFirst;
    return hung > past ? hung : CharacterBreak(extents, lineFirst, past);
}

size_t SingleLineText::ShownLineEnd(const std::vector<int>& extents, size_t lineFirst, size_t lineEnd,
                                    long long limit) const
{
    while (lineEnd > lineFirst && extents[lineEnd - 1] > limit && LineBreakRules::Hangs(text[lineEnd - 1]))
        --lineEnd;
    return lineEnd;
}

std::shared_ptr<const wxString> SingleLineText::SharedConditions(const wxString& conditions)
{
    static std::shared_ptr<const wxString> latest;
    if (!latest || *latest != conditions)
        latest = std::make_shared<const wxString>(conditions);
    return latest;
}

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
        std::swap(memo, otherMemo);
        return memo->extents;
    }
    if (memo && memo->textStamp == textStamp && memo->textStamp != 0)
        std::swap(memo, otherMemo);
    // A memo shared with a copy stays the copy's.
    if (!memo || memo.use_count() > 1)
        memo = std::make_shared<ExtentMemo>();
    FlowExtents(measurer, text, memo->extents);
    memo->ascending = std::is_sorted(memo->extents.begin(), memo->extents.end());
    memo->knownLines.clear();
    memo->conditions = SharedConditions(conditions);
    memo->textStamp = conditions.empty() ? 0 : textStamp;
    return memo->extents;
}

bool SingleLineText::KnowsExtentsOfText() const
{
    return memo && memo->textStamp == textStamp && memo->extents.size() == text.length();
}

LineExtents SingleLineText::CalculateLines(LayoutDc& dc, int firstLineWidth, int lineWidth) const
{
    const int h = dc.Measurer().GetLineHeight();
    if (text.empty())
        return {wxSize(2, h)};
    const std::vector<int>& flow = KnownFlowExtents(dc.Measurer());
    if (memo->textStamp == textStamp)
        for (const ExtentMemo::KnownLines& known : memo->knownLines)
            if (known.firstLineWidth == firstLineWidth && known.lineWidth == lineWidth && known.lineHeight == h)
                return known.lines;
    LineExtents lines;
    int available = firstLineWidth;
    for (size_t first = 0; first <= text.length();)
    {
        size_t end = text.find('\n', first);
        if (end == wxString::npos)
            end = text.length();
        // The paragraph's own extents are the flow's, counted from the paragraph's start.
        const int origin = first == 0 ? 0 : flow[first - 1];
        const auto extent = [&](size_t i) { return flow[first + i] - origin; };
        const size_t length = end - first;
        if (length == 0 || extent(length - 1) <= available)
        {
            lines.emplace_back(length == 0 ? 0 : extent(length - 1), h);
            available = lineWidth;
            first = end + 1;
            continue;
        }
        // A cluster wider than a whole line stays alone on a fresh line; only a shortened first
        // line is given up empty (the owner then starts the text on the next line). Rising
        // extents let each line's end be searched for; a long paragraph then costs its lines,
        // not its characters.
        int segmentStart = 0;
        size_t lineFirst = first;
        for (;;)
        {
            const long long limit = static_cast<long long>(origin) + segmentStart + available;
            const size_t next = LineBreak(flow, lineFirst, end, limit, available >= lineWidth, lineWidth);
            if (next >= end)
                break;
            // Blanks the line ends with take no room past its width.
            const size_t shown = ShownLineEnd(flow, lineFirst, next, limit);
            lines.emplace_back((shown == first ? 0 : extent(shown - first - 1)) - segmentStart, h);
            segmentStart = next == first ? 0 : extent(next - first - 1);
            lineFirst = next;
            available = lineWidth;
        }
        if (extent(length - 1) > segmentStart)
        {
            const size_t shown =
                ShownLineEnd(flow, lineFirst, end, static_cast<long long>(origin) + segmentStart + available);
            lines.emplace_back((shown == first ? 0 : extent(shown - first - 1)) - segmentStart, h);
        }
        available = lineWidth;
        first = end + 1;
    }
    if (memo->textStamp == textStamp)
    {
        constexpr size_t keptWidths = 2;
        if (memo->knownLines.size() >= keptWidths)
            memo->knownLines.pop_back();
        memo->knownLines.insert(memo->knownLines.begin(), ExtentMemo::KnownLines{firstLineWidth, lineWidth, h, lines});
    }
    return lines;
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
    if (!dc)
        return;
    const wxString shown = ShortenToWidth(layout.Measurer(), text, rect.width);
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
    const std::vector<TextColourRange> colours = {
        TextColourRange{0, highlight.first, plain},
        TextColourRange{highlight.first, highlight.end, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)},
        TextColourRange{highlight.end, shown.length(), plain}};
    const int height = layout.Measurer().GetTextExtent(shown).GetHeight();
    wxDCClipper clip(*dc, rect);
    int ascent = 0;
    if (ShapedTextLine::Ascent(*dc, shown, ascent) &&
        ShapedTextLine::Paint(*dc, shown, x, y + ascent, colours, highlight, y, height))
        return;
    DrawPlainly(*dc, layout.Measurer(), shown, wxPoint(x, y), colours, highlight, height);
}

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
    for (size_t i = highlight.first; i < highlight.end; ++i)
        selected.Union(wxRect(at.x + spans[i].left, at.y, spans[i].right - spans[i].left, height));
    wxDCClipper clip(dc, selected);
    dc.SetPen(wxPen(highlight.colour));
    dc.SetBrush(wxBrush(highlight.colour));
    dc.DrawRectangle(selected.GetBox());
    dc.SetTextForeground(colours[1].colour);
    dc.DrawText(shown, at);
}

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
        if (startHit == wxString::npos && left < selectionX && selectionX <= right)
            startHit = i;
        if (endHit == wxString::npos && left <= selectionRight && selectionRight < right)
            endHit = i;
    }
    if (startHit != wxString::npos && endHit != wxString::npos && endHit < startHit)
        std::swap(startHit, endHit);
    if (startHit != wxString::npos)
        range.first = base + startHit;
    if (endHit != wxString::npos)
        range.second = base + endHit + 1;
    return range;
}

size_t SingleLineText::CharacterAt(int px, int x, const std::vector<TextSpan>& spans)
{
    for (size_t i = 0; i + 1 < spans.size(); ++i)
    {
        if (x + spans[i].left <= px && px <= x + spans[i].right)
            return i;
    }
    return wxString::npos;
}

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
    while (selEnd < text.length() && selEnd > selStart && ContinuesCluster(text, memo->extents, selEnd))
        ++selEnd;
}

bool SingleLineText::Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
{
    if (text.empty())
    {
        ClearSelection();
        return false;
    }
    const LayoutFontScope scope(dc, font);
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
    ExpandSelectionToClusters();
    ExpandSelectionToWord();
    return true;
}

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
    if (!HasSelection() || selStart >= text.length() || !IsAsciiWordCharacter(text[selStart]))
        return;
    while (selStart > 0 && IsAsciiWordCharacter(text[selStart - 1]))
        --selStart;
    while (selEnd < text.length() && IsAsciiWordCharacter(text[selEnd]))
        ++selEnd;
}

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
