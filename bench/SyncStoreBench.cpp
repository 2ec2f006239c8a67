// The message sync store against SQLCipher's C API doing the same work on the same schema, in
// turns: inserting messages and reading the newest 300 rows of one peer. The store inserts
// through its writer thread, which commits when its queue runs empty, after its most rows or
// after its longest period; the C API side, with one statement prepared once, commits by the
// same bound (the writer's limits), since a program that promises to lose no more than that on
// a crash must commit as often. Both are handed chunks of 10,000 rows made before the clock
// starts. Both reads copy each row out of SQLite (the store through its own operation), as a
// read that hands rows to its caller must. Prints rows per second of the inserts with their
// ratio and the median time of one newest-300 read (of 1,000, taking the peers in turn) at the
// stored row count.
// Argument: the number of messages (default 1,000,000). Run from the folder that holds
// "keys.cfg" (build/bin).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sqlcipher/sqlite3.h>
#include <wx/init.h>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "DatabaseManager.h"
#include "Encryptor.h"
#include "MultiTerminalSyncDatabase.h"
#include "SqlDatabase.h"
#include "UserDatabaseWriter.h"

namespace
{
const int peerCount = 50;
const int chunkSize = 10000;
const int readRepeats = 1000;
const int newestCount = 300;

const char* const insertMessage = "INSERT INTO Message (id, 'from', 'to', thatPerson, content, seqId, time) VALUES (?, ?, ?, ?, ?, ?, ?)";
const char* const selectNewest = "select id, \"from\", \"to\", content, seqId, time from Message where thatPerson = ? order by time desc limit ?";

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

wxString Peer(int i) { return wxString::Format("%d_buyer@im", i % peerCount); }

MultiTerminalSyncDatabase::StoredMessage NthMessage(int i, const wxDateTime& start)
{
    MultiTerminalSyncDatabase::StoredMessage message;
    message.id = wxString::Format("msg-%d", i);
    message.from = Peer(i);
    message.to = "2_shop@im";
    message.thatPerson = Peer(i);
    message.content = wxString::Format("message number %d from a buyer", i);
    message.seqId = wxString::Format("%d", i);
    message.time = start + wxTimeSpan::Milliseconds(i);
    return message;
}

// Built before the clock starts: both sides are charged for storing rows, not for making them.
std::vector<MultiTerminalSyncDatabase::StoredMessage> Chunk(int first, int messageCount, const wxDateTime& start)
{
    std::vector<MultiTerminalSyncDatabase::StoredMessage> messages;
    for (int i = first; i < std::min(messageCount, first + chunkSize); ++i)
        messages.push_back(NthMessage(i, start));
    return messages;
}

void Check(int result)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
    {
        std::fprintf(stderr, "SQLite error %d\n", result);
        std::exit(1);
    }
}

void BindText(sqlite3_stmt* statement, int index, const wxString& text)
{
    const std::string utf8 = text.utf8_string();
    sqlite3_bind_text(statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The C API on a copy of the store's own schema (tables, indexes, journal settings).
class CApiSide
{
public:
    CApiSide()
    {
        DatabaseManager::SetUserName("schema");
        AppFolders::Ensure(AppFolders::UserFolder("schema"));
        DatabaseManager::Instance()->OpenUserDatabase();
        DatabaseManager::CloseUserDatabase();
        AppFolders::Ensure(AppFolders::UserFolder("raw"));
        const std::string path = AppFolders::UserFolder("raw") + "/data.db";
        std::filesystem::copy_file(AppFolders::UserFolder("schema") + "/data.db", path);
        const wxMemoryBuffer key = Encryptor::GetEncryptionKey();
        Check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
        Check(sqlite3_key(db_, key.GetData(), static_cast<int>(key.GetDataLen())));
        Check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
        Check(sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr));
        Check(sqlite3_prepare_v2(db_, insertMessage, -1, &insert_, nullptr));
        Check(sqlite3_prepare_v2(db_, selectNewest, -1, &query_, nullptr));
    }

    ~CApiSide()
    {
        sqlite3_finalize(insert_);
        sqlite3_finalize(query_);
        sqlite3_close(db_);
    }

    void Insert(const std::vector<MultiTerminalSyncDatabase::StoredMessage>& messages)
    {
        const UserDatabaseWriter::Limits limits = UserDatabaseWriter::Instance().GetLimits();
        Begin();
        for (const auto& message : messages)
        {
            if (rowsSinceCommit_ == limits.rows || std::chrono::steady_clock::now() >= commitBy_)
            {
                Check(sqlite3_exec(db_, "COMMIT TRANSACTION", nullptr, nullptr, nullptr));
                Begin();
            }
            BindText(insert_, 1, message.id);
            BindText(insert_, 2, message.from);
            BindText(insert_, 3, message.to);
            BindText(insert_, 4, message.thatPerson);
            BindText(insert_, 5, message.content);
            sqlite3_bind_int64(insert_, 6, std::atoll(message.seqId.utf8_string().c_str()));
            sqlite3_bind_double(insert_, 7, message.time.GetJDN());
            Check(sqlite3_step(insert_));
            sqlite3_reset(insert_);
            ++rowsSinceCommit_;
        }
        Check(sqlite3_exec(db_, "COMMIT TRANSACTION", nullptr, nullptr, nullptr));
    }

    size_t ReadNewest(const wxString& peer)
    {
        std::vector<MultiTerminalSyncDatabase::ReadMessage> newest;
        newest.reserve(newestCount);
        BindText(query_, 1, peer);
        sqlite3_bind_int(query_, 2, newestCount);
        while (sqlite3_step(query_) == SQLITE_ROW)
        {
            MultiTerminalSyncDatabase::ReadMessage& message = newest.emplace_back();
            message.id = ColumnText(0);
            message.from = ColumnText(1);
            message.to = ColumnText(2);
            message.content = ColumnText(3);
            if (sqlite3_column_type(query_, 4) != SQLITE_NULL)
                message.seqId = std::to_string(sqlite3_column_int64(query_, 4));
            message.time = wxDateTime(sqlite3_column_double(query_, 5));
        }
        sqlite3_reset(query_);
        return newest.size();
    }

private:
    void Begin()
    {
        Check(sqlite3_exec(db_, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr));
        rowsSinceCommit_ = 0;
        commitBy_ = std::chrono::steady_clock::now() + UserDatabaseWriter::Instance().GetLimits().period;
    }

    std::string ColumnText(int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(query_, column))) : std::string();
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
    std::size_t rowsSinceCommit_ = 0;
    std::chrono::steady_clock::time_point commitBy_;
};

// The store: inserts through its writer thread, reads through its own operation.
class StoreSide
{
public:
    StoreSide()
    {
        DatabaseManager::SetUserName("wrapper");
        AppFolders::Ensure(AppFolders::UserFolder("wrapper"));
        store_.GetMessageCount();
    }

    ~StoreSide() { UserDatabaseWriter::Instance().Stop(); }

    void Insert(const std::vector<MultiTerminalSyncDatabase::StoredMessage>& messages)
    {
        for (const auto& message : messages)
            store_.SaveMessage(message);
        UserDatabaseWriter::Instance().Sync();
    }

    size_t ReadNewest(const wxString& peer) { return store_.GetNewestMessages(peer, newestCount).size(); }

private:
    MultiTerminalSyncDatabase store_;
};

struct Times
{
    double store = 0;
    double cApi = 0;
};

struct ReadTimes
{
    std::vector<double> store;
    std::vector<double> cApi;
};
}

int main(int argc, char** argv)
{
    const int messageCount = std::max(peerCount, argc > 1 ? std::atoi(argv[1]) : 1000000);
    wxInitializer wx;
    const std::string root = (std::filesystem::temp_directory_path() / "sync-store-bench").string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    if (Encryptor::GetEncryptionKey().GetDataLen() == 0)
    {
        std::fprintf(stderr, "No usable keys.cfg in the working folder.\n");
        return 1;
    }
    DatabaseManager::Initialize(AppFolders::DataFolder(), root);

    Times insert;
    ReadTimes read;
    {
        // The two sides take turns, chunk by chunk and read by read, so that both meet the same
        // state of the machine (the disk's write-back of what the other wrote, the caches).
        CApiSide cApi;
        StoreSide store;
        const wxDateTime start = wxDateTime::Now();
        for (int chunk = 0; chunk < messageCount; chunk += chunkSize)
        {
            const std::vector<MultiTerminalSyncDatabase::StoredMessage> messages = Chunk(chunk, messageCount, start);
            insert.store += Seconds([&] { store.Insert(messages); });
            insert.cApi += Seconds([&] { cApi.Insert(messages); });
        }
        const size_t expected = static_cast<size_t>(std::min(newestCount, messageCount / peerCount));
        for (int r = 0; r < readRepeats; ++r)
        {
            read.store.push_back(Seconds([&] {
                if (store.ReadNewest(Peer(r)) != expected)
                    std::fprintf(stderr, "the store read a wrong number of rows\n");
            }));
            read.cApi.push_back(Seconds([&] {
                if (cApi.ReadNewest(Peer(r)) != expected)
                    std::fprintf(stderr, "the C API side read a wrong number of rows\n");
            }));
        }
    }
    std::printf("insert %d messages          store %10.0f rows/s   C API %10.0f rows/s   store/C API time %.2f\n",
                messageCount, messageCount / insert.store, messageCount / insert.cApi, insert.store / insert.cApi);
    std::printf("newest %d of a peer at %d rows: store %.3f ms   C API %.3f ms, median of %d reads\n", newestCount,
                messageCount, BenchStatistics::Median(read.store) * 1000, BenchStatistics::Median(read.cApi) * 1000,
                readRepeats);

    DatabaseManager::Finalize();
    std::filesystem::remove_all(root);
    return 0;
}
