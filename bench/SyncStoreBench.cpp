// Inserts 100,000 messages into the message sync store and reads the newest 300 of one
// peer, then does the same work straight through the SQLCipher C API, and prints rows per
// second of both with their ratio. Run from the folder that holds "keys.cfg" (build/bin).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sqlcipher/sqlite3.h>
#include <wx/init.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "Encryptor.h"
#include "MultiTerminalSyncDatabase.h"
#include "SqlTransaction.h"

namespace
{
const int messageCount = 100000;
const int peerCount = 50;
const int readRepeats = 200;
const int newestCount = 300;

const char* const createMessage = "CREATE TABLE IF NOT EXISTS Message (id varchar,'from' varchar,'to' varchar,thatPerson varchar,content varchar,seqId integer,time datetime NOT NULL)";
const char* const createIndex = "CREATE INDEX idx_thatPersion ON Message(thatPerson)";
const char* const insertMessage = "INSERT INTO Message (id, 'from', 'to', thatPerson, content, seqId, time) VALUES (?, ?, ?, ?, ?, ?, ?)";
const char* const selectNewest = "SELECT id, content, seqId, time FROM Message WHERE thatPerson = ? ORDER BY time DESC LIMIT 300";

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

wxString Peer(int i) { return wxString::Format("%d_buyer@im", i % peerCount); }

struct Result
{
    double insertSeconds;
    double readSeconds;
};

Result ThroughTheStore()
{
    DatabaseManager::SetUserName("wrapper");
    AppFolders::Ensure(AppFolders::UserFolder("wrapper"));
    DatabaseManager& manager = *DatabaseManager::Instance();
    manager.OpenUserDatabase();
    SqlDatabase& db = *manager.GetUserDatabase();
    MultiTerminalSyncDatabase store;
    const wxDateTime start = wxDateTime::Now();

    Result result;
    result.insertSeconds = Seconds([&] {
        SqlTransaction transaction(db);
        for (int i = 0; i < messageCount; ++i)
        {
            MultiTerminalSyncDatabase::StoredMessage message;
            message.id = wxString::Format("msg-%d", i);
            message.from = Peer(i);
            message.to = "2_shop@im";
            message.thatPerson = Peer(i);
            message.content = wxString::Format("message number %d from a buyer", i);
            message.seqId = wxString::Format("%d", i);
            message.time = start + wxTimeSpan::Milliseconds(i);
            store.SaveMessage(message);
        }
        transaction.Commit();
    });
    result.readSeconds = Seconds([&] {
        for (int r = 0; r < readRepeats; ++r)
        {
            SqlStatement query = db.PrepareStatement(selectNewest);
            query.Bind(1, Peer(r));
            SqlResultSet rows = query.ExecuteQuery();
            int read = 0;
            while (rows.NextRow())
            {
                rows.GetString(0);
                rows.GetString(1);
                rows.GetInt64(2);
                rows.GetJulianDay(3);
                ++read;
            }
            if (read != newestCount)
                std::fprintf(stderr, "read %d rows\n", read);
        }
    });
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

void BindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

Result ThroughTheCApi()
{
    AppFolders::Ensure(AppFolders::UserFolder("raw"));
    const std::string path = AppFolders::UserFolder("raw") + "/data.db";
    const wxMemoryBuffer key = Encryptor::GetEncryptionKey();
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    Check(sqlite3_key(db, key.GetData(), static_cast<int>(key.GetDataLen())));
    Check(sqlite3_exec(db, createMessage, nullptr, nullptr, nullptr));
    Check(sqlite3_exec(db, createIndex, nullptr, nullptr, nullptr));
    const wxDateTime start = wxDateTime::Now();

    Result result;
    result.insertSeconds = Seconds([&] {
        Check(sqlite3_exec(db, "BEGIN DEFERRED TRANSACTION", nullptr, nullptr, nullptr));
        for (int i = 0; i < messageCount; ++i)
        {
            // Prepared per message, as the store does.
            sqlite3_stmt* insert = nullptr;
            Check(sqlite3_prepare_v2(db, insertMessage, -1, &insert, nullptr));
            const std::string peer = Peer(i).utf8_string();
            BindText(insert, 1, wxString::Format("msg-%d", i).utf8_string());
            BindText(insert, 2, peer);
            BindText(insert, 3, "2_shop@im");
            BindText(insert, 4, peer);
            BindText(insert, 5, wxString::Format("message number %d from a buyer", i).utf8_string());
            sqlite3_bind_int64(insert, 6, i);
            sqlite3_bind_double(insert, 7, (start + wxTimeSpan::Milliseconds(i)).GetJDN());
            Check(sqlite3_step(insert));
            sqlite3_finalize(insert);
        }
        Check(sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr));
    });
    result.readSeconds = Seconds([&] {
        for (int r = 0; r < readRepeats; ++r)
        {
            sqlite3_stmt* query = nullptr;
            Check(sqlite3_prepare_v2(db, selectNewest, -1, &query, nullptr));
            BindText(query, 1, Peer(r).utf8_string());
            while (sqlite3_step(query) == SQLITE_ROW)
            {
                sqlite3_column_text(query, 0);
                sqlite3_column_text(query, 1);
                sqlite3_column_int64(query, 2);
                sqlite3_column_double(query, 3);
            }
            sqlite3_finalize(query);
        }
    });
    sqlite3_close(db);
    return result;
}

void Print(const char* work, double rows, double storeSeconds, double rawSeconds)
{
    std::printf("%-28s store %12.0f rows/s   C API %12.0f rows/s   store/C API %.2f\n", work, rows / storeSeconds,
                rows / rawSeconds, rawSeconds / storeSeconds);
}
}

int main()
{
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

    const Result store = ThroughTheStore();
    const Result raw = ThroughTheCApi();
    Print("insert 100,000 messages", messageCount, store.insertSeconds, raw.insertSeconds);
    Print("read newest 300 of a peer", static_cast<double>(readRepeats) * newestCount, store.readSeconds, raw.readSeconds);

    DatabaseManager::Finalize();
    std::filesystem::remove_all(root);
    return 0;
}
