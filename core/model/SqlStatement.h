#pragma once

#include <memory>
#include <string>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include "SqlResultSet.h"

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement. Every value goes in through a binding (positions from 1); the SQL
// text itself is always a literal of the caller. A statement can be bound and run again.
class SqlStatement
{
public:
    SqlStatement(sqlite3* db, std::shared_ptr<sqlite3_stmt> statement);

    void Bind(int index, const wxString& value);
    // Text already in UTF-8, bound without a copy: it must stay alive until the statement
    // has run and its bindings are cleared.
    void BindUtf8(int index, const std::string& value);
    void Bind(int index, int value);
    void Bind(int index, wxLongLong value);
    void Bind(int index, double value);
    void BindNull(int index);
    // Stores the date-time as a Julian day number; an invalid one as NULL.
    void BindJulianDay(int index, const wxDateTime& value);

    // Runs the statement to its end; answers the number of rows changed.
    int ExecuteUpdate();
    SqlResultSet ExecuteQuery();
    void ClearBindings();

private:
    void Check(int result) const;
    void Reset();

    sqlite3* db_;
    std::shared_ptr<sqlite3_stmt> statement_;
};
