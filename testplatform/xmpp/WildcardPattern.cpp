#include "WildcardPattern.h"

WildcardPattern::WildcardPattern(std::string pattern)
    : pattern_(std::move(pattern))
{
}

// Greedy matching with one back-track point: the last "*" seen absorbs one more character
// whenever the rest fails, which is linear enough for stanza-sized texts.
bool WildcardPattern::Matches(const std::string& text) const
{
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string::npos;
    std::size_t resume = 0;
    while (t < text.size())
    {
        if (p < pattern_.size() && pattern_[p] == '*')
        {
            star = p++;
            resume = t;
        }
        else if (p < pattern_.size() && pattern_[p] == text[t])
        {
            ++p;
            ++t;
        }
        else if (star != std::string::npos)
        {
            p = star + 1;
            t = ++resume;
        }
        else
        {
            return false;
        }
    }
    while (p < pattern_.size() && pattern_[p] == '*')
        ++p;
    return p == pattern_.size();
}
