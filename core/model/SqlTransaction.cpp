#include "SqlTransaction.h"

#include "SqlException.h"

SqlTransaction::SqlTransaction(SqlDatabase& db)
    : db_(db)
{
    db_.ExecuteUpdate("BEGIN DEFERRED TRANSACTION");
}

SqlTransaction::~SqlTransaction()
{
    if (finished_)
        return;
    try
    {
        db_.ExecuteUpdate("ROLLBACK TRANSACTION");
    }
    catch (const SqlException&)
    {
        // SQLite may already have rolled back after the failure that brought us here.
    }
}

void SqlTransaction::Commit()
{
    db_.ExecuteUpdate("COMMIT TRANSACTION");
    finished_ = true;
}
