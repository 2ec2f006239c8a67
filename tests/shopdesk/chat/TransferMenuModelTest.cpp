// The colleague menu of a transfer and the rights that allow one, from the registry's users.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "UserInfo.h"
#include "chat/model/TransferMenuModel.h"
#include "chat/model/TransferRights.h"

namespace
{
// The merchant's own address, which both the rights and the menu leave out of the team.
const wxString OwnJid = "demo@im.korvex.test";

// One group a user belongs to. The same user may carry several, each with its own id and serve
// type.
struct Membership
{
    const char* group;
    const char* groupId;
    const char* serveType;
};

// Builds the registry's user map in one chained expression. Add returns a reference to the
// builder, so a test that keeps the result copies it out of the temporary; the copy shares the
// user records.
class TeamBuilder
{
public:
    TeamBuilder& Add(const char* jid, const char* account, int show, std::initializer_list<Membership> groups)
    {
        auto user = std::make_shared<UserInfo>(jid);
        user->SetUserAccount(wxString::FromUTF8(account));
        user->SetXmppShow(show);
        for (const Membership& membership : groups)
        {
            UserTeamInfo team;
            team.SetGroupName(wxString::FromUTF8(membership.group));
            team.SetGroupId(membership.groupId);
            team.SetServeType(membership.serveType);
            user->AddTeamGroup(team);
        }
        // A second Add with the same address replaces the earlier user instead of adding groups to
        // it.
        users[jid] = user;
        return *this;
    }

    // Ordered by address, not by the order of the Add calls, and so it decides which group the
    // menu meets first.
    std::map<wxString, std::shared_ptr<UserInfo>> users;
};

}

// The group's name has to match exactly: 售前组 does not count, and neither does 客服部 with serve type
// 1. Presence plays no part, as the lone colleague with show 2 still gives the after-sale right.
TEST(TransferRightsTest, OnlyOtherMembersOfThePreSaleAndAfterSaleGroupsCount)
{
    struct Case
    {
        const char* name;
        TeamBuilder team;
        bool preSale;
        bool afterSale;
    };
    const Case cases[] = {
        {"a lone after-sale colleague", TeamBuilder().Add("a@x", "a", 2, {{"售后", "1", "2"}}), false, true},
        {"other group names", TeamBuilder().Add("a@x", "a", 5, {{"客服部", "1", "1"}, {"售前组", "2", "1"}}), false, false},
        {"the merchant's own groups", TeamBuilder().Add(OwnJid.c_str(), "me", 5, {{"售前", "1", "1"}, {"售后", "2", "2"}}),
         false, false},
        {"both", TeamBuilder().Add("a@x", "a", 5, {{"售前", "1", "1"}}).Add("b@x", "b", 5, {{"售后", "2", "2"}}), true, true},
        {"a buyer without groups", TeamBuilder().Add("buyer@x", "buyer", 5, {}), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TransferRights rights = TransferRights::Of(c.team.users, OwnJid);
        EXPECT_EQ(rights.HasPreSale(), c.preSale);
        EXPECT_EQ(rights.HasAfterSale(), c.afterSale);
        EXPECT_EQ(rights.HasAny(), c.preSale || c.afterSale);
    }
}

// c@x joins the 售前 group that a@x opened, so two groups come from three colleagues. The merchant's
// own 售后 group is ignored, which leaves after-sale as the missing one.
TEST(TransferMenuModelTest, GroupsComeInTheOrderMetAndOnlyTheMissingExplanationIsAdded)
{
    // Map order: a@ before b@ before c@.
    const TeamBuilder team = TeamBuilder()
                                 .Add("a@x", "shop:小美", 5, {{"售前", "10", "1"}})
                                 .Add("b@x", "老周", 4, {{"客服部", "11", "3"}})
                                 .Add("c@x", "阿琳", 2, {{"售前", "10", "1"}})
                                 .Add(OwnJid.c_str(), "me", 5, {{"售后", "12", "2"}});
    const TransferMenuModel model = TransferMenuModel::Build(team.users, OwnJid);

    const auto& groups = model.GetGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, wxString::FromUTF8("售前"));
    // Ids are handed out in sequence from 12000: the group takes 12000 and its first colleague
    // 12001.
    EXPECT_EQ(groups[0].id, 12000);
    EXPECT_TRUE(groups[0].enabled);
    ASSERT_EQ(groups[0].colleagues.size(), 2u);
    EXPECT_EQ(groups[0].colleagues[0].id, 12001);
    // Of the account shop:小美 only the part after the colon is shown. The mark and the isolate
    // characters around the name keep a right-to-left name from reordering the presence text
    // behind it.
    EXPECT_EQ(groups[0].colleagues[0].label, wxString::FromUTF8("\u200E\u2068小美\u2069 【在线】"));
    EXPECT_TRUE(groups[0].colleagues[0].enabled);
    EXPECT_EQ(groups[0].colleagues[1].label, wxString::FromUTF8("\u200E\u2068阿琳\u2069 【离开】"));
    // Show 2 is listed but cannot be chosen; the group stays enabled because a@x with show 5 can
    // be.
    EXPECT_FALSE(groups[0].colleagues[1].enabled);
    EXPECT_EQ(groups[1].name, wxString::FromUTF8("客服部"));
    EXPECT_EQ(groups[1].colleagues[0].label, wxString::FromUTF8("\u200E\u2068老周\u2069 【忙碌】"));

    // -1 says there is no explanation entry, here because a 售前 group exists.
    EXPECT_EQ(model.GetPreSaleId(), -1);
    EXPECT_GT(model.GetAfterSaleId(), groups[0].colleagues[1].id);
    // Find knows colleagues only, so the ids of an explanation and of a group give null.
    EXPECT_EQ(model.Find(model.GetAfterSaleId()), nullptr);
    EXPECT_EQ(model.Find(groups[0].id), nullptr);
}

TEST(TransferMenuModelTest, AColleagueInTwoGroupsIsListedUnderBothWithThatGroupsDetails)
{
    const TeamBuilder team = TeamBuilder().Add("a@x", "a", 6, {{"售前", "10", "1"}, {"售后", "20", "2"}});
    const TransferMenuModel model = TransferMenuModel::Build(team.users, OwnJid);
    ASSERT_EQ(model.GetGroups().size(), 2u);
    // Both entries lead to the same address, so the id alone tells under which group the colleague
    // was picked, and with it the group id and serve type to use.
    const TransferMenuModel::Colleague* preSale = model.Find(model.GetGroups()[0].colleagues[0].id);
    const TransferMenuModel::Colleague* afterSale = model.Find(model.GetGroups()[1].colleagues[0].id);
    ASSERT_TRUE(preSale && afterSale);
    EXPECT_NE(preSale->id, afterSale->id);
    EXPECT_EQ(preSale->jid, "a@x");
    EXPECT_EQ(afterSale->jid, "a@x");
    EXPECT_EQ(preSale->groupId, "10");
    EXPECT_EQ(preSale->serveType, "1");
    EXPECT_EQ(afterSale->groupId, "20");
    EXPECT_EQ(afterSale->serveType, "2");
    EXPECT_EQ(model.GetPreSaleId(), -1);
    EXPECT_EQ(model.GetAfterSaleId(), -1);
}

TEST(TransferMenuModelTest, AGroupOfAbsentColleaguesCannotBeOpened)
{
    // Neither show 0 nor show 3 can be chosen, and a group without a single choosable colleague is
    // disabled too.
    const TeamBuilder team = TeamBuilder().Add("a@x", "a", 0, {{"售后", "1", "2"}}).Add("b@x", "b", 3, {{"售后", "1", "2"}});
    const TransferMenuModel model = TransferMenuModel::Build(team.users, OwnJid);
    ASSERT_EQ(model.GetGroups().size(), 1u);
    EXPECT_FALSE(model.GetGroups()[0].enabled);
    // The team has only 售后, so the pre-sale explanation is added and gets a real id.
    EXPECT_GT(model.GetPreSaleId(), 0);
}

TEST(TransferMenuModelTest, AHugeTeamStopsAtTheLastHandledId)
{
    TeamBuilder team;
    for (int member = 0; member < 2500; ++member)
    {
        // Counting from 10000 gives every address five digits, so the map's text order is also the
        // numeric order, m10000 to m12499.
        const std::string jid = "m" + std::to_string(10000 + member) + "@x";
        team.Add(jid.c_str(), "m", 5, {{"售后", "1", "2"}});
    }
    const TransferMenuModel model = TransferMenuModel::Build(team.users, OwnJid);
    const auto& colleagues = model.GetGroups()[0].colleagues;
    EXPECT_LE(colleagues.back().id, TransferMenuModel::LastId);
    // The explanation for the missing 售前 group also needs an id within the range, even when
    // colleagues alone could use it up.
    EXPECT_LE(model.GetPreSaleId(), TransferMenuModel::LastId);
    // Each listed id must lead back to its own colleague; a reused id would return another one's
    // address.
    for (const auto& colleague : colleagues)
        EXPECT_EQ(model.Find(colleague.id)->jid, colleague.jid);
}
