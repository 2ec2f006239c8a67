/*
 * Gives each thread its own pair of SQLCipher connections: one to the global database of accounts
 * and version, one to the current user's database. A connection opens on first need, under a
 * process-wide lock, and its tables are created or extended then. Writes given to WriteUser go to
 * the shared writer, or to the thread's own connection while a transaction is open on it. The
 * registry owns the instances and the user name. Initialize comes first, SetUserName before user
 * data is touched, and Finalize last. Some methods log an SqlException and return a fallback;
 * others let it through.
 */
#include "DatabaseManager.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <sqlcipher/sqlite3.h>

#include "AppFolders.h"
#include "EncryptedLogger.h"
#include "Encryptor.h"
#include "SqlException.h"
#include "SqlKeyCache.h"
#include "UserDatabaseWriter.h"

namespace
{
const EncryptedLogger& DatabaseManagerLog()
{
    static const EncryptedLogger log("DatabaseManager");
    return log;
}

// Only the operation and SQLite's code: messages may name tables and values of the user.
void LogFailure(const char* operation, const SqlException& error)
{
    DatabaseManagerLog().Warn(wxString::Format("%s failed, code=%d", operation, error.GetErrorCode()));
}

// Catches SqlException and nothing else; any other exception still reaches the caller. The
// action's result must convert to the fallback's type.
template <class Result, class Action>
Result DatabaseManagerAnswerOrFallback(const char* operation, Result fallback, Action action)
{
    try
    {
        return action();
    }
    catch (const SqlException& error)
    {
        LogFailure(operation, error);
        return fallback;
    }
}

template <class Action>
void RunOrLog(const char* operation, Action action)
{
    try
    {
        action();
    }
    catch (const SqlException& error)
    {
        LogFailure(operation, error);
    }
}

// Swallows every SqlException without a log line, a busy file included, so use it just for
// statements the database can do without.
void IgnoreFailure(SqlDatabase& db, const char* sql)
{
    try
    {
        db.ExecuteUpdate(sql);
    }
    catch (const SqlException&)
    {
        // Expected on an existing database: the column or index is already there.
    }
}

// `lock` guards the three data members below it. Where both mutexes are needed, openLock is taken
// first and `lock` inside it, as when OpenUser asks for the path; taking them the other way round
// could deadlock.
struct InstanceRegistry
{
    std::mutex lock;
    // SQLCipher takes a new file's key salt at the connection's first read: a second
    // connection opening the file before the first one has written it would derive another
    // key and find the file unreadable. Opening with the table creation runs one at a time.
    std::mutex openLock;
    // The owning references; each thread itself holds just a weak one.
    std::map<std::thread::id, std::shared_ptr<DatabaseManager>> instances;
    wxString userName;
    std::vector<wxString> keptAside;
};

InstanceRegistry& Registry()
{
    static InstanceRegistry registry;
    return registry;
}

// Weak, so that an instance ended by Finalize is never used through a stale pointer.
thread_local std::weak_ptr<DatabaseManager> threadInstance;

// The user name comes from the server: it must name one folder inside the data folder.
bool IsSafeFolderName(const wxString& name)
{
    // "." and ".." would name the data folder or its parent, a separator would lead into another
    // folder, and a zero character would cut the path short in a C interface. Both slashes are
    // refused on every platform.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == wxString::npos
           && name.find(wxUniChar(0)) == wxString::npos;
}

// Copies the name under the lock and builds the path outside it. Without a usable name it throws
// SQLITE_CANTOPEN, a code that OpenReplacingDamaged does not take for damage.
std::string UserDatabasePath()
{
    wxString userName;
    {
        std::lock_guard<std::mutex> lock(Registry().lock);
        userName = Registry().userName;
    }
    if (!IsSafeFolderName(userName))
        throw SqlException(SQLITE_CANTOPEN, "no usable user name for the user database");
    return AppFolders::UserFolder(userName.utf8_string()) + "/data.db";
}

std::string GlobalDatabasePath()
{
    return AppFolders::MiscFolder() + "/global.db";
}

// Kept, not deleted: it may hold the only copy of the history or the saved accounts, readable
// with its own key. The journal files belong to the damaged file and go with it.
wxString MoveDamagedAside(const std::string& path)
{
    // Waits for an opening in progress and holds off new ones until all three files have been
    // handled, so that no connection pairs a new database with an old journal.
    std::lock_guard<std::mutex> lock(Registry().openLock);
    // With a time stamp T, data.db becomes data.db.damaged-T and data.db-wal becomes
    // data.db.damaged-T-wal, the name under which SQLite looks for the journal of the renamed
    // file.
    const std::string aside = path + ".damaged-" + wxDateTime::Now().Format("%Y%m%d-%H%M%S").utf8_string();
    for (const char* suffix : {"", "-wal", "-shm"})
    {
        // The overload with an error code does not throw, so a missing -wal or -shm file, normal
        // after a clean close, does not stop the loop.
        std::error_code ignored;
        std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
    const wxString keptAs = wxString::FromUTF8(aside);
    DatabaseManagerLog().Error("A damaged database was moved aside; it is kept as " + keptAs +
                               " and a new one is used.");
    std::lock_guard<std::mutex> registryLock(Registry().lock);
    Registry().keptAside.push_back(keptAs);
    return keptAs;
}

// Finished before the caller writes, so that no read stays open across the write.
int QueryCount(SqlDatabase& db, const char* sql)
{
    SqlResultSet rows = db.ExecuteQuery(sql);
    return rows.NextRow() ? rows.GetInt(0) : 0;
}

// An empty secret stays empty instead of becoming ciphertext, which lets the readers tell "nothing
// stored" from a value to decrypt.
wxString EncryptedOrEmpty(bool keep, const wxString& secret)
{
    return keep && !secret.empty() ? Encryptor::EncryptText(secret) : wxString();
}
}

// The pointer belongs to the calling thread and stays valid until that thread calls
// CloseUserDatabase or any thread calls Finalize; fetch it anew after either. The next call then
// creates a fresh instance with both databases closed.
DatabaseManager* DatabaseManager::Instance()
{
    if (auto existing = threadInstance.lock())
        return existing.get();
    std::shared_ptr<DatabaseManager> created(new DatabaseManager());
    {
        std::lock_guard<std::mutex> lock(Registry().lock);
        // This entry keeps the instance alive; with the weak pointer alone it would be destroyed
        // on return.
        Registry().instances[std::this_thread::get_id()] = created;
    }
    threadInstance = created;
    return created.get();
}

void DatabaseManager::Initialize(const wxString& /*dataFolder*/, const wxString& tempFolder)
{
    sqlite3_initialize();
    // Frees the path of an earlier call; on the first call it is null and nothing happens. The new
    // value must come from sqlite3_mprintf, because SQLite's own allocator has to free it. Set it
    // before any connection opens.
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = sqlite3_mprintf("%s", tempFolder.utf8_string().c_str());
    UserDatabaseWriter::Instance().BeginSession();
}

// The order matters: the writer stops while SQLite still works, then the connections close, and
// sqlite3_shutdown comes last because it requires that none is open. The instances of all threads
// are destroyed here, so no other thread may still be using its own.
void DatabaseManager::Finalize()
{
    UserDatabaseWriter::Instance().Stop();
    // Swapped out under the lock and destroyed after it, so that closing connections does not hold
    // up other users of the registry.
    std::map<std::thread::id, std::shared_ptr<DatabaseManager>> ended;
    {
        std::lock_guard<std::mutex> lock(Registry().lock);
        ended.swap(Registry().instances);
    }
    ended.clear();
    threadInstance.reset();
    sqlite3_shutdown();
}

// Changes the path for later openings only. A connection already open stays on the previous user's
// file until CloseUserDatabase is called on its thread.
void DatabaseManager::SetUserName(const wxString& userName)
{
    // Naming the user database begins a session of writes to it.
    UserDatabaseWriter::Instance().BeginSession();
    {
        // Checked in a block of its own so that the lock is free again while the writer stops.
        std::lock_guard<std::mutex> lock(Registry().lock);
        if (Registry().userName == userName)
            return;
    }
    // What is queued belongs to the previous user's database.
    UserDatabaseWriter::Instance().Stop();
    // The name changes only after Stop has returned, so a path worked out before then still leads
    // to the previous user's file.
    std::lock_guard<std::mutex> lock(Registry().lock);
    Registry().userName = userName;
}

// Swapping empties the list, so each path is handed out once.
std::vector<wxString> DatabaseManager::TakeFilesKeptAside()
{
    std::lock_guard<std::mutex> lock(Registry().lock);
    std::vector<wxString> taken;
    taken.swap(Registry().keptAside);
    return taken;
}

// Ends the calling thread's whole instance, its global connection included; other threads keep
// theirs. Pointers this thread got from Instance are dangling afterwards.
void DatabaseManager::CloseUserDatabase()
{
    // Queued writes land before the database closes.
    UserDatabaseWriter::Instance().Stop();
    // Declared outside the locked block, so the last reference is dropped at the end of the
    // function and not while the registry is locked.
    std::shared_ptr<DatabaseManager> ended;
    {
        std::lock_guard<std::mutex> lock(Registry().lock);
        const auto found = Registry().instances.find(std::this_thread::get_id());
        if (found != Registry().instances.end())
        {
            ended = found->second;
            Registry().instances.erase(found);
        }
    }
    threadInstance.reset();
    // Both connections close here, outside the lock.
}

DatabaseManager::~DatabaseManager() = default;

void DatabaseManager::OpenGlobalDatabase()
{
    RunOrLog("OpenGlobalDatabase", [this] { OpenGlobal(); });
}

void DatabaseManager::OpenUserDatabase()
{
    RunOrLog("OpenUserDatabase", [this] { OpenUser(); });
}

void DatabaseManager::DeriveGlobalKeyAhead()
{
    SqlKeyCache::Instance().DeriveAhead(Encryptor::GetEncryptionKey(), GlobalDatabasePath());
}

wxString DatabaseManager::OpenGlobalDatabaseReplacingDamaged()
{
    return OpenReplacingDamaged("OpenGlobalDatabase", globalDb_, [this] { OpenGlobal(); }, GlobalDatabasePath);
}

wxString DatabaseManager::OpenUserDatabaseReplacingDamaged()
{
    return OpenReplacingDamaged("OpenUserDatabase", userDb_, [this] { OpenUser(); }, UserDatabasePath);
}

// Returns the path of the file moved aside, or an empty string. Empty covers both a good opening
// and a failure that is not damage, so a caller that must tell them apart needs another check.
wxString DatabaseManager::OpenReplacingDamaged(const char* operation, SqlDatabase& db,
                                               const std::function<void()>& open,
                                               const std::function<std::string()>& path)
{
    try
    {
        open();
        // Opening reads only part of the file; this finds damage in pages that creating the tables
        // never touched.
        CheckIntact(db);
        return wxString();
    }
    catch (const SqlException& error)
    {
        LogFailure(operation, error);
        // Closed before the rename, which Windows refuses for a file that is held open, and left
        // closed otherwise so that the next access tries again.
        db.Close();
        // A missing key or a busy file is no damage: the file stays where it is.
        if (error.GetErrorCode() != SQLITE_NOTADB && error.GetErrorCode() != SQLITE_CORRUPT)
            return wxString();
    }
    wxString aside;
    // path() is called inside the guard because UserDatabasePath can throw; `aside` then stays
    // empty.
    RunOrLog(operation, [&aside, &path] { aside = MoveDamagedAside(path()); });
    // A second failure is just logged, and `aside` is still returned so that the user can learn
    // where the old data went.
    RunOrLog(operation, open);
    return aside;
}

void DatabaseManager::CheckIntact(SqlDatabase& db)
{
    // quick_check yields the single row "ok" for a sound file and a description of each problem
    // otherwise, so the first row decides. Throwing SQLITE_CORRUPT leads a failed check down the
    // same path as an unreadable file.
    SqlResultSet rows = db.ExecuteQuery("PRAGMA quick_check");
    if (!rows.NextRow() || rows.GetString(0) != "ok")
        throw SqlException(SQLITE_CORRUPT, "the database fails its quick check");
}

// Opens on first use and throws when that fails; the connection is then closed again, so each
// later call makes a new attempt.
void DatabaseManager::CheckUserDatabase()
{
    if (!userDb_.IsOpen())
        OpenUser();
}

void DatabaseManager::BeginUserDatabase()
{
    CheckUserDatabase();
    // DEFERRED takes no lock until the first read or write, so a busy file shows up there and not
    // here. Until the commit or rollback, WriteUser keeps this thread's writes on this connection.
    userDb_.ExecuteUpdate("BEGIN DEFERRED TRANSACTION");
}

void DatabaseManager::CommitUserDatabase()
{
    // When this fails because the database is busy, SQLite leaves the transaction open, and the
    // caller has to retry or roll back.
    userDb_.ExecuteUpdate("COMMIT TRANSACTION");
}

void DatabaseManager::RollbackUserDatabase()
{
    userDb_.ExecuteUpdate("ROLLBACK TRANSACTION");
}

// The write must use the database passed to it and not userDb_, since it may run on the writer's
// connection. Its callers here capture their arguments by reference, which requires that Run does
// not return before the write has finished.
void DatabaseManager::WriteUser(const UserDatabaseWriter::Write& write)
{
    // A transaction the caller opened on its own connection keeps its writes: they land or go
    // with it. Every other write queues behind the ones before it on the writer.
    if (userDb_.IsInTransaction())
        write(userDb_);
    else
        UserDatabaseWriter::Instance().Run(write);
}

void DatabaseManager::CheckGlobalDatabase()
{
    if (!globalDb_.IsOpen())
        OpenGlobal();
}

void DatabaseManager::OpenGlobal()
{
    std::lock_guard<std::mutex> lock(Registry().openLock);
    globalDb_.Open(GlobalDatabasePath(), Encryptor::GetEncryptionKey());
    try
    {
        CreateGlobalTables();
    }
    catch (const SqlException&)
    {
        // A connection without its tables must not stay open: IsOpen would be true and later calls
        // would skip the creation.
        globalDb_.Close();
        throw;
    }
}

void DatabaseManager::OpenUser()
{
    std::lock_guard<std::mutex> lock(Registry().openLock);
    // The path is worked out with openLock held and takes the registry lock inside it, which fixes
    // the order of the two.
    userDb_.Open(UserDatabasePath(), Encryptor::GetEncryptionKey());
    try
    {
        CreateUserTables();
    }
    catch (const SqlException&)
    {
        userDb_.Close();
        throw;
    }
}

void DatabaseManager::CreateGlobalTables()
{
    // SQLite reads the file here, so a wrong key or a damaged header surfaces as an exception that
    // OpenGlobal passes on; the statements below are guarded.
    globalDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS User (id integer PRIMARY KEY AutoIncrement,name varchar,password varchar,rememberMe boolean,autoLogin boolean,lastLoginTime datetime)");
    try
    {
        globalDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS CommonInfo (version varchar)");
        // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a later column needs
        // its own ALTER TABLE. Adding it to the CREATE statement alone would leave older files
        // without it.
        globalDb_.ExecuteUpdate("ALTER TABLE User ADD COLUMN loginStatus integer DEFAULT 1");
    }
    catch (const SqlException&)
    {
        // The column exists already on every database but a new one.
    }
    IgnoreFailure(globalDb_, "ALTER TABLE User ADD COLUMN cookie varchar");
}

void DatabaseManager::CreateUserTables()
{
    // A commit then survives a crash of the process without waiting for the disk; a power cut
    // may lose the last commits, never the file. The mode stays with the file; a connection
    // that cannot switch now (another one is busy) still works in the file's current mode.
    IgnoreFailure(userDb_, "PRAGMA journal_mode=WAL");
    userDb_.ExecuteUpdate("PRAGMA synchronous=NORMAL");
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS Setting (name varchar UNIQUE NOT NULL,value)");
    // `from` and `to` are SQL keywords; SQLite accepts them as column names when quoted.
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS Message (id varchar,'from' varchar,'to' varchar,thatPerson varchar,content varchar,seqId integer,time datetime NOT NULL)");
    // Fails on each opening after the first, having no IF NOT EXISTS. Keep the spelling of the
    // name: a corrected one would add a second index to existing files.
    IgnoreFailure(userDb_, "CREATE INDEX idx_thatPersion ON Message(thatPerson)");
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS FileMapping (id integer PRIMARY KEY AutoIncrement,remote varchar UNIQUE NOT NULL,local varchar)");
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS UserConfig (id integer PRIMARY KEY AutoIncrement,username varchar NOT NULL,configname varchar NOT NULL,configvalue)");
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS UnOrderMap (userJid varchar UNIQUE NOT NULL)");
    // INSERT OR REPLACE in SetLastVerifyTime depends on this index: without it, each call would
    // add a row instead of replacing the one for that user and setting.
    userDb_.ExecuteUpdate("CREATE UNIQUE INDEX IF NOT EXISTS UserConfig_idx ON UserConfig(username DESC, configname DESC);");
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS AskCommentConfig (commentIndex integer)");
    userDb_.ExecuteUpdate("CREATE TABLE IF NOT EXISTS FirstLogin (firstlogin varchar)");
    // The reads of the message store and the conversation pages: newest messages of a contact,
    // its sequence numbers, a message by id.
    userDb_.ExecuteUpdate("CREATE INDEX IF NOT EXISTS idx_Message_thatPerson_time ON Message(thatPerson, time)");
    userDb_.ExecuteUpdate("CREATE INDEX IF NOT EXISTS idx_Message_thatPerson_seqId ON Message(thatPerson, seqId)");
    userDb_.ExecuteUpdate("CREATE INDEX IF NOT EXISTS idx_Message_id ON Message(id)");
}

std::vector<LoginUserInfo> DatabaseManager::GetRecentLoginUser()
{
    // The login window calls this at start-up: a damaged database must not end the program.
    return DatabaseManagerAnswerOrFallback("GetRecentLoginUser", std::vector<LoginUserInfo>(), [this] {
        // Inside the guarded action, so that a failed opening also ends in the fallback.
        CheckGlobalDatabase();
        // Local to the action: if reading fails halfway, the rows read so far are dropped and the
        // caller gets an empty list.
        std::vector<LoginUserInfo> users;
        SqlResultSet rows = globalDb_.ExecuteQuery("SELECT * FROM User ORDER BY lastLoginTime DESC");
        while (rows.NextRow())
        {
            LoginUserInfo user;
            user.SetUserId(rows.GetInt("id"));
            user.SetUserName(rows.GetString("name"));
            const wxString password = rows.GetString("password");
            if (!password.empty())
                user.SetPassword(Encryptor::DecryptText(password));
            user.SetRememberMe(rows.GetInt("rememberMe") != 0);
            user.SetAutoLogin(rows.GetInt("autoLogin") != 0);
            user.SetLastLoginTime(rows.GetJulianDay("lastLoginTime"));
            // A NULL reads as 0, although the column's default for rows inserted without a value
            // is 1.
            user.SetLoginStatus(rows.IsNull("loginStatus") ? 0 : rows.GetInt("loginStatus"));
            users.push_back(user);
        }
        return users;
    });
}

// The list is sorted newest first, so its front is the last login; with no account or a failed
// read the result is a default LoginUserInfo.
LoginUserInfo DatabaseManager::GetLastLoginUser()
{
    const std::vector<LoginUserInfo> users = GetRecentLoginUser();
    return users.empty() ? LoginUserInfo() : users.front();
}

void DatabaseManager::UpdateLastLoginUser(const LoginUserInfo& user)
{
    RunOrLog("UpdateLastLoginUser", [this, &user] {
        CheckGlobalDatabase();
        // Ids start at 1 in the table, so 0 or less marks an account not yet stored. The new id is
        // not written back to `user`; read the accounts again before updating it, or a second row
        // is inserted.
        const bool isNew = user.GetUserId() <= 0;
        SqlStatement statement = globalDb_.PrepareStatement(
            isNew ? "INSERT INTO User (name, password, rememberMe, autoLogin, lastLoginTime, loginStatus, cookie) VALUES(?, ?, ?, ?, ?, ?, ?)"
                  : "UPDATE User SET name = ?, password = ?, rememberMe = ?, autoLogin = ?, lastLoginTime = ?, loginStatus = ?, cookie = ? WHERE id = ?");
        statement.Bind(1, user.GetUserNameW());
        statement.Bind(2, EncryptedOrEmpty(user.GetRememberMe(), user.GetPassword()));
        statement.Bind(3, user.GetRememberMe() ? 1 : 0);
        statement.Bind(4, user.GetAutoLogin() ? 1 : 0);
        statement.BindJulianDay(5, user.GetLastLoginTime());
        statement.Bind(6, user.GetLoginStatus());
        // Saving with "remember me" off overwrites a stored password and cookie with empty text.
        statement.Bind(7, EncryptedOrEmpty(user.GetRememberMe(), user.GetCookie()));
        // The eighth placeholder exists in the UPDATE text alone.
        if (!isNew)
            statement.Bind(8, user.GetUserId());
        statement.ExecuteUpdate();
    });
}

wxString DatabaseManager::GetLoginUserCookie(const LoginUserInfo& user)
{
    return DatabaseManagerAnswerOrFallback("GetLoginUserCookie", wxString(), [this, &user] {
        CheckGlobalDatabase();
        SqlStatement statement = globalDb_.PrepareStatement("SELECT cookie FROM User where name=? and password=?");
        statement.Bind(1, user.GetUserNameW());
        // The comparison is between ciphertexts, so it finds a row only if EncryptText gives the
        // same output for the same password each time.
        statement.Bind(2, Encryptor::EncryptText(user.GetPassword()));
        SqlResultSet rows = statement.ExecuteQuery();
        // Names are not unique in the table, so several rows may match; the first cookie that is
        // not empty wins.
        while (rows.NextRow())
        {
            const wxString cookie = rows.GetString(0);
            if (!cookie.empty())
                return Encryptor::DecryptText(cookie);
        }
        return wxString();
    });
}

void DatabaseManager::UpdateLoginUserCookie(const LoginUserInfo& user)
{
    RunOrLog("UpdateLoginUserCookie", [this, &user] {
        CheckGlobalDatabase();
        SqlStatement statement = globalDb_.PrepareStatement("UPDATE User SET cookie = ? WHERE name = ? and password = ?");
        statement.Bind(1, Encryptor::EncryptText(user.GetCookie()));
        statement.Bind(2, user.GetUserNameW());
        statement.Bind(3, Encryptor::EncryptText(user.GetPassword()));
        statement.ExecuteUpdate();
    });
}

// Not guarded: a database failure reaches the caller as an SqlException instead of looking like an
// unknown name.
bool DatabaseManager::LoginUserExist(const wxString& name)
{
    CheckGlobalDatabase();
    SqlStatement statement = globalDb_.PrepareStatement("SELECT COUNT(*) FROM User WHERE name = ?");
    statement.Bind(1, name);
    SqlResultSet rows = statement.ExecuteQuery();
    return rows.NextRow() && rows.GetInt(0) != 0;
}

void DatabaseManager::UpdateUserLoginStatus(const wxString& name, int status)
{
    RunOrLog("UpdateUserLoginStatus", [this, &name, status] {
        CheckGlobalDatabase();
        SqlStatement statement = globalDb_.PrepareStatement("UPDATE User SET loginStatus = ? WHERE name = ?");
        statement.Bind(1, status);
        statement.Bind(2, name);
        statement.ExecuteUpdate();
    });
}

wxString DatabaseManager::getVersion()
{
    return DatabaseManagerAnswerOrFallback("getVersion", wxString(), [this] {
        CheckGlobalDatabase();
        SqlResultSet rows = globalDb_.ExecuteQuery("SELECT * FROM CommonInfo");
        return rows.NextRow() ? rows.GetString("version") : wxString();
    });
}

void DatabaseManager::updateVersion(const wxString& version)
{
    RunOrLog("updateVersion", [this, &version] {
        CheckGlobalDatabase();
        // The table is meant to hold one row: the first call inserts it, later calls overwrite it.
        const bool empty = QueryCount(globalDb_, "SELECT count(*) from CommonInfo") <= 0;
        SqlStatement statement = globalDb_.PrepareStatement(
            empty ? "INSERT INTO CommonInfo (version) VALUES(?)" : "UPDATE CommonInfo SET version = ?");
        statement.Bind(1, version);
        statement.ExecuteUpdate();
    });
}

// The rows are read from this thread's connection as the caller steps through them, so finish with
// them before calling CloseUserDatabase. Failures are thrown.
SqlResultSet DatabaseManager::GetUserSettings()
{
    CheckUserDatabase();
    return userDb_.ExecuteQuery("SELECT * FROM Setting");
}

SqlStatement DatabaseManager::PrepareUserSettings()
{
    CheckUserDatabase();
    // Parameter 1 is the name, 2 the value; the unique name makes a second write replace the
    // first. The statement runs on this thread's connection and bypasses the writer.
    return userDb_.PrepareStatement("INSERT OR REPLACE INTO Setting (name, value) VALUES (?, ?)");
}

std::map<wxString, wxString> DatabaseManager::GetFileMapping()
{
    CheckUserDatabase();
    std::map<wxString, wxString> mapping;
    SqlResultSet rows = userDb_.ExecuteQuery("SELECT * FROM FileMapping");
    while (rows.NextRow())
        mapping[rows.GetString("remote")] = rows.GetString("local");
    return mapping;
}

bool DatabaseManager::FileExists(const wxString& remote)
{
    CheckUserDatabase();
    SqlStatement statement = userDb_.PrepareStatement("SELECT COUNT(*) FROM FileMapping WHERE remote = ?");
    statement.Bind(1, remote);
    SqlResultSet rows = statement.ExecuteQuery();
    return rows.NextRow() && rows.GetInt(0) != 0;
}

wxString DatabaseManager::GetMappingFile(const wxString& remote)
{
    CheckUserDatabase();
    SqlStatement statement = userDb_.PrepareStatement("SELECT * FROM FileMapping WHERE remote = ?");
    statement.Bind(1, remote);
    SqlResultSet rows = statement.ExecuteQuery();
    return rows.NextRow() ? rows.GetString("local") : wxString();
}

void DatabaseManager::UpdateFileMapping(const wxString& remote, const wxString& local)
{
    WriteUser([&remote, &local](SqlDatabase& db) {
        // REPLACE deletes the old row for the same remote and inserts a new one, so the row's id
        // changes with each update and must not be stored elsewhere.
        SqlStatement statement = db.CachedStatement("INSERT OR REPLACE INTO FileMapping (remote, local) VALUES (?, ?)");
        statement.Bind(1, remote);
        statement.Bind(2, local);
        statement.ExecuteUpdate();
    });
}

wxDateTime DatabaseManager::GetLastVerifyTime(const wxString& userName, const wxString& configName)
{
    CheckUserDatabase();
    SqlStatement statement = userDb_.PrepareStatement("SELECT * FROM UserConfig where username=? and configname=?");
    statement.Bind(1, userName);
    statement.Bind(2, configName);
    SqlResultSet rows = statement.ExecuteQuery();
    // Without a stored time the result is an invalid wxDateTime; test it with IsValid.
    return rows.NextRow() ? rows.GetJulianDay("configvalue") : wxDateTime();
}

void DatabaseManager::SetLastVerifyTime(const wxString& userName, const wxString& configName, const wxDateTime& time)
{
    WriteUser([&](SqlDatabase& db) {
        SqlStatement statement = db.PrepareStatement("INSERT OR REPLACE INTO UserConfig (username, configname, configvalue) VALUES (?, ?, ?)");
        statement.Bind(1, userName);
        statement.Bind(2, configName);
        statement.BindJulianDay(3, time);
        statement.ExecuteUpdate();
    });
}

void DatabaseManager::InsertUnOrderTableLine(const wxString& userJid)
{
    WriteUser([&userJid](SqlDatabase& db) {
        SqlStatement statement = db.PrepareStatement("INSERT OR REPLACE INTO UnOrderMap (userJid) VALUES (?)");
        statement.Bind(1, userJid);
        statement.ExecuteUpdate();
    });
}

void DatabaseManager::DeleteUnOrderTableLine(const wxString& userJid)
{
    WriteUser([&userJid](SqlDatabase& db) {
        // `==` is SQLite's synonym for `=`. Deleting a user who is not in the table changes
        // nothing and is no error.
        SqlStatement statement = db.PrepareStatement("DELETE FROM UnOrderMap WHERE userJid == ?");
        statement.Bind(1, userJid);
        statement.ExecuteUpdate();
    });
}

std::vector<wxString> DatabaseManager::SelectUnOrderTable()
{
    // Declared outside the guarded action, so rows read before a failure are still returned.
    std::vector<wxString> jids;
    RunOrLog("SelectUnOrderTable", [this, &jids] {
        CheckUserDatabase();
        SqlResultSet rows = userDb_.ExecuteQuery("SELECT * FROM UnOrderMap");
        while (rows.NextRow())
            jids.push_back(rows.GetString("userJid"));
    });
    return jids;
}

void DatabaseManager::UpdateAskCommentConfig(int index)
{
    // Count and write in one step of the writer, so that no other write comes between them.
    RunOrLog("UpdateAskCommentConfig", [this, index] {
        WriteUser([index](SqlDatabase& db) {
            // A count of 0 leads to the insert, any other to an UPDATE without WHERE, which sets
            // every row; this keeps the table at one row.
            const bool empty = QueryCount(db, "SELECT count(*) from AskCommentConfig") <= 0;
            SqlStatement statement = db.PrepareStatement(
                empty ? "INSERT OR REPLACE INTO AskCommentConfig (commentIndex) VALUES (?)" : "UPDATE AskCommentConfig SET commentIndex = ?");
            statement.Bind(1, index);
            statement.ExecuteUpdate();
        });
    });
}

int DatabaseManager::GetAskCommentConfig()
{
    // -1 means that nothing was stored or the read failed, while a stored NULL gives 0. If there
    // were several rows, the last one read would win.
    int index = -1;
    RunOrLog("GetAskCommentConfig", [this, &index] {
        CheckUserDatabase();
        SqlResultSet rows = userDb_.ExecuteQuery("SELECT * FROM AskCommentConfig");
        while (rows.NextRow())
            index = rows.IsNull("commentIndex") ? 0 : rows.GetInt("commentIndex");
    });
    return index;
}
