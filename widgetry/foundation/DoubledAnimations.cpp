#include "DoubledAnimations.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<wxAnimation, wxAnimation>>& Pairs()
{
    static std::vector<std::pair<wxAnimation, wxAnimation>> pairs;
    return pairs;
}
}

void DoubledAnimations::Remember(const wxAnimation& single, const wxAnimation& doubled)
{
    auto& pairs = Pairs();
    // The theme reads its animations anew at every request: a pair whose single animation only
    // the pair still holds can never be asked for.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [](const auto& pair) { return pair.first.GetRefData()->GetRefCount() == 1; }),
                pairs.end());
    pairs.emplace_back(single, doubled);
}

wxAnimation DoubledAnimations::Find(const wxAnimation& single)
{
    if (!single.IsOk())
        return wxAnimation();
    for (const auto& [remembered, doubled] : Pairs())
        if (remembered.IsSameAs(single))
            return doubled;
    return wxAnimation();
}
