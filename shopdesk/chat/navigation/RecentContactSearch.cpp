/*
 * Scans the contacts for display names that hold the typed text and scores each hit by coverage
 * and relation. The hits gather in a set ordered by SearchUserInfo's operator>, which both sorts
 * them and drops equal ones.
 */
#include "chat/navigation/RecentContactSearch.h"

#include <set>

#include "AccountKind.h"
#include "UserInfo.h"

namespace
{
const int SearchWholeName = 10000;

bool SearchSkipped(const UserInfo& contact)
{
    return contact.Blacklisted() || contact.GetIdType() == AccountKind::Staff;
}
}

std::vector<SearchUserInfo> RecentContactSearch::Find(const std::vector<std::shared_ptr<UserInfo>>& contacts,
                                                      const wxString& text)
{
    auto better = [](const SearchUserInfo& a, const SearchUserInfo& b) { return a > b; };
    std::set<SearchUserInfo, decltype(better)> hits(better);
    // An empty text is found in every name, so without this check all contacts would be hits.
    if (text.empty())
        return {};
    for (const std::shared_ptr<UserInfo>& contact : contacts)
    {
        if (!contact || SearchSkipped(*contact))
            continue;
        const wxString name = contact->GetDisplayName();
        if (name.Find(text) == wxNOT_FOUND)
            continue;
        SearchUserInfo hit;
        hit.SetUserJid(contact->GetUserJid());
        hit.SetDisplayName(name);
        hit.SetMatchFact(MatchFactor(text, name));
        hit.SetRelation(Relation(*contact));
        hits.insert(hit);
    }
    return {hits.begin(), hits.end()};
}

int RecentContactSearch::MatchFactor(const wxString& text, const wxString& name)
{
    if (name.empty())
        return 0;
    // Multiplying comes first, as the integer division would otherwise give 0 for a partial match:
    // 2 characters of a 5-character name give 2 * 10000 / 5 = 4000.
    return static_cast<int>(text.length() * SearchWholeName / name.length());
}

int RecentContactSearch::Relation(const UserInfo& contact)
{
    if (contact.InAnonymousGroup())
        return 0;
    if (contact.InSpecialGroup())
        return 1;
    return 2;
}
