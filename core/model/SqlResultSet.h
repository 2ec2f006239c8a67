#pragma once

#include <memory>
#include <string>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

struct sqlite3;
struct sqlite3_stmt;

// The rows of one query, read forward. Columns go by position (from 0) or by name.
class SqlResultSet
{
public:
    SqlResultSet(sqlite3* db, std::shared_ptr<sqlite3_stmt> statement);
    // Ends the read, so that a statement kept for reuse holds no snapshot of the database.
    ~SqlResultSet();
    SqlResultSet(SqlResultSet&&) = default;
    SqlResultSet& operator=(SqlResultSet&&) = default;
    SqlResultSet(const SqlResultSet&) = delete;
    SqlResultSet& operator=(const SqlResultSet&) = delete;

    // Steps to the next row; false after the last one.
    bool NextRow();

    bool IsNull(int column) const;
    wxString GetString(int column) const;
    // The same into an existing string: for long result lists, one allocation less per value.
    void ReadString(int column, wxString& into) const;
    // The text as stored, UTF-8, unconverted; empty for NULL.
    void ReadUtf8(int column, std::string& into) const;
    int GetInt(int column) const;
    wxLongLong GetInt64(int column) const;
    double GetDouble(int column) const;
    // A Julian day number as a date-time; invalid for NULL.
    wxDateTime GetJulianDay(int column) const;

    int FindColumn(const char* name) const;
    bool IsNull(const char* name) const { return IsNull(FindColumn(name)); }
    wxString GetString(const char* name) const { return GetString(FindColumn(name)); }
    int GetInt(const char* name) const { return GetInt(FindColumn(name)); }
    wxDateTime GetJulianDay(const char* name) const { return GetJulianDay(FindColumn(name)); }

private:
    sqlite3* db_;
    std::shared_ptr<sqlite3_stmt> statement_;
};
