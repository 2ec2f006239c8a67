#include "PiecewiseMeasurement.h"

#include "TextPieceCuts.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace
{
// Texts are compared a block at a time, which the library does fast, then within the block
// where they differ.
constexpr size_t ComparedBlock = 256;

// The length of the longest common start of the two texts.
size_t CommonStart(const wxString& a, const wxString& b)
{
    const size_t shorter = std::min(a.length(), b.length());
    const auto* x = a.wx_str();
    const auto* y = b.wx_str();
    size_t common = 0;
    while (common + ComparedBlock <= shorter && wmemcmp(x + common, y + common, ComparedBlock) == 0)
        common += ComparedBlock;
    while (common < shorter && x[common] == y[common])
        ++common;
    return common;
}

// The length of the longest common end of the two texts, at most `limit`.
size_t CommonEnd(const wxString& a, const wxString& b, size_t limit)
{
    const auto* x = a.wx_str() + a.length();
    const auto* y = b.wx_str() + b.length();
    size_t common = 0;
    while (common + ComparedBlock <= limit &&
           wmemcmp(x - common - ComparedBlock, y - common - ComparedBlock, ComparedBlock) == 0)
        common += ComparedBlock;
    while (common < limit && *(x - common - 1) == *(y - common - 1))
        ++common;
    return common;
}
// Puts `replacement` in place of the values [from, to) and moves every value after them by
// `shift`, in the vector's own storage: a long text's values are moved, never copied anew.
template <typename Value, typename Shift>
void Splice(std::vector<Value>& values, size_t from, size_t to, const std::vector<Value>& replacement, Shift shift)
{
    const size_t replaced = to - from;
    if (replacement.size() > replaced)
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(to), replacement.size() - replaced, Value());
    else
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(from + replacement.size()),
                     values.begin() + static_cast<std::ptrdiff_t>(to));
    std::copy(replacement.begin(), replacement.end(), values.begin() + static_cast<std::ptrdiff_t>(from));
    for (size_t i = from + replacement.size(); i < values.size(); ++i)
        values[i] = static_cast<Value>(values[i] + shift);
}
} // namespace

const std::vector<int>& PiecewiseMeasurement::Measure(const wxString& measured, const MeasurePiece& measure)
{
    measuredPieces = 0;
    if (starts.empty())
        MeasureAll(measured, measure);
    else if (measured != text)
        MeasureAfterEdit(measured, measure);
    // Assigned in place: a long text reuses the storage of the one before.
    text = measured;
    return extents;
}

void PiecewiseMeasurement::MeasureAll(const wxString& measured, const MeasurePiece& measure)
{
    starts.clear();
    extents.clear();
    MeasureUntilCutsMeet(measured, 0, wxString::npos, 0, measure, starts, extents);
}

void PiecewiseMeasurement::MeasureAfterEdit(const wxString& edited, const MeasurePiece& measure)
{
    const size_t changeStart = CommonStart(text, edited);
    const size_t unchangedEnd = CommonEnd(text, edited, std::min(text.length(), edited.length()) - changeStart);
    const long long shift = static_cast<long long>(edited.length()) - static_cast<long long>(text.length());
    // The pieces whose cuts the edit cannot have moved stay; the last of them starts before
    // the first piece whose deciding characters reach the edit.
    const size_t keptFrom = changeStart > TextPieceCuts::DecidingLength ? changeStart - TextPieceCuts::DecidingLength : 0;
    const auto restart = std::lower_bound(starts.begin(), starts.end(), keptFrom);
    const size_t restartAt = *restart;
    std::vector<size_t> newStarts;
    std::vector<int> newExtents;
    const size_t met = MeasureUntilCutsMeet(edited, restartAt, edited.length() - unchangedEnd, shift, measure,
                                            newStarts, newExtents);
    // From where the cuts met the old pieces follow unchanged, `shift` characters away.
    const size_t oldMet = static_cast<size_t>(static_cast<long long>(met) - shift);
    const int before = restartAt == 0 ? 0 : extents[restartAt - 1];
    const int offset = (newExtents.empty() ? 0 : newExtents.back()) - (oldMet == 0 ? 0 : extents[oldMet - 1]);
    for (int& extent : newExtents)
        extent += before;
    Splice(extents, restartAt, oldMet, newExtents, offset + before);
    const auto oldMetStart = std::lower_bound(starts.begin(), starts.end(), oldMet);
    Splice(starts, static_cast<size_t>(restart - starts.begin()), static_cast<size_t>(oldMetStart - starts.begin()),
           newStarts, shift);
}

size_t PiecewiseMeasurement::MeasureUntilCutsMeet(const wxString& measured, size_t first, size_t meetFrom,
                                                  long long shift, const MeasurePiece& measure,
                                                  std::vector<size_t>& newStarts, std::vector<int>& newExtents)
{
    size_t piecesPastEdit = 0;
    while (first < measured.length())
    {
        size_t end = TextPieceCuts::PieceEnd(measured, first);
        if (first >= meetFrom)
        {
            const size_t old = static_cast<size_t>(static_cast<long long>(first) - shift);
            if (std::binary_search(starts.begin(), starts.end(), old))
                return first;
            // A text that repeats itself can keep its cuts beside the old ones for good: past
            // the edit the piece then ends where the next old one starts, a cut as good as any
            // in the same characters.
            const auto next = std::upper_bound(starts.begin(), starts.end(), old);
            if (++piecesPastEdit > PiecesBeforeOldCuts && next != starts.end())
                end = static_cast<size_t>(static_cast<long long>(*next) + shift);
        }
        const int offset = newExtents.empty() ? 0 : newExtents.back();
        for (const int extent : measure(measured.substr(first, end - first)))
            newExtents.push_back(offset + extent);
        newStarts.push_back(first);
        ++measuredPieces;
        first = end;
    }
    return first;
}
