/*
 * Collects matches in two passes, team then personal, and sorts them by position. The stable sort
 * keeps that collecting order among equal positions: for "ok", a personal "ok" (0) precedes a team
 * "is ok" (3), but follows a team "ok then" (0).
 */
#include "phrases/PhraseTipMatches.h"

#include <algorithm>

std::vector<PhraseTipMatches::Match> PhraseTipMatches::Find(const std::vector<PhraseGroup>& teamGroups,
                                                            const std::vector<PhraseGroup>& personalGroups,
                                                            const wxString& keyword)
{
    std::vector<Match> matches;
    AddMatching(matches, teamGroups, keyword);
    AddMatching(matches, personalGroups, keyword);
    // Ordered once here rather than by the list's periodic re-sort, so the highlighted first
    // row never changes under the merchant's eyes.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.position < b.position; });
    return matches;
}

bool PhraseTipMatches::AddMatching(std::vector<Match>& matches, const std::vector<PhraseGroup>& groups,
                                   const wxString& keyword)
{
    // The vector may already hold earlier matches, so success is judged by growth, not by being
    // non-empty.
    const size_t before = matches.size();
    for (const PhraseGroup& group : groups)
    {
        for (const PhraseContent& content : group.GetPhraseContents())
        {
            const wxString phrase = content.GetPhrasecontent();
            // Find gives the first occurrence, so a phrase holding the keyword twice is still
            // listed once.
            const int position = keyword.empty() ? 0 : phrase.Find(keyword);
            if (position != wxNOT_FOUND)
                matches.push_back(Match{phrase, position});
        }
    }
    return matches.size() != before;
}
