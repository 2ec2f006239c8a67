// The contact search over the recent contacts: who is found and in which order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UserInfo.h"
#include "chat/navigation/RecentContactSearch.h"

namespace
{
// An empty group leaves the contact's group untouched, so such a contact counts as having none.
// The id type defaults to 1, the ordinary kind the search may find.
std::shared_ptr<UserInfo> SearchContact(const char* jid, const char* name, const char* group = "", int idType = 1)
{
    auto contact = std::make_shared<UserInfo>(wxString(jid));
    contact->SetNickName(wxString::FromUTF8(name));
    if (*group)
        contact->SetGroup(wxString::FromUTF8(group));
    contact->SetIdType(idType);
    return contact;
}

std::vector<wxString> SearchJids(const std::vector<SearchUserInfo>& hits)
{
    std::vector<wxString> jids;
    for (const SearchUserInfo& hit : hits)
        jids.push_back(hit.GetUserJid());
    return jids;
}
}

// The match factor ranks before the relation: s@x has no group, yet its full match puts it ahead
// of two friends.
TEST(RecentContactSearch, AWholeNameBeatsFriendsWhoseLongerNamesHoldTheText)
{
    const std::vector<std::shared_ptr<UserInfo>> contacts = {
        SearchContact("f2@x", "小美", "我的好友"),
        SearchContact("f1@x", "小李", "我的好友"),
        SearchContact("s@x", "小"),
        SearchContact("n@x", "王五"),
    };
    const std::vector<SearchUserInfo> hits = RecentContactSearch::Find(contacts, wxString::FromUTF8("小"));
    // f1@x and f2@x tie on factor and relation and come out in the reverse of the order given, so
    // a tie does not keep the input order.
    EXPECT_EQ(SearchJids(hits), (std::vector<wxString>{"s@x", "f1@x", "f2@x"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].GetMatchFact(), 10000);
    EXPECT_EQ(hits[0].GetRelation(), 0);
    // One of the two characters of 小李 is covered: 1 * 10000 / 2 = 5000.
    EXPECT_EQ(hits[1].GetMatchFact(), 5000);
    EXPECT_EQ(hits[1].GetRelation(), 2);
}

TEST(RecentContactSearch, BlacklistedAndServiceAccountsAreNeverFoundAndEqualHitsShowOnce)
{
    const std::vector<std::shared_ptr<UserInfo>> contacts = {
        SearchContact("black@x", "阿强", "黑名单"),
        SearchContact("staff@x", "阿强", "", 3),
        SearchContact("one@x", "阿强"),
        SearchContact("two@x", "阿强"),
        SearchContact("vip@x", "阿强", "_vip"),
        nullptr,
    };
    const std::vector<SearchUserInfo> hits = RecentContactSearch::Find(contacts, wxString::FromUTF8("阿"));
    // vip@x is listed after one@x but comes first, since its group decides between equal factors.
    // two@x is dropped because it has the same name and no group, like one@x, and the first one
    // met stays. The null entry is skipped.
    EXPECT_EQ(SearchJids(hits), (std::vector<wxString>{"vip@x", "one@x"}));
    EXPECT_TRUE(RecentContactSearch::Find(contacts, wxString()).empty());
    // The text must occur as a whole: 阿强 holds 强 but not 强子.
    EXPECT_TRUE(RecentContactSearch::Find(contacts, wxString::FromUTF8("强子")).empty());
}

TEST(RecentContactSearch, MatchFactorIsTheCoveredShareInTenThousandths)
{
    // 2 * 10000 / 3 is 6666.67, and the fraction is cut off, not rounded.
    EXPECT_EQ(RecentContactSearch::MatchFactor("ab", "abc"), 6666);
    EXPECT_EQ(RecentContactSearch::MatchFactor("abc", "abc"), 10000);
    EXPECT_EQ(RecentContactSearch::MatchFactor("a", ""), 0);
}
