#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <wx/buffer.h>

#include "SqlResultSet.h"
#include "SqlStatement.h"

struct sqlite3;

// One connection to an encrypted SQLite file. Connections of different threads to one file
// wait for each other's locks up to the busy time-out instead of failing at once.
class SqlDatabase
{
public:
    static const int defaultBusyTimeoutMs = 10000;

    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Opens read-write, creating the file when missing, with the key; refuses to open without
    // a key, and fails when the file cannot be read with this key.
    void Open(const std::string& path, const wxMemoryBuffer& key, int busyTimeoutMs = defaultBusyTimeoutMs);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    SqlStatement PrepareStatement(const char* sql);
    // The same statement for the same text, prepared once per connection: the hot reads and
    // writes are not parsed again on every call. A result set of it must be finished before
    // the statement is asked for again.
    SqlStatement CachedStatement(const char* sql);
    bool IsInTransaction() const;
    // Runs a statement without parameters; answers the number of rows changed.
    int ExecuteUpdate(const char* sql);
    SqlResultSet ExecuteQuery(const char* sql);

private:
    // Leaves the connection open on success; answers SQLite's code of the first failure.
    static void KeepPrivate(const std::string& path);
    int TryOpen(const std::string& path, const void* key, size_t keySize, int busyTimeoutMs);
    std::shared_ptr<sqlite3_stmt> Prepare(const char* sql);
    void Check(int result) const;
    void ThrowAndClose(int result);

    struct Cached
    {
        // The key views into this text, which stays where it is while the entry lives.
        std::unique_ptr<const std::string> sql;
        std::shared_ptr<sqlite3_stmt> statement;
    };

    sqlite3* db_ = nullptr;
    // Looked up by a view of the caller's text: a hot write asks once per row, and building a
    // key string each time would cost an allocation and a copy of the whole statement.
    std::unordered_map<std::string_view, Cached> cache_;
};
