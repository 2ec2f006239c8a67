// A merchant's "data.db" that cannot be read at login, or the saved accounts' "global.db" that
// cannot be read at start-up (cut short, overwritten, written with another key), does not stop
// the merchant: the file is kept aside, a new one takes its place, the GUI program is told where
// the old one went, and the login ends connected.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>

#include <sqlcipher/sqlite3.h>

#include "Encryptor.h"
#include "LoginFixture.h"
#include "Message.h"
#include "MultiTerminalSyncDatabase.h"

namespace
{
namespace fs = std::filesystem;

enum class LoginStoreDamage
{
    CutToHalf,
    RandomBytes,
    OtherKey,
    // Opens and answers its first page: only a check of every page finds it.
    LastPageOverwritten,
};

struct LoginStoreDamageCase
{
    const char* name;
    LoginStoreDamage damage;
};

void PrintTo(const LoginStoreDamageCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string DamagedStoreBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteDamagedStoreBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class IMClientStoreAtLoginTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        client->SetStateErrorCallback([this](ErrorStatus status, wxAny value) {
            std::lock_guard<std::mutex> lock(mutex);
            if (status == ERROR_STORE_REPLACED)
                keptAs.push_back(value.As<wxString>().utf8_string());
        });
    }

    // The store of an earlier session of the test platform's first merchant, with a message.
    void StoreOfAnEarlierSession()
    {
        const std::string folder = AppFolders::UserFolder("shop1");
        AppFolders::Ensure(folder);
        path = folder + "/data.db";
        DatabaseManager::SetUserName("shop1");
        MultiTerminalSyncDatabase().SaveMessage(Message::Create(Message::Received, "buyer@im.korvex.test",
                                                                "shop1@im.korvex.test", "earlier", wxDateTime::Now(),
                                                                false));
        ASSERT_EQ(MultiTerminalSyncDatabase().GetMessageCount().GetValue(), 1);
        DatabaseManager::CloseUserDatabase();
    }

    // The saved accounts of an earlier run of the program, with one account.
    void AccountsOfAnEarlierRun()
    {
        path = AppFolders::MiscFolder() + "/global.db";
        LoginUserInfo earlier;
        earlier.SetUserName("earlier");
        earlier.SetLastLoginTime(wxDateTime::Now());
        DatabaseManager::Instance()->UpdateLastLoginUser(earlier);
        ASSERT_EQ(DatabaseManager::Instance()->GetRecentLoginUser().size(), 1u);
        DatabaseManager::CloseUserDatabase();
    }

    void Break(LoginStoreDamage damage)
    {
        switch (damage)
        {
        case LoginStoreDamage::CutToHalf:
        {
            const std::string whole = DamagedStoreBytes(path);
            WriteDamagedStoreBytes(path, whole.substr(0, whole.size() / 2));
            break;
        }
        case LoginStoreDamage::RandomBytes:
        {
            std::mt19937 random(58);
            std::string bytes(4096, '\0');
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            WriteDamagedStoreBytes(path, bytes);
            break;
        }
        case LoginStoreDamage::LastPageOverwritten:
        {
            std::string whole = DamagedStoreBytes(path);
            const std::size_t pageBytes = 4096;
            ASSERT_GE(whole.size(), 2 * pageBytes);
            std::mt19937 random(74);
            for (std::size_t at = whole.size() - pageBytes; at < whole.size(); ++at)
                whole[at] = static_cast<char>(random());
            WriteDamagedStoreBytes(path, whole);
            break;
        }
        case LoginStoreDamage::OtherKey:
        {
            // What a "keys.cfg" of another installation makes of existing data.
            fs::remove(path);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_key(db, "another key of sixteen", 16), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Message (id); INSERT INTO Message VALUES (1);", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            break;
        }
        }
        damaged = DamagedStoreBytes(path);
    }

    // Whether the merchant's log, opened by the login, has a line naming `text`.
    static bool UserLogNames(const std::string& text)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(AppFolders::LogFolder("shop1")))
        {
            std::ifstream file(entry.path());
            for (std::string line; std::getline(file, line);)
            {
                // The layout's prefix ends in " - "; the message after it is encrypted.
                const size_t message = line.find(" - ");
                if (message != std::string::npos &&
                    Encryptor::DecryptLogText(wxString::FromUTF8(line.substr(message + 3))).utf8_string().find(text) !=
                        std::string::npos)
                    return true;
            }
        }
        return false;
    }

    // The login of the test platform's first merchant over a store of an earlier session that
    // is damaged so: the store is kept aside as it was, named in the log, and a new one serves.
    void LoginWithDamagedHistory(LoginStoreDamage damage)
    {
        StartPlatform();
        const TestAccount& account = platform->GetData().accounts[0];
        StoreOfAnEarlierSession();
        Break(damage);

        LoginToTheEnd(account);

        ASSERT_EQ(Statuses().back(), LOGIN_CONNECTED);
        ASSERT_TRUE(WaitUntil([this] { return !KeptAs().empty(); }));
        ASSERT_EQ(KeptAs().size(), 1u);
        const std::string kept = KeptAs()[0];
        EXPECT_EQ(kept.rfind(path + ".damaged-", 0), 0u) << kept;
        EXPECT_EQ(DamagedStoreBytes(kept), damaged) << "kept as it was";
        EXPECT_TRUE(UserLogNames(kept)) << "named in the merchant's log";
        // The new store works: the session keeps what it stores (the login itself stores the
        // recent contacts' last messages).
        MultiTerminalSyncDatabase store;
        const Message later = Message::Create(Message::Received, "buyer@im.korvex.test", "shop1@im.korvex.test", "new",
                                              wxDateTime::Now(), false);
        store.SaveMessage(later);
        EXPECT_TRUE(store.IsMsgIdExist(later.GetUid(), "buyer@im.korvex.test"));
    }

    std::vector<std::string> KeptAs()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return keptAs;
    }

    std::mutex mutex;
    std::vector<std::string> keptAs;
    std::string path;
    std::string damaged;
};

class IMClientDamagedStoreTest : public IMClientStoreAtLoginTest, public ::testing::WithParamInterface<LoginStoreDamageCase>
{
};
}

TEST_P(IMClientDamagedStoreTest, TheDamagedStoreIsKeptAsideAndANewOneServesTheSession)
{
    LoginWithDamagedHistory(GetParam().damage);
}

// A store that opens and answers its first page, damaged further in: only a check of every page
// at login finds it, before the session writes into it.
TEST_F(IMClientStoreAtLoginTest, AStoreDamagedInsideIsFoundAtLoginAndKeptAside)
{
    LoginWithDamagedHistory(LoginStoreDamage::LastPageOverwritten);
}

TEST_F(IMClientStoreAtLoginTest, ASoundStoreStaysWhereItIs)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts[0];
    StoreOfAnEarlierSession();

    LoginToTheEnd(account);

    ASSERT_EQ(Statuses().back(), LOGIN_CONNECTED);
    EXPECT_GE(MultiTerminalSyncDatabase().GetMessageCount().GetValue(), 1);
    EXPECT_TRUE(KeptAs().empty());
    for (const fs::directory_entry& entry : fs::directory_iterator(AppFolders::UserFolder("shop1")))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

// The GUI program opens the saved accounts at its start, before the login window reads them.
TEST_P(IMClientDamagedStoreTest, DamagedSavedAccountsAreKeptAsideAndTheLoginIsSavedInANewFile)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts[0];
    AccountsOfAnEarlierRun();
    Break(GetParam().damage);

    const std::string kept = DatabaseManager::Instance()->OpenGlobalDatabaseReplacingDamaged().utf8_string();
    EXPECT_EQ(kept.rfind(path + ".damaged-", 0), 0u) << kept;
    EXPECT_EQ(DamagedStoreBytes(kept), damaged) << "kept as it was";
    EXPECT_TRUE(DatabaseManager::Instance()->GetRecentLoginUser().empty());

    LoginToTheEnd(account);

    ASSERT_EQ(Statuses().back(), LOGIN_CONNECTED);
    const std::vector<LoginUserInfo> saved = DatabaseManager::Instance()->GetRecentLoginUser();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].GetUserNameW().utf8_string(), account.userName);
    // The start-up has no log of its own: the first login's names the kept file.
    EXPECT_TRUE(UserLogNames(kept)) << "named in the merchant's log";
}

TEST_F(IMClientStoreAtLoginTest, SoundSavedAccountsStayWhereTheyAre)
{
    AccountsOfAnEarlierRun();

    EXPECT_TRUE(DatabaseManager::Instance()->OpenGlobalDatabaseReplacingDamaged().empty());

    EXPECT_EQ(DatabaseManager::Instance()->GetRecentLoginUser().size(), 1u);
    for (const fs::directory_entry& entry : fs::directory_iterator(AppFolders::MiscFolder()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Damages, IMClientDamagedStoreTest,
                         ::testing::Values(LoginStoreDamageCase{"cut to half", LoginStoreDamage::CutToHalf},
                                           LoginStoreDamageCase{"random bytes", LoginStoreDamage::RandomBytes},
                                           LoginStoreDamageCase{"other key", LoginStoreDamage::OtherKey}));
