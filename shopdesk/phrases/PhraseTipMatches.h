#pragma once

#include <vector>

#include <wx/string.h>

#include "PhraseGroup.h"

// Which shortcut phrases the tip offers for a keyword: every phrase holding it (case
// matters; an empty keyword matches every phrase at 0), ordered by where the keyword starts,
// earliest first, and otherwise as given: team groups before personal ones, each in group
// and phrase order.
class PhraseTipMatches
{
public:
    struct Match
    {
        wxString phrase;
        int position = 0;
    };

    static std::vector<Match> Find(const std::vector<PhraseGroup>& teamGroups,
                                   const std::vector<PhraseGroup>& personalGroups, const wxString& keyword);
    // Appends the matches of `groups` in their order; answers whether it found any.
    static bool AddMatching(std::vector<Match>& matches, const std::vector<PhraseGroup>& groups,
                            const wxString& keyword);
};
