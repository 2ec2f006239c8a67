// The message sync store against SQLCipher's C API doing the same work on the same schema:
// inserting messages (the store through its writer thread, the C API with one statement
// prepared once, both committing every chunk of 10,000 rows) and reading the newest 300 rows
// of one peer (the store through its own operation). Prints rows per second of the inserts
// with their ratio and the time of one newest-300 read at the stored row count.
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
#include "DatabaseManager.h"
#include "Encryptor.h"
#include "MultiTerminalSyncDatabase.h"
#include "SqlDatabase.h"
#include "UserDatabaseWriter.h"

namespace
{
const int peerCount = 50;
const int chunkSize = 10000;
const int readRepeats = 200;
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

struct Result
{
    double insertSeconds;
    double readSeconds;
};

Result ThroughTheStore(int messageCount)
{
    DatabaseManager::SetUserName("wrapper");
    AppFolders::Ensure(AppFolders::UserFolder("wrapper"));
    MultiTerminalSyncDatabase store;
    store.GetMessageCount();
    const wxDateTime start = wxDateTime::Now();

    Result result;
    result.insertSeconds = Seconds([&] {
        for (int chunk = 0; chunk < messageCount; chunk += chunkSize)
        {
            for (int i = chunk; i < std::min(messageCount, chunk + chunkSize); ++i)
                store.SaveMessage(NthMessage(i, start));
            UserDatabaseWriter::Instance().Sync();
        }
    });
    result.readSeconds = Seconds([&] {
        for (int r = 0; r < readRepeats; ++r)
        {
            const size_t read = store.GetNewestMessages(Peer(r), newestCount).size();
            if (read != static_cast<size_t>(std::min(newestCount, messageCount / peerCount)))
                std::fprintf(stderr, "read %zu rows\n", read);
        }
    });
    UserDatabaseWriter::Instance().Stop();
    return result;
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

// The schema the store's own database has: its tables and indexes, its journal settings.
sqlite3* OpenLikeTheStore(const std::string& path)
{
    DatabaseManager::SetUserName("schema");
    AppFolders::Ensure(AppFolders::UserFolder("schema"));
    DatabaseManager::Instance()->OpenUserDatabase();
    DatabaseManager::CloseUserDatabase();
    std::filesystem::copy_file(AppFolders::UserFolder("schema") + "/data.db", path);
    const wxMemoryBuffer key = Encryptor::GetEncryptionKey();
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    Check(sqlite3_key(db, key.GetData(), static_cast<int>(key.GetDataLen())));
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    Check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr));
    return db;
}

Result ThroughTheCApi(int messageCount)
{
    AppFolders::Ensure(AppFolders::UserFolder("raw"));
    sqlite3* db = OpenLikeTheStore(AppFolders::UserFolder("raw") + "/data.db");
    const wxDateTime start = wxDateTime::Now();

    Result result;
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, insertMessage, -1, &insert, nullptr));
    result.insertSeconds = Seconds([&] {
        for (int chunk = 0; chunk < messageCount; chunk += chunkSize)
        {
            Check(sqlite3_exec(db, "BEGIN IMMEDIATE TRANSACTION", nullptr, nullptr, nullptr));
            for (int i = chunk; i < std::min(messageCount, chunk + chunkSize); ++i)
            {
                const MultiTerminalSyncDatabase::StoredMessage message = NthMessage(i, start);
                BindText(insert, 1, message.id);
                BindText(insert, 2, message.from);
                BindText(insert, 3, message.to);
                BindText(insert, 4, message.thatPerson);
                BindText(insert, 5, message.content);
                sqlite3_bind_int64(insert, 6, i);
                sqlite3_bind_double(insert, 7, message.time.GetJDN());
                Check(sqlite3_step(insert));
                sqlite3_reset(insert);
            }
            Check(sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr));
        }
    });
    sqlite3_finalize(insert);
    sqlite3_stmt* query = nullptr;
    Check(sqlite3_prepare_v2(db, selectNewest, -1, &query, nullptr));
    result.readSeconds = Seconds([&] {
        for (int r = 0; r < readRepeats; ++r)
        {
            BindText(query, 1, Peer(r));
            sqlite3_bind_int(query, 2, newestCount);
            while (sqlite3_step(query) == SQLITE_ROW)
            {
                sqlite3_column_text(query, 0);
                sqlite3_column_text(query, 1);
                sqlite3_column_text(query, 2);
                sqlite3_column_text(query, 3);
                sqlite3_column_int64(query, 4);
                sqlite3_column_double(query, 5);
            }
            sqlite3_reset(query);
        }
    });
    sqlite3_finalize(query);
    sqlite3_close(db);
    return result;
}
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

    const Result store = ThroughTheStore(messageCount);
    const Result raw = ThroughTheCApi(messageCount);
    std::printf("insert %d messages          store %10.0f rows/s   C API %10.0f rows/s   store/C API time %.2f\n",
                messageCount, messageCount / store.insertSeconds, messageCount / raw.insertSeconds,
                store.insertSeconds / raw.insertSeconds);
    std::printf("newest %d of a peer at %d rows: store %.3f ms   C API %.3f ms per read\n", newestCount, messageCount,
                store.readSeconds * 1000 / readRepeats, raw.readSeconds * 1000 / readRepeats);

    DatabaseManager::Finalize();
    std::filesystem::remove_all(root);
    return 0;
}
