#include "TextPieceCuts.h"

#include <utility>

namespace
{
// A piece holds at least ShortestPiece characters; past them it ends where the characters
// before the cut hash to zero.
constexpr size_t ShortestPiece = 256;
constexpr unsigned int PieceCutDivisor = 64;

bool IsCjkOrSpace(wxUniChar::value_type c)
{
    return c == ' ' || c == '\t' || (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60);
}

// Pieces are shaped apart, so a cut is made only where no ligature, joined form or sequence
// can span it: beside a space or a CJK character, neither of which joins its neighbours.
bool IsClusterSafeCut(const wxString& text, size_t at)
{
    return IsCjkOrSpace(text[at - 1].GetValue()) || IsCjkOrSpace(text[at].GetValue());
}

unsigned int CutHash(const wxString& text, size_t at)
{
    unsigned int hash = 0;
    for (size_t i = at - 4; i < at; ++i)
        hash = hash * 31u + static_cast<unsigned int>(text[i].GetValue());
    return hash;
}
} // namespace

size_t TextPieceCuts::PieceEnd(const wxString& text, size_t first)
{
    const size_t last = std::min(first + LongestPiece, text.length());
    // Without a cut whose hash is zero, the one with the least hash, a cut between clusters
    // first: chosen by the characters, not by the distance from the piece's start, so that
    // after an edit the cuts soon fall where they fell before.
    size_t best = last;
    std::pair<bool, unsigned int> bestRank(true, 0);
    for (size_t at = first + ShortestPiece; at < last; ++at)
    {
        const bool safe = IsClusterSafeCut(text, at);
        const unsigned int hash = CutHash(text, at);
        if (safe && hash % PieceCutDivisor == 0)
            return at;
        const std::pair<bool, unsigned int> rank(!safe, hash);
        if (best == last || rank < bestRank)
        {
            best = at;
            bestRank = rank;
        }
    }
    return last == text.length() ? last : best;
}
