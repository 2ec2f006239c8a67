#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "LoginUserInfo.h"
#include "SqlDatabase.h"
#include "UserDatabaseWriter.h"

// The client's two encrypted databases: "global.db" (saved accounts, version) and the
// logged-in user's "data.db" (settings, message store, file mapping, user configuration,
// conversation list, rating-invitation index, first-login mark).
//
// One instance per thread, each with its own two connections opened on first use; SQLite's
// file locks arbitrate between threads. Operations that answer a fallback on a database
// error say so; the others throw SqlException.
class DatabaseManager
{
public:
    // The calling thread's instance, created on first use.
    static DatabaseManager* Instance();
    // Once at start-up, before any database is opened. The databases live in the folders
    // AppFolders gives every program; the data folder is taken for the callers' sake only.
    static void Initialize(const wxString& dataFolder, const wxString& tempFolder);
    // Begins deriving the global database's key on a thread of its own, first thing at
    // start-up: some 30 ms that the start otherwise waits for when the database opens.
    static void DeriveGlobalKeyAhead();
    // Once at exit, when no other thread uses a database any more.
    static void Finalize();
    // The user whose folder holds "data.db"; set at login before the user database opens.
    static void SetUserName(const wxString& userName);
    // Ends the calling thread's instance (both connections); other threads keep theirs.
    static void CloseUserDatabase();
    // Where damaged files were moved since the last call. A file is moved before the user's log
    // opens (at start-up, at login): the login names them again in that log.
    static std::vector<wxString> TakeFilesKeptAside();

    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    // Both swallow errors; later operations try to open again.
    void OpenGlobalDatabase();
    void OpenUserDatabase();
    // At start-up and at login: opens the database; a file that cannot be read with the key or
    // fails SQLite's quick check is moved aside (kept as "global.db.damaged-<time>" or
    // "data.db.damaged-<time>", with its journal files) and a new one is created, so that the
    // merchant can log in and work. Answer the path the damaged file was moved to, empty when
    // nothing was moved.
    wxString OpenGlobalDatabaseReplacingDamaged();
    wxString OpenUserDatabaseReplacingDamaged();
    void CheckUserDatabase();
    SqlDatabase* GetUserDatabase() { return &userDb_; }
    // A deferred transaction on the user database, opening it first when it is closed.
    void BeginUserDatabase();
    void CommitUserDatabase();
    void RollbackUserDatabase();

    // Saved accounts, most recent login first; empty on a database error.
    std::vector<LoginUserInfo> GetRecentLoginUser();
    // The most recent account, or a new record when there is none or on an error.
    LoginUserInfo GetLastLoginUser();
    void UpdateLastLoginUser(const LoginUserInfo& user);
    wxString GetLoginUserCookie(const LoginUserInfo& user);
    void UpdateLoginUserCookie(const LoginUserInfo& user);
    bool LoginUserExist(const wxString& name);
    void UpdateUserLoginStatus(const wxString& name, int status);

    wxString getVersion();
    void updateVersion(const wxString& version);

    SqlResultSet GetUserSettings();
    SqlStatement PrepareUserSettings();
    std::map<wxString, wxString> GetFileMapping();
    bool FileExists(const wxString& remote);
    wxString GetMappingFile(const wxString& remote);
    void UpdateFileMapping(const wxString& remote, const wxString& local);
    // Invalid when nothing is stored.
    wxDateTime GetLastVerifyTime(const wxString& userName, const wxString& configName);
    void SetLastVerifyTime(const wxString& userName, const wxString& configName, const wxDateTime& time);
    void InsertUnOrderTableLine(const wxString& userJid);
    void DeleteUnOrderTableLine(const wxString& userJid);
    // On an error, the jids read before it.
    std::vector<wxString> SelectUnOrderTable();
    void UpdateAskCommentConfig(int index);
    // -1 when no index is stored.
    int GetAskCommentConfig();

private:
    DatabaseManager() = default;

    void OpenGlobal();
    void OpenUser();
    // Throws SQLITE_CORRUPT when the database fails its quick check.
    static void CheckIntact(SqlDatabase& db);
    // Opens with `open`; a damaged file is moved aside and `open` runs once more.
    static wxString OpenReplacingDamaged(const char* operation, SqlDatabase& db, const std::function<void()>& open,
                                         const std::function<std::string()>& path);
    void CheckGlobalDatabase();
    void WriteUser(const UserDatabaseWriter::Write& write);
    void CreateGlobalTables();
    void CreateUserTables();

    SqlDatabase globalDb_;
    SqlDatabase userDb_;
};
