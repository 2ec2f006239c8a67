/*
 * Drives the login window against remembered accounts written straight into the database. The
 * accounts are saved before Open is called, because the list, the account filled in and an
 * automatic login are judged on the window as it opens. Typing and logging in then go through the
 * window's own controls, and the outcome is read back from those controls or from Record. The last
 * test damages the database file itself before opening.
 */
#include <wx/datetime.h>

#include "LoginWindowFixture.h"
#include "widgets/PresenceStatusButton.h"

namespace
{
class SavedAccounts : public LoginWindowFixture
{
protected:
    // Seven remembered accounts, "shop1" the oldest and "shop7" the newest.
    void SaveSeven()
    {
        // Index 1 is dated seven hours ago and index 7 one hour ago. The presence runs 2, 3, 1 and
        // around again, so shop3 gets 1 and shop7 gets 2.
        for (int index = 1; index <= 7; ++index)
            Save(wxString::Format("shop%d", index), wxString::Format("pw%d", index),
                 wxDateTime::Now() - wxTimeSpan::Hours(8 - index), false, index % 3 + 1);
    }

    static void Save(const wxString& name, const wxString& password, const wxDateTime& lastLogin, bool autoLogin,
                     int presence = 1)
    {
        LoginUserInfo account;
        account.SetUserName(name);
        account.SetPassword(password);
        account.SetRememberMe(true);
        account.SetAutoLogin(autoLogin);
        account.SetLastLoginTime(lastLogin);
        account.SetLoginStatus(presence);
        DatabaseManager::Instance()->UpdateLastLoginUser(account);
    }

    void ExpectAutoLogin(int days, bool starts)
    {
        // Five minutes keep the age clear of the day boundary while the test runs: 30 days becomes
        // 29 days 23 hours 55 minutes, and 31 days gets five minutes older.
        const wxTimeSpan margin = wxTimeSpan::Minutes(days == 30 ? -5 : 5);
        Save("shop1", "pw1", wxDateTime::Now() - wxTimeSpan::Days(days) - margin, true);
        LoginDialog* login = Open();
        EXPECT_EQ(Message(), starts ? wxString::FromUTF8("版本检测中......") : wxString());
        EXPECT_EQ(login->m_account->IsEnabled(), !starts);
        EXPECT_EQ(Record().GetCurLoginIsAuto(), starts);
        EXPECT_EQ(Record().GetLoginOperateType(), LOGIN_OPERATE_WAIT);
    }

    void TypeAccount(const wxString& text)
    {
        // ChangeValue sets the text without sending wxEVT_TEXT, so the event that typing would
        // cause is built and sent by hand.
        window->m_account->ChangeValue(text);
        wxCommandEvent typed(wxEVT_TEXT, window->m_account->GetId());
        typed.SetString(text);
        window->m_account->ProcessWindowEvent(typed);
    }
};
}

TEST_F(SavedAccounts, SixNewestAreListedAndNamesMatchOnlyInTheirExactCase)
{
    SaveSeven();
    LoginDialog* login = Open();
    ASSERT_EQ(login->GetSavedAccounts().size(), 7u);
    // shop1 is among the seven saved accounts but falls off this list, which is why typing it
    // below finds no password.
    ASSERT_EQ(login->m_account->GetCount(), static_cast<unsigned>(LoginDialog::ListedAccounts));
    for (unsigned row = 0; row < login->m_account->GetCount(); ++row)
        EXPECT_EQ(login->m_account->GetString(row), wxString::Format("shop%d", 7 - row));
    // The newest account fills the window.
    EXPECT_EQ(login->m_account->GetValue(), "shop7");
    EXPECT_EQ(login->m_password->GetValue(), "pw7");

    const struct
    {
        const char* typed;
        const char* password;
    } cases[] = {{"shop3", "pw3"}, {"shop1", ""}, {"SHOP3", ""}, {"shop", ""}};
    for (const auto& check : cases)
    {
        // A leftover password tells a cleared field from an untouched one: a name without a match
        // must empty it.
        login->m_password->ChangeValue("typed before");
        TypeAccount(check.typed);
        EXPECT_EQ(login->m_password->GetValue(), check.password) << check.typed;
    }
    TypeAccount("SHOP3");
    EXPECT_EQ(login->GetPresenceButton()->GetPresence(), 1);
}

TEST_F(SavedAccounts, ALoginUnderAnotherCaseIsANewRow)
{
    SaveSeven();
    LoginDialog* login = Open();
    const int shop3 = [&] {
        for (const LoginUserInfo& account : login->GetSavedAccounts())
            if (account.GetUserNameW() == "shop3")
                return account.GetUserId();
        return -1;
    }();
    ASSERT_GT(shop3, 0);
    // The first pair spells out its type so that the list's type can be deduced. An id of 0 means
    // that no saved row was matched.
    for (const auto& [typed, id] : {std::pair<const char*, int>{"shop3", shop3}, {"SHOP3", 0}})
    {
        Fill(typed, "pw  ");
        login->DoLogin();
        EXPECT_EQ(Record().GetUserId(), id) << typed;
        EXPECT_EQ(Record().GetUserNameW(), typed);
        EXPECT_EQ(Record().GetPassword(), "pw");
        client->Stop();
        ASSERT_TRUE(client->Start());
        login->SetLoggingIn(false);
        UiParam close({UI_LOGIN, UI_CMD_CLOSE});
        ui->Dispatch(&close);
        ASSERT_TRUE(PumpUntil([this] { return !window; }));
        // Each try holds the account; the next one must find it free.
        login = Open();
    }
}

// Auto login runs up to 30 whole days after the last login; each case in a fresh database.
TEST_F(SavedAccounts, AutoLoginAtThirtyDaysLogsInWhenShown)
{
    ExpectAutoLogin(30, true);
}

TEST_F(SavedAccounts, AutoLoginAtThirtyOneDaysWaits)
{
    ExpectAutoLogin(31, false);
}

TEST_F(SavedAccounts, ADamagedGlobalDatabaseLeavesAnEmptyListAndTheWindowShows)
{
    // The manager is finalized before its file is overwritten and initialized again afterwards, so
    // that the next open meets the damaged bytes.
    DatabaseManager::Finalize();
    const std::string misc = AppFolders::MiscFolder();
    TestFolders::WriteFile(misc + "/global.db", std::string(4096, '\x5a'));
    DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
    try
    {
        // Whether opening throws on these bytes does not matter here: the window has to come up
        // either way, so the exception is swallowed.
        DatabaseManager::Instance()->OpenGlobalDatabase();
    }
    catch (const std::exception&)
    {
    }
    LoginDialog* login = Open();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->IsShown());
    EXPECT_TRUE(login->GetSavedAccounts().empty());
    EXPECT_EQ(login->m_account->GetCount(), 0u);
}
