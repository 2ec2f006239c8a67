/*
 * Checks that the UserManager singleton passes saved accounts, their cookies and last verify times
 * on to the database, by writing through it and reading the values back.
 */
#include "DatabaseTestFixture.h"
#include "UserManager.h"

namespace
{
class UserManagerLoginStoreTest : public DatabaseTestFixture
{
protected:
    // Every account has the same name and password, so the calls differ only in row id and cookie.
    static LoginUserInfo Account(int userId, const char* cookie)
    {
        LoginUserInfo user;
        user.SetUserId(userId);
        user.SetUserName("shop");
        user.SetPassword("secret");
        user.SetRememberMe(true);
        user.SetCookie(cookie);
        user.SetLastLoginTime(wxDateTime::Now());
        return user;
    }

    UserManager& registry = *UserManager::Instance();
};
}

TEST_F(UserManagerLoginStoreTest, ForwardsToTheSavedAccounts)
{
    registry.UpdateLastLoginUser(Account(0, "first"));
    ASSERT_EQ(registry.GetRecentLoginUser().size(), 1u);
    EXPECT_EQ(registry.GetLastLoginUser().GetUserNameW(), "shop");
    // The account passed in has no row id and an empty cookie, so "first" can only come from the
    // store.
    EXPECT_EQ(registry.GetLoginUserCookie(Account(0, "")), "first");

    registry.UpdateLoginUserCookie(Account(0, "unsaved"));
    EXPECT_EQ(registry.GetLoginUserCookie(Account(0, "")), "first") << "no row id, nothing stored";
    // With the id of the saved row the same call does replace the cookie, unlike the one with id 0
    // above.
    registry.UpdateLoginUserCookie(Account(registry.GetLastLoginUser().GetUserId(), "renewed"));
    EXPECT_EQ(registry.GetLoginUserCookie(Account(0, "")), "renewed");
}

TEST_F(UserManagerLoginStoreTest, LastVerifyTimeUnderItsConfigurationName)
{
    // The values are stored under exactly this spelling, so correcting it would leave existing
    // ones unread.
    EXPECT_EQ(UserManager::CFGNAME_LASTVERIFYTIME, "lastverfytime");
    EXPECT_FALSE(registry.GetLastVerifyTime("shop@im").IsValid());
    const wxDateTime verified(1, wxDateTime::Feb, 2026, 8, 30, 0);
    registry.SetLastVerifyTime("shop@im", verified);
    EXPECT_EQ(registry.GetLastVerifyTime("shop@im"), verified);
    EXPECT_EQ(DatabaseManager::Instance()->GetLastVerifyTime("shop@im", "lastverfytime"), verified);
}
