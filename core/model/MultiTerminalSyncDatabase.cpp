#include "MultiTerminalSyncDatabase.h"

#include "Message.h"

#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "PubTools.h"
#include "SqlException.h"
#include "UserDatabaseWriter.h"

namespace
{
const char* const subjectWriting = "writing";

const EncryptedLogger& MultiTerminalSyncDatabaseLog()
{
    static const EncryptedLogger log("MultiTerminalSyncDatabase");
    return log;
}

// Only the operation and SQLite's code: messages may hold a buyer's words.
template <class Result, class Action>
Result MultiTerminalSyncDatabaseAnswerOrFallback(const char* operation, Result fallback, Action action)
{
    try
    {
        return action();
    }
    catch (const SqlException& error)
    {
        MultiTerminalSyncDatabaseLog().Warn(wxString::Format("%s failed, code=%d", operation, error.GetErrorCode()));
        return fallback;
    }
}

// Reads see every write queued before them.
SqlDatabase& UserDatabase()
{
    UserDatabaseWriter::Instance().Sync();
    DatabaseManager* manager = DatabaseManager::Instance();
    manager->CheckUserDatabase();
    return *manager->GetUserDatabase();
}

// max(seqId) as text; a missing maximum or the placeholder -1 count as none.
wxString SequenceText(SqlResultSet& rows)
{
    if (!rows.NextRow() || rows.IsNull(0))
        return wxString();
    const wxLongLong seqId = rows.GetInt64(0);
    return seqId == -1 ? wxString() : seqId.ToString();
}

bool HasRow(SqlStatement& statement)
{
    SqlResultSet rows = statement.ExecuteQuery();
    return rows.NextRow();
}

// A write on the writer's connection; a failure is logged there and swallowed here. Inside a
// transaction the caller opened on its own connection, the write belongs to that transaction.
void QueueWrite(UserDatabaseWriter::Write write, MultiTerminalSyncDatabase::SaveCallback saved = {})
{
    SqlDatabase* own = DatabaseManager::Instance()->GetUserDatabase();
    if (!own->IsInTransaction())
    {
        UserDatabaseWriter::Instance().Enqueue(std::move(write), std::move(saved));
        return;
    }
    const bool written = MultiTerminalSyncDatabaseAnswerOrFallback("Write", false, [&] {
        write(*own);
        return true;
    });
    if (saved)
        saved(written);
}
}

void MultiTerminalSyncDatabase::SaveMessage(const Message& message, SaveCallback saved)
{
    SaveMessage(StoredMessage{message.GetUid(), message.GetFrom(), message.GetTo(), message.GetThatPerson(),
                              message.GetContent(), message.GetSeqId(), message.GetTime(), message.GetSubject()},
                std::move(saved));
}

void MultiTerminalSyncDatabase::SaveMessage(const StoredMessage& message, SaveCallback saved)
{
    if (message.subject == subjectWriting)
    {
        if (saved)
            saved(true);
        return;
    }
    QueueWrite(
        [message](SqlDatabase& db) {
            SqlStatement statement = db.CachedStatement(
                "INSERT INTO Message (id, 'from', 'to', thatPerson, content, seqId, time) VALUES (?, ?, ?, ?, ?, ?, ?)");
            statement.Bind(1, message.id);
            statement.Bind(2, message.from);
            statement.Bind(3, message.to);
            statement.Bind(4, message.thatPerson);
            statement.Bind(5, message.content);
            statement.Bind(6, PubTools::WXStringToWXLongLong(message.seqId));
            statement.BindJulianDay(7, message.time);
            statement.ExecuteUpdate();
        },
        std::move(saved));
}

void MultiTerminalSyncDatabase::SetSeqId(const wxString& seqId, const wxString& id)
{
    QueueWrite([seqId, id](SqlDatabase& db) {
        SqlStatement statement = db.CachedStatement("UPDATE Message SET seqId = ? WHERE id = ? ");
        statement.Bind(1, PubTools::WXStringToWXLongLong(seqId));
        statement.Bind(2, id);
        statement.ExecuteUpdate();
    });
}

std::vector<MultiTerminalSyncDatabase::StoredMessage> MultiTerminalSyncDatabase::GetNewestMessages(
    const wxString& thatPerson, int count)
{
    std::vector<StoredMessage> newest;
    MultiTerminalSyncDatabaseAnswerOrFallback("GetNewestMessages", false, [&] {
        SqlStatement statement = UserDatabase().CachedStatement(
            "select id, \"from\", \"to\", content, seqId, time from Message where thatPerson = ? order by time desc limit ?");
        statement.Bind(1, thatPerson);
        statement.Bind(2, count);
        SqlResultSet rows = statement.ExecuteQuery();
        while (rows.NextRow())
        {
            StoredMessage message;
            message.id = rows.GetString(0);
            message.from = rows.GetString(1);
            message.to = rows.GetString(2);
            message.thatPerson = thatPerson;
            message.content = rows.GetString(3);
            message.seqId = rows.IsNull(4) ? wxString() : rows.GetInt64(4).ToString();
            message.time = rows.GetJulianDay(5);
            newest.push_back(message);
        }
        return true;
    });
    return newest;
}

wxLongLong MultiTerminalSyncDatabase::GetMessageCount()
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetMessageCount", wxLongLong(0), [] {
        SqlResultSet rows = UserDatabase().ExecuteQuery("select count(*) from Message");
        return rows.NextRow() ? rows.GetInt64(0) : wxLongLong(0);
    });
}

wxString MultiTerminalSyncDatabase::GetLastSeqId(const wxString& thatPerson)
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetLastSeqId", wxString(), [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select max(seqId) from Message where thatPerson = ? ");
        statement.Bind(1, thatPerson);
        SqlResultSet rows = statement.ExecuteQuery();
        return SequenceText(rows);
    });
}

bool MultiTerminalSyncDatabase::IsSeqIdExist(const wxString& seqId, const wxString& thatPerson)
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("IsSeqIdExist", false, [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select * from Message where thatPerson = ? and seqId = ? ");
        statement.Bind(1, thatPerson);
        statement.Bind(2, PubTools::WXStringToWXLongLong(seqId));
        return HasRow(statement);
    });
}

bool MultiTerminalSyncDatabase::IsMsgIdExist(const wxString& id, const wxString& thatPerson)
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("IsMsgIdExist", false, [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select * from Message where id = ? and thatPerson = ?");
        statement.Bind(1, id);
        statement.Bind(2, thatPerson);
        return HasRow(statement);
    });
}

bool MultiTerminalSyncDatabase::IsMultiTerminalSyncFirstLogin()
{
    const bool firstLogin = MultiTerminalSyncDatabaseAnswerOrFallback("IsMultiTerminalSyncFirstLogin", false, [] {
        SqlResultSet rows = UserDatabase().ExecuteQuery("select firstlogin from FirstLogin");
        wxString mark;
        while (rows.NextRow())
            mark = rows.GetString(0);
        return mark.empty();
    });
    if (!firstLogin)
        return false;
    QueueWrite([](SqlDatabase& db) {
        SqlStatement statement = db.PrepareStatement("INSERT INTO FirstLogin (firstlogin) VALUES (?)");
        statement.Bind(1, wxString("login"));
        statement.ExecuteUpdate();
    });
    return true;
}

std::vector<wxString> MultiTerminalSyncDatabase::GetThatPersonGroup()
{
    std::vector<wxString> contacts;
    MultiTerminalSyncDatabaseAnswerOrFallback("GetThatPersonGroup", false, [&contacts] {
        SqlResultSet rows = UserDatabase().ExecuteQuery("select thatPerson from Message group by thatPerson;");
        while (rows.NextRow())
            contacts.push_back(rows.GetString(0));
        return true;
    });
    return contacts;
}

void MultiTerminalSyncDatabase::DeleteMessages()
{
    QueueWrite([](SqlDatabase& db) {
        db.ExecuteUpdate(
            "delete from Message where rowid not in (select rowid from Message order by time desc limit 300 offset 0);");
    });
}

void MultiTerminalSyncDatabase::Delete15DaysMultiTerminalSyncData(const wxString& thatPerson)
{
    QueueWrite([thatPerson](SqlDatabase& db) {
        // Stored times are Julian day numbers in UTC, so the cut is taken in UTC as well.
        SqlStatement statement = db.CachedStatement(
            "delete from Message where thatPerson = ? and time < strftime('%J', datetime('now', '-15 day')) "
            "\t\t\t\tand id NOT IN(select id from Message where thatPerson = ? order by time desc limit 1 offset 0); ");
        statement.Bind(1, thatPerson);
        statement.Bind(2, thatPerson);
        statement.ExecuteUpdate();
    });
}

wxString MultiTerminalSyncDatabase::GetMaxSeqLessPreseq(const wxString& thatPerson, const wxString& preSeq)
{
    // The GUI asks from its event handlers, where an exception would end the program.
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetMaxSeqLessPreseq", wxString(), [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select max(seqId) from Message where thatPerson = ? and seqId <= ?");
        statement.Bind(1, thatPerson);
        statement.Bind(2, PubTools::WXStringToWXLongLong(preSeq));
        SqlResultSet rows = statement.ExecuteQuery();
        return SequenceText(rows);
    });
}
