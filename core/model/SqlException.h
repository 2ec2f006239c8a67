#pragma once

#include <stdexcept>
#include <string>

// A failure of the encrypted database layer: SQLite's result code and its text. The text
// never holds bound values, but callers log only the code.
class SqlException : public std::runtime_error
{
public:
    SqlException(int errorCode, const std::string& message)
        : std::runtime_error(message), errorCode_(errorCode)
    {
    }

    int GetErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};
