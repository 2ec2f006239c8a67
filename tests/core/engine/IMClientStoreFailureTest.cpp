/*
 * Checks that sending goes on when the local message store cannot be used. For each kind of damage
 * the fixture makes a working store, closes it and spoils it, and after that the test logs in and
 * sends. Send reports, error statuses and the bytes of the file are then compared with what is
 * expected. The status list is filled by a callback and read by the test, both under the fixture's
 * mutex.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include "ChatEngineFixture.h"
#include "Encryptor.h"
#include "MultiTerminalSyncDatabase.h"
#include "UserDatabaseWriter.h"

namespace
{
using namespace std::chrono_literals;

// The first four values replace the file's contents; FullDisk leaves the file intact and limits
// what the process can write.
enum class Damage
{
    Truncated,
    RandomBytes,
    PlainSqlite,
    WrongKey,
    FullDisk,
};

struct StoreCase
{
    const char* name;
    Damage damage;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StoreCase& c)
{
    return out << c.name;
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the comparison exact. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file is closed on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The merchant's store is broken before the session starts: every message the server
// acknowledges is still reported sent, the broken store is told once, and a damaged file is
// left as it was.
class IMClientStoreFailureTest : public ChatEngineFixture, public ::testing::WithParamInterface<StoreCase>
{
protected:
    void SetUp() override
    {
        ChatEngineFixture::SetUp();
        client->SetStateErrorCallback([this](ErrorStatus status, wxAny) {
            std::lock_guard<std::mutex> lock(mutex);
            statuses.push_back(status);
        });
        path = AppFolders::UserFolder(Node) + "/data.db";
        // A working store first, with the merchant's tables, then closed everywhere.
        MultiTerminalSyncDatabase().GetMessageCount();
        // Closed before the damage, so that no open connection still uses the file while its bytes
        // are replaced.
        DatabaseManager::CloseUserDatabase();
        Break(GetParam().damage);
        // Taken after the damage, because the test demands exactly these bytes at the end. For
        // FullDisk this is the intact store.
        damaged = ReadAll(path);
    }

    void TearDown() override
    {
        ChatEngineFixture::TearDown();
        // The file size limit and the signal disposition belong to the whole process, so they are
        // put back for the tests that follow.
        if (GetParam().damage == Damage::FullDisk)
        {
            setrlimit(RLIMIT_FSIZE, &fileSizeLimit);
            std::signal(SIGXFSZ, SIG_DFL);
        }
    }

    void Break(Damage damage)
    {
        switch (damage)
        {
        // Keeps 5096 bytes, one block of 4096 and 1000 bytes of the next, so the file ends inside
        // a block. A file shorter than that would stay whole, as substr stops at the end.
        case Damage::Truncated: WriteAll(path, ReadAll(path).substr(0, 4096 + 1000)); break;
        case Damage::RandomBytes:
        {
            // The fixed seed gives the same 65536 bytes on every run, since the standard defines
            // the output of mt19937.
            std::mt19937 random(51);
            std::string bytes(64 * 1024, '\0');
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            WriteAll(path, bytes);
            break;
        }
        // An empty key makes MakeDatabase skip sqlite3_key, which leaves the file unencrypted.
        case Damage::PlainSqlite: MakeDatabase(wxMemoryBuffer()); break;
        case Damage::WrongKey:
        {
            wxMemoryBuffer otherKey;
            // The length argument cuts the text: the first 16 of its 22 characters become the key.
            otherKey.AppendData("another key of sixteen", 16);
            MakeDatabase(otherKey);
            break;
        }
        case Damage::FullDisk:
            // No file may grow past a few bytes: what a full disk does to every write.
            getrlimit(RLIMIT_FSIZE, &fileSizeLimit);
            // A write past the limit raises SIGXFSZ, which by default ends the process. With the
            // signal ignored, the write fails with an error that the store can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit full = fileSizeLimit;
            // Just the soft limit drops, to 1024 bytes. The hard limit stays, so TearDown may
            // raise the soft one again without privileges.
            full.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &full);
            break;
        }
    }

    // A database of someone else's at the store's place: without a key, or with another one.
    void MakeDatabase(const wxMemoryBuffer& key)
    {
        // sqlite3_open would otherwise open the existing store instead of creating a new file.
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        if (key.GetDataLen() > 0)
        {
            // The key must be set before the first statement, because SQLCipher needs it as soon
            // as it reads or writes a page.
            ASSERT_EQ(sqlite3_key(db, key.GetData(), static_cast<int>(key.GetDataLen())), SQLITE_OK);
        }
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Other (a); INSERT INTO Other VALUES (1);", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    std::vector<ErrorStatus> Statuses()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses;
    }

    std::string path;
    std::string damaged;
    rlimit fileSizeLimit{};
    std::vector<ErrorStatus> statuses;
};
}

TEST_P(IMClientStoreFailureTest, AcknowledgedSendsAreReportedSentAndTheStoreFailureIsToldOnce)
{
    LogIn();
    std::vector<SendReport> expected;
    for (const char* text : {"one", "two", "three"})
    {
        const Message message = Outgoing(text);
        ASSERT_TRUE(client->SendMessageW(message));
        expected.push_back({true, message.GetUid(), Buyer});
    }

    ASSERT_TRUE(WaitForReports(3));
    // Reports and the store error are waited for separately, as the arrival of one does not show
    // that the other has come.
    ASSERT_TRUE(WaitUntil([this] { return !Statuses().empty(); }));
    // The session goes on: a later message is reported too, and the store is not told again.
    const Message later = Outgoing("later");
    ASSERT_TRUE(client->SendMessageW(later));
    expected.push_back({true, later.GetUid(), Buyer});
    ASSERT_TRUE(WaitForReports(4));
    // Comes before the checks: a database write still queued could otherwise raise a second error
    // or touch the file after they had passed.
    UserDatabaseWriter::Instance().Sync();

    EXPECT_EQ(Reports(), expected);
    EXPECT_EQ(Statuses(), std::vector<ErrorStatus>{ERROR_HISTORY_NOT_KEPT});
    EXPECT_EQ(ReadAll(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, IMClientStoreFailureTest,
                         ::testing::Values(StoreCase{"truncated", Damage::Truncated},
                                           StoreCase{"random bytes", Damage::RandomBytes},
                                           StoreCase{"plain SQLite", Damage::PlainSqlite},
                                           StoreCase{"wrong key", Damage::WrongKey},
                                           StoreCase{"full disk", Damage::FullDisk}));
