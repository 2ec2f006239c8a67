#include "SqlDatabase.h"

#include <sqlcipher/sqlite3.h>

#include "SqlException.h"

SqlDatabase::~SqlDatabase()
{
    Close();
}

void SqlDatabase::Open(const std::string& path, const wxMemoryBuffer& key, int busyTimeoutMs)
{
    Close();
    if (key.GetDataLen() == 0)
        throw SqlException(SQLITE_AUTH, "no database key");
    const int opened = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK)
        ThrowAndClose(opened);
    const int keyed = sqlite3_key(db_, key.GetData(), static_cast<int>(key.GetDataLen()));
    if (keyed != SQLITE_OK)
        ThrowAndClose(keyed);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // The key is only tried on the first read: read now, so that a wrong key or a damaged
    // file fails here and nothing is ever written into it.
    const int readable = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (readable != SQLITE_OK)
        ThrowAndClose(readable);
}

void SqlDatabase::Close()
{
    if (db_ == nullptr)
        return;
    cache_.clear();
    // Result sets still alive keep the connection until they are gone.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlStatement SqlDatabase::PrepareStatement(const char* sql)
{
    if (db_ == nullptr)
        throw SqlException(SQLITE_MISUSE, "database not open");
    sqlite3_stmt* raw = nullptr;
    Check(sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr));
    return SqlStatement(db_, std::shared_ptr<sqlite3_stmt>(raw, sqlite3_finalize));
}

SqlStatement SqlDatabase::CachedStatement(const char* sql)
{
    if (db_ == nullptr)
        throw SqlException(SQLITE_MISUSE, "database not open");
    auto& cached = cache_[sql];
    if (!cached)
    {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
        if (prepared != SQLITE_OK)
        {
            cache_.erase(sql);
            Check(prepared);
        }
        cached.reset(raw, sqlite3_finalize);
    }
    return SqlStatement(db_, cached);
}

bool SqlDatabase::IsInTransaction() const
{
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

int SqlDatabase::ExecuteUpdate(const char* sql)
{
    return PrepareStatement(sql).ExecuteUpdate();
}

SqlResultSet SqlDatabase::ExecuteQuery(const char* sql)
{
    return PrepareStatement(sql).ExecuteQuery();
}

void SqlDatabase::Check(int result) const
{
    if (result != SQLITE_OK)
        throw SqlException(result, sqlite3_errmsg(db_));
}

void SqlDatabase::ThrowAndClose(int result)
{
    const SqlException error(result, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
    Close();
    throw error;
}
