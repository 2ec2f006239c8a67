/*
 * These tests check UserSettings, a single shared cache over the Setting table of the current
 * account's database. Settings load on first use, changes stay in memory until UpdateDatabase or
 * SaveAndClear writes them, and the logon status is also passed on to the saved login record. The
 * tests read and prepare the files through connections of their own, so that what the cache claims
 * can be compared with what is on disk. Switching accounts follows a fixed order: save and clear,
 * close the database, then set the new user name.
 */
#include "DatabaseTestFixture.h"
#include "UserManager.h"
#include "SqlException.h"
#include "UserSettings.h"

namespace
{
class UserSettingsTest : public DatabaseTestFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first, because opening the user database relies on what it
        // prepares.
        DatabaseTestFixture::SetUp();
        DatabaseManager::Instance()->OpenUserDatabase();
    }

    void TearDown() override
    {
        // The settings object outlives each test, so values left in it would show up in the next
        // one. It is cleared while the database is still there to write to, before the base class
        // tears down.
        settings.SaveAndClear();
        UserManager::Instance()->SetCurrentUser(nullptr);
        DatabaseTestFixture::TearDown();
    }

    // Reads the table past the cache, through its own connection. The map orders rows by name, so
    // whole tables can be compared whatever order they were written in.
    static std::map<wxString, wxString> StoredSettings(const std::string& path = UserPath())
    {
        SqlDatabase direct;
        OpenDirect(direct, path);
        std::map<wxString, wxString> stored;
        SqlResultSet rows = direct.ExecuteQuery("SELECT name, value FROM Setting");
        while (rows.NextRow())
            stored[rows.GetString(0)] = rows.GetString(1);
        return stored;
    }

    // Inserts of the key "bad" fail.
    static void RefuseBadKey()
    {
        SqlDatabase direct;
        OpenDirect(direct, UserPath());
        // The trigger is stored in the database file, so it also stops inserts made through the
        // manager's own connection.
        direct.ExecuteUpdate(
            "CREATE TRIGGER refuse BEFORE INSERT ON Setting WHEN NEW.name = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    static void DropTrigger()
    {
        SqlDatabase direct;
        OpenDirect(direct, UserPath());
        direct.ExecuteUpdate("DROP TRIGGER refuse");
    }

    // Sets up both places that logging in touches: the current user in memory and the saved login
    // row, which starts at status 1 so that a later change can be seen.
    static void LogInAs(const char* account)
    {
        auto me = std::make_shared<UserInfo>("2_shop@im");
        me->SetLoginName(account);
        UserManager::Instance()->SetCurrentUser(me);
        LoginUserInfo saved;
        saved.SetUserName(account);
        saved.SetLoginStatus(1);
        DatabaseManager::Instance()->UpdateLastLoginUser(saved);
    }

    UserSettings& settings = *UserSettings::Instance();
};
}

TEST_F(UserSettingsTest, KeyTexts)
{
    // These texts are the names stored in the table; changing one would cut users off from the
    // value already saved under it. Some differ from their constant, such as isWelcome, which is
    // stored as "isWelmsg".
    const std::pair<wxString, const char*> keys[] = {
        {UserSettings::userjid, "userjid"}, {UserSettings::isBusySetting, "isBusySetting"},
        {UserSettings::changeBusyMinutes, "changeBusyMinutes"}, {UserSettings::logonStatus, "logonStatus"},
        {UserSettings::isAudio, "isAudio"}, {UserSettings::isPopup, "isPopup"}, {UserSettings::signature, "signature"},
        {UserSettings::welmsg, "welmsg"}, {UserSettings::busymsg, "busymsg"}, {UserSettings::awaymsg, "awaymsg"},
        {UserSettings::serviceTotal, "serviceTotal"}, {UserSettings::isAskAbout, "isAskAbout"},
        {UserSettings::isWelcome, "isWelmsg"}, {UserSettings::isBusy, "isBusymsg"}, {UserSettings::isAway, "isAwaymsg"},
        {UserSettings::isEscClose, "isEsc"}, {UserSettings::isRemindType, "remindType"},
        {UserSettings::isAutoReply, "isAutoReply"}};
    for (const auto& key : keys)
        EXPECT_EQ(key.first, key.second);
}

TEST_F(UserSettingsTest, MissingKeys)
{
    EXPECT_EQ(settings.GetSetting(UserSettings::isAudio), "");
    // The two-argument form reports a missing key and leaves the output alone, so a caller can
    // preset a default.
    wxString value = "untouched";
    EXPECT_FALSE(settings.GetSetting(UserSettings::isAudio, value));
    EXPECT_EQ(value, "untouched");
}

TEST_F(UserSettingsTest, LoadsStoredValuesAndWritesOnlyChanges)
{
    {
        // Written before the first GetSetting, which is what triggers the load. The block ends the
        // direct connection before that.
        SqlDatabase direct;
        OpenDirect(direct, UserPath());
        direct.ExecuteUpdate("INSERT INTO Setting (name, value) VALUES ('isAudio', '1'), ('welmsg', 'hi')");
    }
    EXPECT_EQ(settings.GetSetting(UserSettings::isAudio), "1");
    // Same value as the one loaded, so this does not count as a change.
    settings.SetSetting(UserSettings::isAudio, "1");
    settings.SetSetting(UserSettings::welmsg, L"您好");
    settings.SetSetting(UserSettings::isPopup, "0");
    EXPECT_TRUE(settings.UpdateDatabase());
    EXPECT_EQ(StoredSettings(), (std::map<wxString, wxString>{{"isAudio", "1"}, {"isPopup", "0"}, {"welmsg", L"您好"}}));

    // Nothing changed: nothing is written, even to a table that would refuse everything.
    SqlDatabase direct;
    // An insert attempted from here on would make UpdateDatabase return false, so a true result
    // shows that setting an equal value left nothing to write.
    OpenDirect(direct, UserPath());
    direct.ExecuteUpdate("CREATE TRIGGER refuseAll BEFORE INSERT ON Setting BEGIN SELECT RAISE(ABORT, 'refused'); END");
    settings.SetSetting(UserSettings::welmsg, L"您好");
    EXPECT_TRUE(settings.UpdateDatabase());
}

TEST_F(UserSettingsTest, FailedWriteRollsBackAndIsRetried)
{
    RefuseBadKey();
    // The names sort on both sides of "bad", so a good insert comes before the refused one and has
    // to be undone.
    settings.SetSetting("a-first", "1");
    settings.SetSetting("bad", "2");
    settings.SetSetting("z-last", "3");
    EXPECT_FALSE(settings.UpdateDatabase());
    EXPECT_TRUE(StoredSettings().empty()) << "one transaction: the first insert went too";

    DropTrigger();
    // Nothing is set again: after the failure the three changes were still pending, and this call
    // writes them.
    EXPECT_TRUE(settings.UpdateDatabase());
    EXPECT_EQ(StoredSettings(), (std::map<wxString, wxString>{{"a-first", "1"}, {"bad", "2"}, {"z-last", "3"}}));
}

TEST_F(UserSettingsTest, LoginStatusGoesIntoTheSavedAccount)
{
    LogInAs("shop");
    struct Case { const char* value; int expected; };
    // The cases build on each other. Leading digits are read, so "4x" gives 4. Texts that yield no
    // number or 0 keep the previous status: "0" and "" stay at 3, "x4" stays at 4. The text itself
    // is stored unchanged, as the last check shows.
    const Case cases[] = {{"3", 3}, {"0", 3}, {"", 3}, {"4x", 4}, {"x4", 4}};
    for (const Case& c : cases)
    {
        settings.SetSetting(UserSettings::logonStatus, c.value);
        EXPECT_TRUE(settings.UpdateDatabase());
        EXPECT_EQ(DatabaseManager::Instance()->GetLastLoginUser().GetLoginStatus(), c.expected) << c.value;
    }
    EXPECT_EQ(StoredSettings().at("logonStatus"), "x4");
}

TEST_F(UserSettingsTest, AnotherAccountReadsOnlyItsOwnSettings)
{
    LogInAs("alice");
    settings.SetSetting(UserSettings::signature, "alice's");
    settings.SetSetting(UserSettings::logonStatus, "3");
    EXPECT_TRUE(settings.SaveAndClear());
    // Closing comes before the new name is set, so that the next access opens bob's file instead
    // of going on with this one.
    DatabaseManager::CloseUserDatabase();

    DatabaseManager::SetUserName("bob");
    AppFolders::Ensure(AppFolders::UserFolder("bob"));
    LogInAs("bob");
    EXPECT_EQ(settings.GetSetting(UserSettings::signature), "");
    settings.SetSetting(UserSettings::signature, "bob's");
    EXPECT_TRUE(settings.SaveAndClear());
    DatabaseManager::CloseUserDatabase();

    const std::string bobPath = AppFolders::UserFolder("bob") + "/data.db";
    EXPECT_EQ(StoredSettings(bobPath), (std::map<wxString, wxString>{{"signature", "bob's"}}));
    EXPECT_EQ(StoredSettings(), (std::map<wxString, wxString>{{"logonStatus", "3"}, {"signature", "alice's"}}));
    std::map<wxString, int> statuses;
    for (const LoginUserInfo& user : DatabaseManager::Instance()->GetRecentLoginUser())
        statuses[user.GetUserNameW()] = user.GetLoginStatus();
    // The login records of both accounts sit side by side. Bob never set a logon status, so his
    // stays at the 1 from LogInAs and does not pick up alice's 3.
    EXPECT_EQ(statuses, (std::map<wxString, int>{{"alice", 3}, {"bob", 1}}));

    // Going back to the first account loads its values from disk again, since the cache was
    // emptied twice in between.
    DatabaseManager::SetUserName(userName);
    EXPECT_EQ(settings.GetSetting(UserSettings::signature), "alice's");
}

TEST_F(UserSettingsTest, LoadFailureReachesTheCallerAndIsRetried)
{
    // This name yields no database that can be opened. The failed load must not be remembered as
    // an empty set of settings, or the later write under the proper name would start from a false
    // state.
    DatabaseManager::SetUserName("..");
    DatabaseManager::CloseUserDatabase();
    EXPECT_THROW(settings.GetSetting(UserSettings::isAudio), SqlException);
    DatabaseManager::SetUserName(userName);
    settings.SetSetting(UserSettings::isAudio, "1");
    EXPECT_TRUE(settings.UpdateDatabase());
    EXPECT_EQ(StoredSettings().at("isAudio"), "1");
}

TEST_F(UserSettingsTest, UnreadableDatabaseRaisesToReadersButLogoutStillForgets)
{
    // Another account's "data.db", written with another key: it reads as damaged.
    const std::string damagedPath = AppFolders::UserFolder("damaged") + "/data.db";
    AppFolders::Ensure(AppFolders::UserFolder("damaged"));
    {
        SqlDatabase foreign;
        wxMemoryBuffer otherKey;
        otherKey.AppendData("0123456789abcdef", 16);
        foreign.Open(damagedPath, otherKey);
        // Creating a table forces content into the file; the block then closes it before its bytes
        // are read.
        foreign.ExecuteUpdate("CREATE TABLE other (x)");
    }
    // Taken to prove that the failed attempts below neither repair nor overwrite the file.
    const std::string before = ReadBytes(damagedPath);
    DatabaseManager::CloseUserDatabase();
    DatabaseManager::SetUserName("damaged");

    EXPECT_THROW(settings.GetSetting(UserSettings::isAudio), SqlException);
    // Setting a value loads the stored ones first, so it fails in the same way as reading.
    EXPECT_THROW(settings.SetSetting(UserSettings::isAudio, "1"), SqlException);
    EXPECT_THROW(settings.UpdateDatabase(), SqlException);
    // Logout must get through: it reports the failure and forgets the account.
    bool saved = true;
    EXPECT_NO_THROW(saved = settings.SaveAndClear());
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(damagedPath), before);

    DatabaseManager::CloseUserDatabase();
    DatabaseManager::SetUserName(userName);
    settings.SetSetting(UserSettings::isAudio, "0");
    EXPECT_TRUE(settings.UpdateDatabase());
    // A single row with "0" shows that the "1" refused earlier did not survive the logout.
    EXPECT_EQ(StoredSettings(), (std::map<wxString, wxString>{{"isAudio", "0"}}));
}
