/*
 * Ranks search hits by match value first and by relation second.
 */
#include "SearchUserInfo.h"

bool operator<(const SearchUserInfo& a, const SearchUserInfo& b)
{
    if (a.GetMatchFact() != b.GetMatchFact())
        return a.GetMatchFact() < b.GetMatchFact();
    return a.GetRelation() < b.GetRelation();
}

bool operator>(const SearchUserInfo& a, const SearchUserInfo& b)
{
    if (a.GetMatchFact() != b.GetMatchFact())
        return a.GetMatchFact() > b.GetMatchFact();
    if (a.GetRelation() != b.GetRelation())
        return a.GetRelation() > b.GetRelation();
    // The smaller name counts as greater, so in a descending sort "Anna" precedes "Bert".
    return a.GetDisplayName().compare(b.GetDisplayName()) < 0;
}
