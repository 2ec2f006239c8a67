#include "SqlDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlcipher/sqlite3.h>

#include "SqlException.h"
#include "SqlKeyCache.h"

SqlDatabase::~SqlDatabase()
{
    Close();
}

void SqlDatabase::Open(const std::string& path, const wxMemoryBuffer& key, int busyTimeoutMs)
{
    Close();
    if (key.GetDataLen() == 0)
        throw SqlException(SQLITE_AUTH, "no database key");
    KeepPrivate(path);
    const std::string salt = SqlKeyCache::ReadSalt(path);
    if (!salt.empty())
    {
        SqlKeyCache& keys = SqlKeyCache::Instance();
        const std::string rawKey = keys.RawKeyFor(key, salt);
        const int opened = TryOpen(path, rawKey.data(), rawKey.size(), busyTimeoutMs);
        if (opened == SQLITE_OK)
            return;
        keys.Forget(key, salt);
        // Only a key that does not fit is worth the passphrase's slow way; a locked or
        // damaged file stays so.
        if (opened != SQLITE_NOTADB)
            ThrowAndClose(opened);
    }
    const int opened = TryOpen(path, key.GetData(), key.GetDataLen(), busyTimeoutMs);
    if (opened != SQLITE_OK)
        ThrowAndClose(opened);
}

void SqlDatabase::KeepPrivate(const std::string& path)
{
    // Messages, passwords and cookies are the owner's alone, whatever the umask, also in a
    // file an earlier version left readable. SQLite gives the "-wal", "-shm" and "-journal"
    // files it makes the main file's mode, so the main file is made before SQLite opens it.
    // SQLite's own names (":memory:", an empty name for a temporary database) are no files.
    if (path.empty() || path[0] == ':')
        return;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    ::close(fd);
    for (const char* companion : {"-wal", "-shm", "-journal"})
        ::chmod((path + companion).c_str(), 0600);
}

int SqlDatabase::TryOpen(const std::string& path, const void* key, size_t keySize, int busyTimeoutMs)
{
    Close();
    int result = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_key(db_, key, static_cast<int>(keySize));
    if (result == SQLITE_OK)
    {
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        // The key is only tried on the first read: read now, so that a wrong key or a damaged
        // file fails here and nothing is ever written into it.
        result = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    return result;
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
    return SqlStatement(db_, Prepare(sql));
}

SqlStatement SqlDatabase::CachedStatement(const char* sql)
{
    const auto found = cache_.find(std::string_view(sql));
    if (found != cache_.end())
        return SqlStatement(db_, found->second.statement);
    std::shared_ptr<sqlite3_stmt> statement = Prepare(sql);
    auto text = std::make_unique<const std::string>(sql);
    const std::string_view key(*text);
    cache_.emplace(key, Cached{std::move(text), statement});
    return SqlStatement(db_, std::move(statement));
}

std::shared_ptr<sqlite3_stmt> SqlDatabase::Prepare(const char* sql)
{
    if (db_ == nullptr)
        throw SqlException(SQLITE_MISUSE, "database not open");
    sqlite3_stmt* raw = nullptr;
    Check(sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr));
    return std::shared_ptr<sqlite3_stmt>(raw, sqlite3_finalize);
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
