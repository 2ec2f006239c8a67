#include "SqlResultSet.h"

#include <cmath>
#include <cstring>

#include <sqlcipher/sqlite3.h>

#include "SqlException.h"

namespace
{
// Julian day number of the Unix epoch, 1970-01-01 00:00 UTC.
const double epochJulianDay = 2440587.5;
const double millisecondsPerDay = 86400000.0;
}

SqlResultSet::SqlResultSet(sqlite3* db, std::shared_ptr<sqlite3_stmt> statement)
    : db_(db), statement_(std::move(statement))
{
}

SqlResultSet::~SqlResultSet()
{
    if (statement_)
        sqlite3_reset(statement_.get());
}

bool SqlResultSet::NextRow()
{
    const int result = sqlite3_step(statement_.get());
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    const SqlException error(result, sqlite3_errmsg(db_));
    sqlite3_reset(statement_.get());
    throw error;
}

bool SqlResultSet::IsNull(int column) const
{
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

wxString SqlResultSet::GetString(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    if (text == nullptr)
        return wxString();
    return wxString::FromUTF8(text, sqlite3_column_bytes(statement_.get(), column));
}

int SqlResultSet::GetInt(int column) const
{
    return sqlite3_column_int(statement_.get(), column);
}

wxLongLong SqlResultSet::GetInt64(int column) const
{
    return sqlite3_column_int64(statement_.get(), column);
}

double SqlResultSet::GetDouble(int column) const
{
    return sqlite3_column_double(statement_.get(), column);
}

wxDateTime SqlResultSet::GetJulianDay(int column) const
{
    if (IsNull(column))
        return wxDateTime();
    // Rounded to the millisecond: a Julian day number as a double carries only about 40 us.
    const double milliseconds = (GetDouble(column) - epochJulianDay) * millisecondsPerDay;
    return wxDateTime(wxLongLong(static_cast<wxLongLong_t>(std::llround(milliseconds))));
}

int SqlResultSet::FindColumn(const char* name) const
{
    const int count = sqlite3_column_count(statement_.get());
    for (int column = 0; column < count; ++column)
        if (std::strcmp(sqlite3_column_name(statement_.get(), column), name) == 0)
            return column;
    throw SqlException(SQLITE_RANGE, std::string("no such column: ") + name);
}
