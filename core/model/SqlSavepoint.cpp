/*
 * Opens a named savepoint on construction and rolls it back on destruction unless Release has
 * ended it first.
 */
#include "SqlSavepoint.h"

#include "SqlException.h"

SqlSavepoint::SqlSavepoint(SqlDatabase& db)
    : db_(db)
{
    db_.ExecuteUpdate("SAVEPOINT unit");
}

SqlSavepoint::~SqlSavepoint()
{
    if (finished_)
        return;
    try
    {
        db_.ExecuteUpdate("ROLLBACK TO unit");
        // ROLLBACK TO undoes the work but leaves the savepoint itself open.
        db_.ExecuteUpdate("RELEASE unit");
    }
    catch (const SqlException&)
    {
        // SQLite may already have rolled back the enclosing transaction.
    }
}

void SqlSavepoint::Release()
{
    db_.ExecuteUpdate("RELEASE unit");
    finished_ = true;
}
