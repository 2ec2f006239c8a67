/*
 * Steps through the rows of a prepared statement and converts their columns to the client's types.
 * The constructor does not step, so NextRow must answer true before a column is read, and values
 * belong to the current row. Columns count from 0, and FindColumn gives the index for a name. The
 * shared statement stays alive as long as the result set and is reset at its end, which makes it
 * ready to run again.
 */
#include "SqlResultSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sqlcipher/sqlite3.h>

#include "SqlException.h"

namespace
{
// Julian day number of the Unix epoch, 1970-01-01 00:00 UTC.
const double epochJulianDay = 2440587.5;
const double millisecondsPerDay = 86400000.0;

bool IsAscii(const char* text, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        // Through unsigned char, because where char is signed a byte such as 0xC3 is negative and
        // would pass as ASCII.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// Widened straight into the target: wxString has no move, so a temporary would cost a second
// allocation and copy.
void AssignAscii(const char* text, int bytes, wxString& into)
{
    // Texts of up to 128 bytes, that length included, are widened on the stack; only longer ones
    // need a temporary on the heap.
    const int shortText = 128;
    if (bytes <= shortText)
    {
        wchar_t wide[shortText];
        std::copy(text, text + bytes, wide);
        into.assign(wide, static_cast<size_t>(bytes));
        return;
    }
    const std::wstring wide(text, text + bytes);
    into.assign(wide.data(), wide.size());
}
}

SqlResultSet::SqlResultSet(sqlite3* db, std::shared_ptr<sqlite3_stmt> statement)
    : db_(db), statement_(std::move(statement))
{
}

SqlResultSet::~SqlResultSet()
{
    // Ends the read and its hold on the database; a cached statement outlives this object, so
    // finalizing cannot be relied on for that.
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
    // The message is copied into the exception before the reset, since later SQLite calls on the
    // connection may replace it.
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
    wxString text;
    ReadString(column, text);
    return text;
}

void SqlResultSet::ReadString(int column, wxString& into) const
{
    // The text is asked for before its size: this call may convert the value to UTF-8, and the
    // byte count must be that of the converted form. NULL gives a null pointer and ends as an
    // empty string, so only IsNull tells it from an empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    if (text == nullptr)
    {
        into.clear();
        return;
    }
    const int bytes = sqlite3_column_bytes(statement_.get(), column);
    // Ids, JIDs and numbers are ASCII: widening them directly skips the UTF-8 decoder, which
    // costs more than the read itself on long result lists.
    if (IsAscii(text, bytes))
        AssignAscii(text, bytes, into);
    else
        into = wxString::FromUTF8(text, bytes);
}

// Hands over SQLite's UTF-8 bytes undecoded and reuses the target's storage where it is large
// enough.
void SqlResultSet::ReadUtf8(int column, std::string& into) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    if (text == nullptr)
        into.clear();
    else
        into.assign(text, static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

int SqlResultSet::GetInt(int column) const
{
    // SQLite answers 0 for NULL and keeps only the low 32 bits of a larger integer; GetInt64 reads
    // those whole.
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
    // Checked before the value is read, since NULL would read as 0.0, a date far in the past; the
    // answer is an invalid wxDateTime instead. As an example of the conversion, 2440588.0 lies 0.5
    // days after the epoch, which gives 43200000 ms, noon UTC on 1970-01-01.
    if (IsNull(column))
        return wxDateTime();
    // Rounded to the millisecond: a Julian day number as a double carries only about 40 us.
    const double milliseconds = (GetDouble(column) - epochJulianDay) * millisecondsPerDay;
    return wxDateTime(wxLongLong(static_cast<wxLongLong_t>(std::llround(milliseconds))));
}

int SqlResultSet::FindColumn(const char* name) const
{
    const int count = sqlite3_column_count(statement_.get());
    // Compares names exactly, letter case included, and the first of several equal names wins. It
    // is a linear search, so a loop over many rows does better to look the index up once.
    for (int column = 0; column < count; ++column)
        if (std::strcmp(sqlite3_column_name(statement_.get(), column), name) == 0)
            return column;
    throw SqlException(SQLITE_RANGE, std::string("no such column: ") + name);
}
