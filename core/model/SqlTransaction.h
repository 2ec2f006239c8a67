#pragma once

#include "SqlDatabase.h"

// A deferred transaction that rolls back when it goes out of scope uncommitted.
class SqlTransaction
{
public:
    explicit SqlTransaction(SqlDatabase& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void Commit();

private:
    SqlDatabase& db_;
    bool finished_ = false;
};
