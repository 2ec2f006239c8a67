/*
 * Binds values to a prepared SQLite statement and runs it, either to its end or as a result set.
 * Binding and running both reset the statement first, so a finished or half-read run can be
 * followed by new values. SQLite error codes turn into a SqlException with the connection's
 * message.
 */
#include "SqlStatement.h"

#include <cmath>

#include <sqlcipher/sqlite3.h>

#include "SqlException.h"

SqlStatement::SqlStatement(sqlite3* db, std::shared_ptr<sqlite3_stmt> statement)
    : db_(db), statement_(std::move(statement))
{
}

void SqlStatement::Bind(int index, const wxString& value)
{
    const std::string utf8 = value.utf8_string();
    Reset();
    // The UTF-8 text is local to this call, so SQLITE_TRANSIENT makes SQLite take its own copy.
    Check(sqlite3_bind_text(statement_.get(), index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
}

void SqlStatement::BindUtf8(int index, const std::string& value)
{
    Reset();
    Check(sqlite3_bind_text(statement_.get(), index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
}

void SqlStatement::Bind(int index, int value)
{
    Reset();
    Check(sqlite3_bind_int(statement_.get(), index, value));
}

void SqlStatement::Bind(int index, wxLongLong value)
{
    Reset();
    Check(sqlite3_bind_int64(statement_.get(), index, value.GetValue()));
}

void SqlStatement::Bind(int index, double value)
{
    Reset();
    Check(sqlite3_bind_double(statement_.get(), index, value));
}

void SqlStatement::BindNull(int index)
{
    Reset();
    Check(sqlite3_bind_null(statement_.get(), index));
}

void SqlStatement::BindJulianDay(int index, const wxDateTime& value)
{
    // GetJDN counts days with a fraction: noon UTC on 1 January 2000 gives 2451545.0.
    if (value.IsValid())
        Bind(index, value.GetJDN());
    else
        BindNull(index);
}

int SqlStatement::ExecuteUpdate()
{
    Reset();
    int result;
    while ((result = sqlite3_step(statement_.get())) == SQLITE_ROW)
    {
    }
    if (result != SQLITE_DONE)
    {
        // Built before the reset, while the connection still reports the failed step.
        const SqlException error(result, sqlite3_errmsg(db_));
        sqlite3_reset(statement_.get());
        throw error;
    }
    const int changes = sqlite3_changes(db_);
    sqlite3_reset(statement_.get());
    return changes;
}

SqlResultSet SqlStatement::ExecuteQuery()
{
    Reset();
    // The result set shares this statement, so binding or running it again rewinds a read still in
    // progress.
    return SqlResultSet(db_, statement_);
}

void SqlStatement::ClearBindings()
{
    Reset();
    // Sets the parameters to NULL, which also drops the pointers BindUtf8 left.
    sqlite3_clear_bindings(statement_.get());
}

void SqlStatement::Check(int result) const
{
    if (result != SQLITE_OK)
        throw SqlException(result, sqlite3_errmsg(db_));
}

void SqlStatement::Reset()
{
    // A statement that ran before must be reset before it is bound or run again; its
    // bindings stay.
    sqlite3_reset(statement_.get());
}
