#pragma once

#include "SqlDatabase.h"

// A nested transaction inside whatever transaction is open: its statements land all together
// or not at all, without ending the enclosing transaction. Rolled back when it goes out of
// scope unreleased.
class SqlSavepoint
{
public:
    explicit SqlSavepoint(SqlDatabase& db);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;

    void Release();

private:
    SqlDatabase& db_;
    bool finished_ = false;
};
