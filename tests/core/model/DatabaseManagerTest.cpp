/*
 * Runs the per-thread database manager against real SQLite files: a global one with accounts and
 * the version, and one per user with messages, file mappings and settings. Writes go through
 * DatabaseManager or MultiTerminalSyncDatabase, and several results are read back over a separate
 * direct connection or from the raw bytes, so that the file itself is checked. Closing the user
 * database ends the calling thread's instance, so a test that closes it has to call Instance
 * again. The tests at the end use unusable names and unreadable files to pin which calls answer
 * with a fallback and which throw.
 */
#include <future>
#include <thread>

#include "DatabaseTestFixture.h"
#include "MultiTerminalSyncDatabase.h"
#include "SqlException.h"

namespace
{
class DatabaseManagerTest : public DatabaseTestFixture
{
protected:
    // Bound to this thread's instance when the test object is built. It must not be used after
    // CloseUserDatabase, which ends that instance.
    DatabaseManager& db = *DatabaseManager::Instance();

    // Builds an account without an id, as it is before its first save. The password has a
    // non-ASCII letter, so a wrong text conversion on the way to the file or back would show.
    static LoginUserInfo Account(const char* name, bool rememberMe, const wxDateTime& lastLogin)
    {
        LoginUserInfo user;
        user.SetUserName(name);
        user.SetPassword(wxString::FromUTF8("pässword"));
        user.SetCookie("session=abc");
        user.SetRememberMe(rememberMe);
        user.SetAutoLogin(true);
        user.SetLastLoginTime(lastLogin);
        // Differs from the 1 of an account that was never stored, so a column that is not read
        // back is noticed.
        user.SetLoginStatus(3);
        return user;
    }

    static std::vector<wxString> Columns(const std::string& path, const char* pragma)
    {
        SqlDatabase direct;
        OpenDirect(direct, path);
        std::vector<wxString> names;
        SqlResultSet rows = direct.ExecuteQuery(pragma);
        while (rows.NextRow())
            names.push_back(rows.GetString("name"));
        return names;
    }
};

// Two logins a day apart, for the tests that depend on which is the most recent.
const wxDateTime older(1, wxDateTime::Mar, 2026, 9, 0, 0);
const wxDateTime newer(2, wxDateTime::Mar, 2026, 9, 0, 0);
}

TEST_F(DatabaseManagerTest, FreshGlobalDatabaseAndVersion)
{
    db.OpenGlobalDatabase();
    EXPECT_EQ(Columns(GlobalPath(), "PRAGMA table_info(User)"),
              (std::vector<wxString>{"id", "name", "password", "rememberMe", "autoLogin", "lastLoginTime", "loginStatus", "cookie"}));
    EXPECT_EQ(db.getVersion(), "");
    db.updateVersion("1.0");
    EXPECT_EQ(db.getVersion(), "1.0");
    db.updateVersion("1.1");
    EXPECT_EQ(db.getVersion(), "1.1");
    // The second update replaced the version instead of adding a row.
    EXPECT_EQ(CountRows(GlobalPath(), "SELECT count(*) FROM CommonInfo"), 1);
}

TEST_F(DatabaseManagerTest, ReopeningToleratesTheCreationStatements)
{
    db.OpenGlobalDatabase();
    db.OpenUserDatabase();
    db.updateVersion("2.0");
    db.InsertUnOrderTableLine("b@im");
    DatabaseManager::CloseUserDatabase();

    // The user database was closed above, so a new instance is needed. It opens files whose tables
    // and indexes already exist, and the rows written before must survive that.
    DatabaseManager& again = *DatabaseManager::Instance();
    again.OpenGlobalDatabase();
    again.OpenUserDatabase();
    EXPECT_EQ(again.getVersion(), "2.0");
    EXPECT_EQ(again.SelectUnOrderTable(), std::vector<wxString>{"b@im"});
    EXPECT_EQ(Columns(GlobalPath(), "PRAGMA table_info(User)").size(), 8u);
    EXPECT_EQ(Columns(UserPath(), "PRAGMA index_list(Message)"),
              (std::vector<wxString>{"idx_Message_id", "idx_Message_thatPerson_seqId", "idx_Message_thatPerson_time",
                                     "idx_thatPersion"}));
    std::vector<wxString> tables;
    SqlDatabase direct;
    OpenDirect(direct, UserPath());
    // SQLite's internal tables have names that start with "sqlite" and are left out; sorting makes
    // the result independent of the order of creation.
    SqlResultSet rows = direct.ExecuteQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
    while (rows.NextRow())
        tables.push_back(rows.GetString(0));
    EXPECT_EQ(tables, (std::vector<wxString>{"AskCommentConfig", "FileMapping", "FirstLogin", "Message", "Setting", "UnOrderMap", "UserConfig"}));
}

TEST_F(DatabaseManagerTest, SavedAccountsRoundTripWithSecretsEncrypted)
{
    // The older login is saved first, so the expected order, newest first, cannot come from the
    // order of insertion.
    db.UpdateLastLoginUser(Account("remembered", true, older));
    db.UpdateLastLoginUser(Account("forgotten", false, newer));

    const std::vector<LoginUserInfo> users = db.GetRecentLoginUser();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].GetUserNameW(), "forgotten") << "most recent login first";
    // Without remember-me the password is not kept; the direct read below finds both password and
    // cookie empty in that row.
    EXPECT_EQ(users[0].GetPassword(), "");
    EXPECT_EQ(users[1].GetUserNameW(), "remembered");
    EXPECT_EQ(users[1].GetPassword(), wxString::FromUTF8("pässword"));
    EXPECT_TRUE(users[1].GetRememberMe());
    EXPECT_TRUE(users[1].GetAutoLogin());
    EXPECT_EQ(users[1].GetLastLoginTime(), older);
    EXPECT_EQ(users[1].GetLoginStatus(), 3);
    EXPECT_GT(users[1].GetUserId(), 0);
    EXPECT_EQ(users[1].GetCookie(), "") << "the cookie is not read with the accounts";
    EXPECT_EQ(db.GetLastLoginUser().GetUserNameW(), "forgotten");

    SqlDatabase direct;
    OpenDirect(direct, GlobalPath());
    // Sorted by id, the rows come in the order of saving: "remembered" first, then "forgotten".
    SqlResultSet rows = direct.ExecuteQuery("SELECT name, password, cookie FROM User ORDER BY id");
    ASSERT_TRUE(rows.NextRow());
    // Encrypting the same text twice gives the same result, so the column can be compared with a
    // newly encrypted value.
    EXPECT_EQ(rows.GetString(1), Encryptor::EncryptText(wxString::FromUTF8("pässword")));
    EXPECT_EQ(rows.GetString(2), Encryptor::EncryptText("session=abc"));
    ASSERT_TRUE(rows.NextRow());
    EXPECT_EQ(rows.GetString(1), "");
    EXPECT_EQ(rows.GetString(2), "");
    const std::string file = ReadBytes(GlobalPath());
    ASSERT_GE(file.size(), 16u);
    // An unencrypted SQLite file begins with these 16 bytes. The length is given explicitly
    // because the last one is a zero, which would otherwise end the string early.
    EXPECT_NE(file.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(file.find("session=abc"), std::string::npos);
    EXPECT_EQ(file.find("remembered"), std::string::npos);
}

TEST_F(DatabaseManagerTest, UpdatingAnAccountKeepsItsRow)
{
    db.UpdateLastLoginUser(Account("shop", true, older));
    // The account read back carries its row id; saving it again must change that row and leave one
    // account, not two.
    LoginUserInfo stored = db.GetLastLoginUser();
    stored.SetPassword("new");
    // If the account were not remembered, its password would be stored empty and the check for
    // "new" would fail.
    stored.SetRememberMe(true);
    stored.SetLastLoginTime(newer);
    db.UpdateLastLoginUser(stored);
    const std::vector<LoginUserInfo> users = db.GetRecentLoginUser();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].GetPassword(), "new");
    EXPECT_EQ(users[0].GetLastLoginTime(), newer);
}

TEST_F(DatabaseManagerTest, EmptyAccountTable)
{
    EXPECT_TRUE(db.GetRecentLoginUser().empty());
    // With no account stored the answer is a default one: id 0, which no saved row has, and status
    // 1.
    EXPECT_EQ(db.GetLastLoginUser().GetUserId(), 0);
    EXPECT_EQ(db.GetLastLoginUser().GetLoginStatus(), 1);
    EXPECT_FALSE(db.LoginUserExist("shop"));
}

TEST_F(DatabaseManagerTest, CookieFoundOnlyForTheStoredNameAndPassword)
{
    db.UpdateLastLoginUser(Account("shop", true, older));
    LoginUserInfo probe = Account("shop", true, older);
    EXPECT_EQ(db.GetLoginUserCookie(probe), "session=abc");
    // The probe itself still holds the cookie, so the empty answer shows that the result comes
    // from a matching row and not from the argument.
    probe.SetPassword("other");
    EXPECT_EQ(db.GetLoginUserCookie(probe), "");

    LoginUserInfo renewed = Account("shop", true, older);
    renewed.SetCookie("session=new");
    db.UpdateLoginUserCookie(renewed);
    EXPECT_EQ(db.GetLoginUserCookie(renewed), "session=new");
    // An empty cookie reads back as empty, the same answer as when no account matches.
    renewed.SetCookie("");
    db.UpdateLoginUserCookie(renewed);
    EXPECT_EQ(db.GetLoginUserCookie(renewed), "");
}

TEST_F(DatabaseManagerTest, LoginStatusAndExistence)
{
    db.UpdateLastLoginUser(Account("shop", false, older));
    EXPECT_TRUE(db.LoginUserExist("shop"));
    // Account names are compared with regard to case.
    EXPECT_FALSE(db.LoginUserExist("Shop"));
    db.UpdateUserLoginStatus("shop", 4);
    EXPECT_EQ(db.GetLastLoginUser().GetLoginStatus(), 4);

    SqlDatabase direct;
    OpenDirect(direct, GlobalPath());
    // Sets the column to NULL behind the manager's back. It reads as 0, not as the 1 of a default
    // account.
    direct.ExecuteUpdate("UPDATE User SET loginStatus = NULL");
    EXPECT_EQ(db.GetLastLoginUser().GetLoginStatus(), 0);
}

TEST_F(DatabaseManagerTest, FileMapping)
{
    EXPECT_FALSE(db.FileExists("http://f/a.png"));
    EXPECT_EQ(db.GetMappingFile("http://f/a.png"), "");
    db.UpdateFileMapping("http://f/a.png", "/tmp/one.png");
    // A second path for the same address replaces the first, so three updates leave two mappings.
    db.UpdateFileMapping("http://f/a.png", "/tmp/two.png");
    db.UpdateFileMapping("http://f/b.png", "/tmp/b.png");
    EXPECT_TRUE(db.FileExists("http://f/a.png"));
    EXPECT_EQ(db.GetMappingFile("http://f/a.png"), "/tmp/two.png");
    EXPECT_EQ(db.GetFileMapping(), (std::map<wxString, wxString>{{"http://f/a.png", "/tmp/two.png"}, {"http://f/b.png", "/tmp/b.png"}}));
}

TEST_F(DatabaseManagerTest, UserTransactionsKeepOrDropTheirWritesAsAWhole)
{
    db.BeginUserDatabase();
    db.UpdateFileMapping("http://f/kept.png", "/tmp/kept.png");
    db.UpdateFileMapping("http://f/also.png", "/tmp/also.png");
    db.CommitUserDatabase();
    // This transaction adds one mapping and overwrites another, so the rollback has to undo both
    // kinds of write: kept.png must point to /tmp/kept.png again.
    db.BeginUserDatabase();
    db.UpdateFileMapping("http://f/dropped.png", "/tmp/dropped.png");
    db.UpdateFileMapping("http://f/kept.png", "/tmp/changed.png");
    db.RollbackUserDatabase();

    EXPECT_EQ(db.GetFileMapping(), (std::map<wxString, wxString>{{"http://f/also.png", "/tmp/also.png"}, {"http://f/kept.png", "/tmp/kept.png"}}));
    // The rollback has already ended the transaction.
    EXPECT_THROW(db.CommitUserDatabase(), SqlException) << "no transaction is open";
}

TEST_F(DatabaseManagerTest, LastVerifyTime)
{
    // An invalid date means that no time is stored for this user and key.
    EXPECT_FALSE(db.GetLastVerifyTime("shop@im", "lastverfytime").IsValid());
    // The last argument is milliseconds, so the comparison below requires that 10:11:12.013 comes
    // back from the file exactly.
    const wxDateTime when(5, wxDateTime::Jun, 2026, 10, 11, 12, 13);
    db.SetLastVerifyTime("shop@im", "lastverfytime", when);
    db.SetLastVerifyTime("shop@im", "lastverfytime", when);
    EXPECT_EQ(db.GetLastVerifyTime("shop@im", "lastverfytime"), when);
    EXPECT_FALSE(db.GetLastVerifyTime("other@im", "lastverfytime").IsValid());
    EXPECT_EQ(CountRows(UserPath(), "SELECT count(*) FROM UserConfig"), 1);
}

TEST_F(DatabaseManagerTest, UnOrderMapAndAskCommentConfig)
{
    db.InsertUnOrderTableLine("a@im");
    db.InsertUnOrderTableLine("b@im");
    // Inserting a name again moves it to the end instead of listing it twice: a, b, a becomes b,
    // a.
    db.InsertUnOrderTableLine("a@im");
    EXPECT_EQ(db.SelectUnOrderTable(), (std::vector<wxString>{"b@im", "a@im"}));
    db.DeleteUnOrderTableLine("b@im");
    EXPECT_EQ(db.SelectUnOrderTable(), std::vector<wxString>{"a@im"});

    // -1 stands for no stored value.
    EXPECT_EQ(db.GetAskCommentConfig(), -1);
    db.UpdateAskCommentConfig(2);
    db.UpdateAskCommentConfig(5);
    EXPECT_EQ(db.GetAskCommentConfig(), 5);
    EXPECT_EQ(CountRows(UserPath(), "SELECT count(*) FROM AskCommentConfig"), 1);
}

TEST_F(DatabaseManagerTest, OneInstancePerThread)
{
    DatabaseManager* mine = DatabaseManager::Instance();
    EXPECT_EQ(DatabaseManager::Instance(), mine);
    // The async policy forces a new thread; a deferred call would run on this one and return the
    // same instance. The pointer is compared and not used, as its thread is finished.
    DatabaseManager* theirs = std::async(std::launch::async, [] { return DatabaseManager::Instance(); }).get();
    EXPECT_NE(theirs, mine);
    mine->InsertUnOrderTableLine("old@im");
    // Closing ends this thread's instance and its connection: the next one opens the user
    // database anew, so it writes into the file that is there now, not into the one removed.
    DatabaseManager::CloseUserDatabase();
    // SQLite keeps its write-ahead log and shared memory in these companion files. They go
    // together with the database, so that old ones do not end up beside a new file of the same
    // name.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(UserPath() + suffix);
    DatabaseManager::Instance()->InsertUnOrderTableLine("x@im");
    EXPECT_EQ(DatabaseManager::Instance()->SelectUnOrderTable().size(), 1u);
    EXPECT_EQ(CountRows(UserPath(), "SELECT count(*) FROM UnOrderMap"), 1);
}

// Each thread creates its own store and writes 50 messages to the same user file while the other
// does so too. A write lost to a lock would show in the total.
TEST_F(DatabaseManagerTest, TwoThreadsWriteOneFileWithoutLosingRows)
{
    const int perThread = 50;
    auto writer = [perThread](const char* peer) {
        MultiTerminalSyncDatabase store;
        for (int i = 0; i < perThread; ++i)
        {
            MultiTerminalSyncDatabase::StoredMessage message;
            // The peer's name in the id keeps the two threads' messages apart: both count from 0,
            // giving a@im-0 and b@im-0.
            message.id = wxString::Format("%s-%d", peer, i);
            message.thatPerson = peer;
            message.seqId = wxString::Format("%d", i);
            message.time = wxDateTime::Now();
            store.SaveMessage(message);
        }
        // Has to run on the writing thread, since it ends the instance of the thread that calls
        // it.
        DatabaseManager::CloseUserDatabase();
    };
    std::thread first(writer, "a@im");
    std::thread second(writer, "b@im");
    first.join();
    second.join();
    EXPECT_EQ(MultiTerminalSyncDatabase().GetMessageCount(), wxLongLong(2 * perThread));
}

TEST_F(DatabaseManagerTest, UnsafeUserNamesOpenNothing)
{
    const char* names[] = {"", ".", "..", "../tester", "a/b", "a\\b"};
    for (const char* name : names)
    {
        // The name is set before the old instance is ended, so that the instance created next
        // works under it.
        DatabaseManager::SetUserName(name);
        DatabaseManager::CloseUserDatabase();
        DatabaseManager& manager = *DatabaseManager::Instance();
        manager.OpenUserDatabase();
        // Opening does not throw for such a name, it leaves the database closed. What follows
        // depends on the call: the file mapping throws, the comment setting answers -1.
        EXPECT_FALSE(manager.GetUserDatabase()->IsOpen()) << name;
        EXPECT_THROW(manager.GetFileMapping(), SqlException) << name;
        EXPECT_EQ(manager.GetAskCommentConfig(), -1) << name;
    }
    // Neither folder may have gained a data.db through one of the names above.
    EXPECT_FALSE(std::ifstream(AppFolders::DataFolder() + "/data.db").good());
    EXPECT_FALSE(std::ifstream(TestFolders::DataHome() + "/data.db").good());
}

TEST_F(DatabaseManagerTest, DamagedFilesAnswerFallbacksOrRaiseAndStayUntouched)
{
    // A database written with another key reads as damaged.
    for (const std::string& path : {GlobalPath(), UserPath()})
    {
        SqlDatabase foreign;
        wxMemoryBuffer otherKey;
        // Sixteen bytes, the same length as the program's own key, so the key differs in content
        // and not in size.
        otherKey.AppendData("0123456789abcdef", 16);
        foreign.Open(path, otherKey);
        foreign.ExecuteUpdate("CREATE TABLE other (x)");
    }
    // Taken before the manager touches the files and compared at the very end, after all the
    // failed writes.
    const std::string globalBefore = ReadBytes(GlobalPath());
    const std::string userBefore = ReadBytes(UserPath());

    // Opening does not report the unreadable files; the failure appears in the calls that follow.
    db.OpenGlobalDatabase();
    db.OpenUserDatabase();
    EXPECT_TRUE(db.GetRecentLoginUser().empty());
    EXPECT_EQ(db.GetLastLoginUser().GetUserId(), 0);
    EXPECT_EQ(db.getVersion(), "");
    EXPECT_EQ(db.GetLoginUserCookie(Account("shop", true, older)), "");
    db.UpdateLastLoginUser(Account("shop", true, older));
    db.UpdateLoginUserCookie(Account("shop", true, older));
    db.UpdateUserLoginStatus("shop", 2);
    db.updateVersion("9.9");
    // Unlike the account calls above it throws, because false would read as "no such account".
    EXPECT_THROW(db.LoginUserExist("shop"), SqlException);

    // In the user database, reading the UnOrderMap list and both calls for the comment setting
    // absorb the failure. The other calls up to the message store throw, including insert and
    // delete on that same list.
    EXPECT_TRUE(db.SelectUnOrderTable().empty());
    EXPECT_EQ(db.GetAskCommentConfig(), -1);
    db.UpdateAskCommentConfig(3);
    EXPECT_THROW(db.GetUserSettings(), SqlException);
    EXPECT_THROW(db.PrepareUserSettings(), SqlException);
    EXPECT_THROW(db.GetFileMapping(), SqlException);
    EXPECT_THROW(db.FileExists("r"), SqlException);
    EXPECT_THROW(db.GetMappingFile("r"), SqlException);
    EXPECT_THROW(db.UpdateFileMapping("r", "l"), SqlException);
    EXPECT_THROW(db.GetLastVerifyTime("u", "c"), SqlException);
    EXPECT_THROW(db.SetLastVerifyTime("u", "c", newer), SqlException);
    EXPECT_THROW(db.InsertUnOrderTableLine("j"), SqlException);
    EXPECT_THROW(db.DeleteUnOrderTableLine("j"), SqlException);

    // The message store throws nowhere here: its writes have no effect and its reads answer 0,
    // empty or false.
    MultiTerminalSyncDatabase store;
    MultiTerminalSyncDatabase::StoredMessage message;
    message.id = "m1";
    message.thatPerson = "b@im";
    message.time = newer;
    store.SaveMessage(message);
    store.SetSeqId("5", "m1");
    store.DeleteMessages();
    store.Delete15DaysMultiTerminalSyncData("b@im");
    EXPECT_EQ(store.GetMessageCount(), wxLongLong(0));
    EXPECT_EQ(store.GetLastSeqId("b@im"), "");
    EXPECT_FALSE(store.IsSeqIdExist("5", "b@im"));
    EXPECT_FALSE(store.IsMsgIdExist("m1", "b@im"));
    // False here means that an unreadable database is not mistaken for a first login.
    EXPECT_FALSE(store.IsMultiTerminalSyncFirstLogin());
    EXPECT_TRUE(store.GetThatPersonGroup().empty());
    EXPECT_EQ(store.GetMaxSeqLessPreseq("b@im", "9"), "");

    EXPECT_EQ(ReadBytes(GlobalPath()), globalBefore);
    EXPECT_EQ(ReadBytes(UserPath()), userBefore);
}

TEST_F(DatabaseManagerTest, GarbageFileIsNeverOverwritten)
{
    // Unlike the files in the test above, this one is no database under whatever key, and it must
    // still be left byte for byte as it was.
    const std::string garbage(8192, '\x5a');
    TestFolders::WriteFile(GlobalPath(), garbage);
    db.OpenGlobalDatabase();
    db.UpdateLastLoginUser(Account("shop", true, older));
    EXPECT_TRUE(db.GetRecentLoginUser().empty());
    EXPECT_EQ(ReadBytes(GlobalPath()), garbage);
}
