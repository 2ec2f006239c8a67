/*
 * These tests cover the plain records that login, search and team data are carried in: their
 * starting values, the age limit on automatic login, the ordering of search hits and the copying
 * of nested teams. The last part builds records on top of memory filled with a known pattern, then
 * compares their getters with a table of expected defaults. That exposes a field without an
 * initialiser, which an ordinary stack object might hide by chance.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HttpLoginUserInfo.h"
#include "IMUserInfo.h"
#include "LoginUserInfo.h"
#include "SearchUserInfo.h"
#include "TeamInfo.h"
#include "TeamUserInfo.h"
#include "UserInfo.h"

TEST(LoginUserInfoTest, NewRecordDefaults)
{
    const LoginUserInfo login;
    EXPECT_EQ(login.GetLoginStatus(), 1);
    EXPECT_EQ(login.GetLoginOperateType(), LOGIN_OPERATE_TRY_AUTO);
    EXPECT_FALSE(login.GetRememberMe());
    EXPECT_FALSE(login.GetAutoLogin());
    EXPECT_FALSE(login.GetRequiresCaptcha());
    EXPECT_EQ(login.GetUserId(), 0);
    // An invalid date stands for "never", and CanAutoLogin has to cope with it.
    EXPECT_FALSE(login.GetLastLoginTime().IsValid());
    EXPECT_FALSE(login.GetLastVerifyTime().IsValid());
}

TEST(LoginUserInfoTest, AutoLoginExpiresAfterThirtyWholeDays)
{
    // The age is counted in whole days and 30 is still allowed: 30 days and 23 hours counts as 30
    // and passes, 31 days does not. Without the auto-login flag even an hour-old login is refused.
    struct Case { bool autoLogin; wxTimeSpan age; bool expected; };
    const Case cases[] = {
        {false, wxTimeSpan::Hours(1), false},
        {true, wxTimeSpan::Days(30) + wxTimeSpan::Hours(23), true},
        {true, wxTimeSpan::Days(31), false},
    };
    for (const Case& c : cases)
    {
        LoginUserInfo login;
        login.SetAutoLogin(c.autoLogin);
        // The clock moves on before CanAutoLogin reads it, so the real age is slightly above the
        // listed one. The 23 hours leave an hour's room for that; a case right at the edge of day
        // 31 could fail at random.
        login.SetLastLoginTime(wxDateTime::Now() - c.age);
        EXPECT_EQ(login.CanAutoLogin(), c.expected) << c.age.Format().utf8_string();
    }
    // The flag is set but the last login time is still invalid, which must give a refusal rather
    // than a huge or negative age.
    LoginUserInfo neverLoggedIn;
    neverLoggedIn.SetAutoLogin(true);
    EXPECT_FALSE(neverLoggedIn.CanAutoLogin());
}

TEST(SearchUserInfoTest, GreaterBreaksTiesByNameButLessDoesNot)
{
    auto hit = [](int matchFact, int relation, const char* name) {
        SearchUserInfo info;
        info.SetMatchFact(matchFact);
        info.SetRelation(relation);
        info.SetDisplayName(name);
        return info;
    };
    const SearchUserInfo b = hit(2, 1, "b");
    const SearchUserInfo a = hit(2, 1, "a");
    // "Greater" means "listed earlier": on equal match and relation the name that sorts first
    // wins, so a is greater than b. Operator < stops at the relation and finds neither smaller,
    // which means the two operators are not mirror images and cannot be swapped for each other.
    EXPECT_TRUE(a > b);
    EXPECT_FALSE(b > a);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);

    // The match fact outranks the relation, so "x" with relation 9 still ends last because its
    // match is 1. Among the hits with match 2 the relations 3, 1, 1, 0 give z, then a and b by
    // name, then d.
    std::vector<SearchUserInfo> hits = {hit(1, 9, "x"), hit(2, 0, "d"), b, a, hit(2, 3, "z")};
    // Sorts with > explicitly. The default comparison uses <, which would put the weakest hits
    // first and leave a and b in no defined order.
    std::sort(hits.begin(), hits.end(), [](const SearchUserInfo& l, const SearchUserInfo& r) { return l > r; });
    std::vector<wxString> names;
    for (const SearchUserInfo& h : hits)
        names.push_back(h.GetDisplayName());
    EXPECT_EQ(names, (std::vector<wxString>{"z", "a", "b", "d", "x"}));
}

TEST(HttpLoginUserInfoTest, CopyKeepsTeamsWithMembers)
{
    HttpLoginUserInfo login;
    TeamInfo team;
    team.SetRole("admin");
    TeamUserInfo member;
    member.SetUserJid("2_staff@im");
    member.SetForeignGroupId(7);
    team.Add(member);
    // The same member goes in twice on purpose: a team does not drop duplicates, and the check on
    // index 1 shows that the copy carries the later entries too.
    team.Add(member);
    login.SetTeams({team});

    const HttpLoginUserInfo copy(login);
    ASSERT_EQ(copy.GetTeams().size(), 1u);
    EXPECT_EQ(copy.GetTeams()[0].GetRole(), "admin");
    ASSERT_EQ(copy.GetTeams()[0].GetTeamUsers().size(), 2u);
    EXPECT_EQ(copy.GetTeams()[0].GetTeamUsers()[1].GetForeignGroupId(), 7);
}

namespace
{
// Builds a record in storage first filled with a byte pattern, so that a field its constructor
// forgets reads as that pattern rather than as a zero that happened to be on the stack.
template <class Record>
class OverGarbage
{
public:
    // Fills the storage, then builds the record in it with placement new. The order matters, since
    // a fill after construction would overwrite the record itself.
    template <class... Args>
    explicit OverGarbage(Args&&... args)
    {
        // With this byte an int left unset reads as 0xA5A5A5A5, far from any default in the table
        // below.
        std::memset(storage_, 0xA5, sizeof storage_);
        // Keeps the compiler from dropping the fill as a store made before the object exists.
        asm volatile("" : : "r"(storage_) : "memory");
        // Without arguments: default-initialised, as a record on the stack is ("Record()"
        // would zero the fields first and hide a missing initialiser).
        if constexpr (sizeof...(Args) == 0)
            record_ = new (storage_) Record;
        else
            record_ = new (storage_) Record(std::forward<Args>(args)...);
    }
    // A copied wrapper would hold a pointer into the other one's storage, and the record there
    // would be destroyed twice.
    OverGarbage(const OverGarbage&) = delete;
    OverGarbage& operator=(const OverGarbage&) = delete;
    // Placement new has no matching delete, so the destructor is called by hand; without it the
    // strings and lists a record owns would leak.
    ~OverGarbage() { record_->~Record(); }

    const Record* operator->() const { return record_; }

private:
    // A plain byte array may start at any address, so the alignment of the record has to be asked
    // for.
    alignas(Record) unsigned char storage_[sizeof(Record)];
    Record* record_;
};
}

// The reply parsers leave these fields alone when a key is missing, and the user record copies
// them on: each must start at zero (false), never at whatever the memory held.
TEST(RecordDefaultsTest, FieldsAParserMayLeaveUnsetStartAtZero)
{
    // UserInfo is built from a jid and takes the constructor path with arguments; the others are
    // default-initialised.
    const OverGarbage<UserInfo> user("1_buyer@im");
    const OverGarbage<HttpLoginUserInfo> login;
    const OverGarbage<IMUserInfo> imUser;
    const OverGarbage<ContactUserInfo> contact;
    const OverGarbage<LoginUserInfo> account;
    const OverGarbage<TeamInfo> team;
    const OverGarbage<TeamUserInfo> member;
    // The values are widened to long long so that flags, ints and the 64-bit sequence id fit into
    // one table.
    struct Field
    {
        const char* name;
        long long value;
        long long expected;
    };
    // Most entries expect zero. The 50 for busyPeopleCount and the 1 for roleType and for the
    // user's isTwoMinsRemind are real defaults, and the login record starts isTwoMinsRemind at 0
    // where the user record starts it at 1. A new field that a parser may skip needs a row here.
    const Field fields[] = {
        {"UserInfo logonStatus", user->GetLogonStatus(), 0},
        {"UserInfo busyTimeEnabled", user->GetBusyTimeEnabled(), 0},
        {"UserInfo busyTime", user->GetBusyTime(), 0},
        {"UserInfo isSound", user->GetIsSound(), 0},
        {"UserInfo autoPopup", user->GetAutoPopup(), 0},
        {"UserInfo isAdmin", user->GetIsAdmin(), 0},
        {"UserInfo hasLogin", user->GetHasLogin(), 0},
        {"UserInfo isAskAbout", user->GetIsAskAbout(), 0},
        {"UserInfo isWelmsg", user->GetIsWelmsg(), 0},
        {"UserInfo isBusymsg", user->GetIsBusymsg(), 0},
        {"UserInfo isAwaymsg", user->GetIsAwaymsg(), 0},
        {"UserInfo remindType", user->GetRemindType(), 0},
        {"UserInfo longTimeTag", user->GetLongTimeTag(), 0},
        {"UserInfo notServiceTag", user->GetNotServiceTag(), 0},
        {"UserInfo starMark", user->GetStarMark(), 0},
        {"UserInfo busyPeopleCount", user->GetBusyPeopleCount(), 50},
        {"UserInfo isTwoMinsRemind", user->GetIsTwoMinsRemind(), 1},
        {"HttpLoginUserInfo retryTimes", login->GetRetryTimes(), 0},
        {"HttpLoginUserInfo xmppPort", login->GetXmppPort(), 0},
        {"HttpLoginUserInfo isAdmin", login->GetIsAdmin(), 0},
        {"HttpLoginUserInfo hasLogin", login->GetHasLogin(), 0},
        {"HttpLoginUserInfo isTwoMinsRemind", login->GetIsTwoMinsRemind(), 0},
        {"HttpLoginUserInfo longTimeTag", login->GetLongTimeTag(), 0},
        {"HttpLoginUserInfo notServiceTag", login->GetNotServiceTag(), 0},
        {"IMUserInfo logonStatus", imUser->GetLogonStatus(), 0},
        {"IMUserInfo busyTimeEnabled", imUser->GetBusyTimeEnabled(), 0},
        {"IMUserInfo busyTime", imUser->GetBusyTime(), 0},
        {"IMUserInfo isSound", imUser->GetIsSound(), 0},
        {"IMUserInfo autoPopup", imUser->GetAutoPopup(), 0},
        {"IMUserInfo isAskAbout", imUser->GetIsAskAbout(), 0},
        {"IMUserInfo isWelmsg", imUser->GetIsWelmsg(), 0},
        {"IMUserInfo isBusymsg", imUser->GetIsBusymsg(), 0},
        {"IMUserInfo isAwaymsg", imUser->GetIsAwaymsg(), 0},
        {"IMUserInfo remindType", imUser->GetRemindType(), 0},
        {"IMUserInfo busyPeopleCount", imUser->GetBusyPeopleCount(), 50},
        {"IMUserInfo roleType", imUser->GetRoleType(), 1},
        {"ContactUserInfo starMark", contact->GetStarMark(), 0},
        {"ContactUserInfo idType", contact->GetIdType(), 0},
        {"ContactUserInfo seqId", contact->GetSeqId().GetValue(), 0},
        {"LoginUserInfo requiresCaptcha", account->GetRequiresCaptcha(), 0},
        {"LoginUserInfo curLoginIsAuto", account->GetCurLoginIsAuto(), 0},
        {"TeamInfo roleid", team->GetRoleid(), 0},
        {"TeamUserInfo foreignGroupId", member->GetForeignGroupId(), 0},
    };
    for (const Field& field : fields)
        EXPECT_EQ(field.value, field.expected) << field.name;
}
