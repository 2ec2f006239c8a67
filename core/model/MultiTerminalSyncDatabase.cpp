/*
 * Stores messages in the user database's Message table and answers which ids and sequence numbers
 * a conversation already holds. Writes are closures handed to QueueWrite, which queues them for
 * the writer or runs them at once inside the caller's open transaction; a callback then reports
 * the outcome. Methods that return an answer read through UserDatabase, which waits for the queue
 * first. Work that must look and then write as one step, such as storing a message only if it is
 * absent, does both inside a single closure.
 */
#include "MultiTerminalSyncDatabase.h"

#include "Message.h"

#include <algorithm>
#include <memory>
#include <string>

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
    // Built at first use, so logging does not depend on the order in which static objects are
    // constructed.
    static const EncryptedLogger log("MultiTerminalSyncDatabase");
    return log;
}

// Only the operation and SQLite's code: messages may hold a buyer's words.
template <class Result, class Action>
Result MultiTerminalSyncDatabaseAnswerOrFallback(const char* operation, Result fallback, Action action)
{
    // Only SqlException becomes the fallback; any other exception passes on to the caller. The
    // fallback's type is also the result type, so callers that want just the catch pass false and
    // ignore the answer.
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
    // Each call waits for the queue, so a method with several queries takes the reference once and
    // reuses it, as GetContactStoreStates does.
    UserDatabaseWriter::Instance().Sync();
    DatabaseManager* manager = DatabaseManager::Instance();
    manager->CheckUserDatabase();
    return *manager->GetUserDatabase();
}

// wxLongLong::ToString builds its text a digit at a time, too slow for whole result lists.
void AssignDecimal(const wxLongLong& number, wxString& into)
{
    const std::string digits = std::to_string(number.GetValue());
    // A 64-bit number needs at most 20 characters, sign included. No terminator is written because
    // the length is passed to assign.
    wchar_t wide[32];
    std::copy(digits.begin(), digits.end(), wide);
    into.assign(wide, digits.size());
}

wxString DecimalText(const wxLongLong& number)
{
    wxString text;
    AssignDecimal(number, text);
    return text;
}

// max(seqId) as text; a missing maximum or the placeholder -1 count as none.
wxString SequenceText(SqlResultSet& rows)
{
    // max() over no matching rows still gives one row, holding null, so the null test is the one
    // that catches an empty conversation.
    if (!rows.NextRow() || rows.IsNull(0))
        return wxString();
    const wxLongLong seqId = rows.GetInt64(0);
    return seqId == -1 ? wxString() : DecimalText(seqId);
}

bool HasRow(SqlStatement& statement)
{
    // The result set lives only inside this call, so it is gone before the caller clears or
    // rebinds the statement.
    SqlResultSet rows = statement.ExecuteQuery();
    return rows.NextRow();
}

// Takes the database as a parameter because it runs both inside queued writes, on the connection
// they are handed, and on the reading side. The bound is inclusive: with 5, 8 and 12 stored, 10
// gives 8 and 8 gives 8. Rows without a number never match the comparison.
wxString MaxSeqNotAbove(SqlDatabase& db, const wxString& thatPerson, const wxString& seq)
{
    SqlStatement statement = db.CachedStatement("select max(seqId) from Message where thatPerson = ? and seqId <= ?");
    statement.Bind(1, thatPerson);
    statement.Bind(2, PubTools::WXStringToWXLongLong(seq));
    SqlResultSet rows = statement.ExecuteQuery();
    return SequenceText(rows);
}

// A message's columns as SQLite takes them, converted on the sender's thread: the writer
// thread, which every write of the user database queues behind, only binds and steps.
class MessageRow
{
public:
    // Whether there was a number is taken from the text, since the converted value alone could not
    // show that it was missing.
    explicit MessageRow(const MultiTerminalSyncDatabase::StoredMessage& message)
        : id_(message.id.utf8_string()),
          from_(message.from.utf8_string()),
          to_(message.to.utf8_string()),
          thatPerson_(message.thatPerson.utf8_string()),
          content_(message.content.utf8_string()),
          hasSeqId_(!message.seqId.empty()),
          seqId_(PubTools::WXStringToWXLongLong(message.seqId)),
          time_(message.time)
    {
    }

    const std::string& Id() const { return id_; }
    const std::string& ThatPerson() const { return thatPerson_; }

    // The positions must follow the column list of the INSERT statements in SaveMessage,
    // SaveMessagesOnce and QueueSaveOnce: id, from, to, thatPerson, content, seqId, time. A change
    // to one needs the same change in the others.
    void Insert(SqlStatement& statement) const
    {
        statement.BindUtf8(1, id_);
        statement.BindUtf8(2, from_);
        statement.BindUtf8(3, to_);
        statement.BindUtf8(4, thatPerson_);
        statement.BindUtf8(5, content_);
        // A message without a number must not become number 0: the newest number of the
        // conversation would then say "0", and the gap pull would start at its beginning.
        if (hasSeqId_)
            statement.Bind(6, seqId_);
        else
            statement.BindNull(6);
        statement.BindJulianDay(7, time_);
        try
        {
            statement.ExecuteUpdate();
        }
        catch (...)
        {
            // The statement comes from a cache and will be used again, so its bindings are cleared
            // on failure as well as on success. The error goes on, so that the write is reported
            // as failed.
            statement.ClearBindings();
            throw;
        }
        statement.ClearBindings();
    }

private:
    std::string id_;
    std::string from_;
    std::string to_;
    std::string thatPerson_;
    std::string content_;
    bool hasSeqId_;
    wxLongLong seqId_;
    wxDateTime time_;
};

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
    // Runs on the caller's thread, and the callback is called before QueueWrite returns. Here true
    // means that the statements ran; the caller's transaction is still open.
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
    // Such a message leaves no row, yet the callback hears success, so a caller waiting for it
    // carries on.
    if (message.subject == subjectWriting)
    {
        if (saved)
            saved(true);
        return;
    }
    // A plain insert with no look-up before it, unlike the save-once methods. The closure owns the
    // converted row, so the message may be gone by the time the write runs.
    QueueWrite(
        [row = MessageRow(message)](SqlDatabase& db) {
            SqlStatement statement = db.CachedStatement(
                "INSERT INTO Message (id, 'from', 'to', thatPerson, content, seqId, time) VALUES (?, ?, ?, ?, ?, ?, ?)");
            row.Insert(statement);
        },
        std::move(saved));
}

void MultiTerminalSyncDatabase::SaveMessagesOnce(const std::vector<Message>& messages, SaveManyCallback saved)
{
    std::vector<MessageRow> rows;
    rows.reserve(messages.size());
    for (const Message& message : messages)
        rows.emplace_back(StoredMessage{message.GetUid(), message.GetFrom(), message.GetTo(), message.GetThatPerson(),
                                        message.GetContent(), message.GetSeqId(), message.GetTime(),
                                        message.GetSubject()});
    // Shared by the write, which fills it, and the callback, which reads it afterwards. It has one
    // flag for each message, in the order given.
    auto storedBefore = std::make_shared<std::vector<bool>>(messages.size(), false);
    QueueWrite(
        [rows = std::move(rows), storedBefore](SqlDatabase& db) {
            // The whole list is one write, and each look-up follows the inserts before it. A
            // message that occurs twice in the list is therefore inserted once, and its second
            // flag says it was already stored.
            SqlStatement same = db.CachedStatement("select 1 from Message where id = ? and thatPerson = ?");
            SqlStatement insert = db.CachedStatement(
                "INSERT INTO Message (id, 'from', 'to', thatPerson, content, seqId, time) VALUES (?, ?, ?, ?, ?, ?, ?)");
            for (size_t each = 0; each < rows.size(); ++each)
            {
                same.BindUtf8(1, rows[each].Id());
                same.BindUtf8(2, rows[each].ThatPerson());
                (*storedBefore)[each] = HasRow(same);
                // Cleared before the next round binds another id, as the statement stays in the
                // cache after this write.
                same.ClearBindings();
                if (!(*storedBefore)[each])
                    rows[each].Insert(insert);
            }
        },
        [saved = std::move(saved), storedBefore](bool committed) {
            // After a failure the flags may come from a run that was not kept, so they all go out
            // as false. The callback is called without a test, so one must be given.
            saved(committed ? *storedBefore : std::vector<bool>(storedBefore->size(), false));
        });
}

// A message that is already stored keeps its row as it is, number included.
void MultiTerminalSyncDatabase::SaveMessageOnce(const Message& message, SaveOnceCallback saved)
{
    QueueSaveOnce(message, false, std::move(saved));
}

// Differs from SaveMessageOnce in one case: when the message is already stored, its row is given
// the number this message carries.
void MultiTerminalSyncDatabase::SaveOrNumberMessage(const Message& message, SaveOnceCallback saved)
{
    QueueSaveOnce(message, true, std::move(saved));
}

// Looks for the message, notes the highest number stored up to the one before it, then inserts or
// numbers the row, all in one write so that no other queued write comes between. The callback is
// called without a test and must be given.
void MultiTerminalSyncDatabase::QueueSaveOnce(const Message& message, bool numberStoredRow, SaveOnceCallback saved)
{
    if (message.GetSubject() == subjectWriting)
    {
        saved(SaveOutcome::Stored, wxString());
        return;
    }
    const StoredMessage stored{message.GetUid(), message.GetFrom(), message.GetTo(), message.GetThatPerson(),
                               message.GetContent(), message.GetSeqId(), message.GetTime(), message.GetSubject()};
    struct Found
    {
        bool alreadyStored = false;
        wxString seqBefore;
    };
    // Carries the findings from the write to the callback, which may run after this method has
    // returned.
    auto found = std::make_shared<Found>();
    QueueWrite(
        [row = MessageRow(stored), id = stored.id.utf8_string(), thatPerson = stored.thatPerson,
         thatPersonUtf8 = stored.thatPerson.utf8_string(), previousSeq = message.GetPrvSeqId(),
         seq = numberStoredRow ? stored.seqId : wxString(), found](SqlDatabase& db) {
            // Id and conversation are compared together, so the same id under another thatPerson
            // does not count as stored.
            SqlStatement same = db.CachedStatement("select 1 from Message where id = ? and thatPerson = ?");
            same.BindUtf8(1, id);
            same.BindUtf8(2, thatPersonUtf8);
            found->alreadyStored = HasRow(same);
            same.ClearBindings();
            // Asked before the insert, so that the new row cannot be its own answer. With 5 and 7
            // stored, a message that names 8 as its previous number gets 7; one that names none
            // leaves the text empty.
            if (!previousSeq.empty())
                found->seqBefore = MaxSeqNotAbove(db, thatPerson, previousSeq);
            if (!found->alreadyStored)
            {
                SqlStatement insert = db.CachedStatement(
                    "INSERT INTO Message (id, 'from', 'to', thatPerson, content, seqId, time) VALUES (?, ?, ?, ?, ?, ?, ?)");
                row.Insert(insert);
            }
            else if (!seq.empty())
            {
                // Reached only for a stored row when numbering was asked for and the message has a
                // number. In the other cases `seq` is empty and the row stays untouched.
                SqlStatement number = db.CachedStatement("UPDATE Message SET seqId = ? WHERE id = ? and thatPerson = ?");
                number.Bind(1, PubTools::WXStringToWXLongLong(seq));
                number.BindUtf8(2, id);
                number.BindUtf8(3, thatPersonUtf8);
                number.ExecuteUpdate();
                number.ClearBindings();
            }
        },
        [saved = std::move(saved), found](bool committed) {
            // A failed write reports no number, even if the look-up had found one before the
            // failure. With the other outcomes an empty number means that none was asked for or
            // none was found.
            if (!committed)
                saved(SaveOutcome::Failed, wxString());
            else
                saved(found->alreadyStored ? SaveOutcome::AlreadyStored : SaveOutcome::Stored, found->seqBefore);
        });
}

void MultiTerminalSyncDatabase::SetSeqId(const wxString& seqId, const wxString& id)
{
    // Goes by id alone, so every row with that id gets the number, whichever conversation it is
    // in. No callback is passed: a failure does not reach the caller.
    QueueWrite([seqId, id](SqlDatabase& db) {
        SqlStatement statement = db.CachedStatement("UPDATE Message SET seqId = ? WHERE id = ? ");
        statement.Bind(1, PubTools::WXStringToWXLongLong(seqId));
        statement.Bind(2, id);
        statement.ExecuteUpdate();
    });
}

std::vector<MultiTerminalSyncDatabase::ReadMessage> MultiTerminalSyncDatabase::GetNewestMessages(
    const wxString& thatPerson, int count)
{
    std::vector<ReadMessage> newest;
    // The clamp bounds the memory reserved up front, not the result: a count of 5000 reserves 1000
    // places and still reads up to 5000 rows. It also keeps a negative count from turning into a
    // huge size.
    newest.reserve(static_cast<size_t>(std::clamp(count, 0, 1000)));
    // The rows are gathered outside the action, so a failure midway returns those read so far
    // rather than an empty list.
    MultiTerminalSyncDatabaseAnswerOrFallback("GetNewestMessages", false, [&] {
        SqlStatement statement = UserDatabase().CachedStatement(
            "select id, \"from\", \"to\", content, seqId, time from Message where thatPerson = ? order by time desc limit ?");
        statement.Bind(1, thatPerson);
        statement.Bind(2, count);
        SqlResultSet rows = statement.ExecuteQuery();
        while (rows.NextRow())
        {
            // Each row is read straight into its place in the list, newest first, which saves
            // copying the texts.
            ReadMessage& message = newest.emplace_back();
            rows.ReadUtf8(0, message.id);
            rows.ReadUtf8(1, message.from);
            rows.ReadUtf8(2, message.to);
            rows.ReadUtf8(3, message.content);
            // A row stored without a number leaves the field as it was created, instead of turning
            // null into a digit.
            if (!rows.IsNull(4))
                message.seqId = std::to_string(rows.GetInt64(4).GetValue());
            message.time = rows.GetJulianDay(5);
        }
        return true;
    });
    return newest;
}

// Zero can mean an empty table or a failed query; the two look alike to the caller.
wxLongLong MultiTerminalSyncDatabase::GetMessageCount()
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetMessageCount", wxLongLong(0), [] {
        SqlResultSet rows = UserDatabase().ExecuteQuery("select count(*) from Message");
        return rows.NextRow() ? rows.GetInt64(0) : wxLongLong(0);
    });
}

// The text is empty when the conversation has no rows, when none of them has a number, when the
// highest is -1, or when the query failed.
wxString MultiTerminalSyncDatabase::GetLastSeqId(const wxString& thatPerson)
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetLastSeqId", wxString(), [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select max(seqId) from Message where thatPerson = ? ");
        statement.Bind(1, thatPerson);
        SqlResultSet rows = statement.ExecuteQuery();
        return SequenceText(rows);
    });
}

// A failed query also answers false, so false does not prove that the number is absent.
bool MultiTerminalSyncDatabase::IsSeqIdExist(const wxString& seqId, const wxString& thatPerson)
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("IsSeqIdExist", false, [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select * from Message where thatPerson = ? and seqId = ? ");
        statement.Bind(1, thatPerson);
        statement.Bind(2, PubTools::WXStringToWXLongLong(seqId));
        return HasRow(statement);
    });
}

// As with IsSeqIdExist, false covers both an absent message and a failed query.
bool MultiTerminalSyncDatabase::IsMsgIdExist(const wxString& id, const wxString& thatPerson)
{
    return MultiTerminalSyncDatabaseAnswerOrFallback("IsMsgIdExist", false, [&] {
        SqlStatement statement = UserDatabase().CachedStatement("select * from Message where id = ? and thatPerson = ?");
        statement.Bind(1, id);
        statement.Bind(2, thatPerson);
        return HasRow(statement);
    });
}

std::vector<ContactStoreState> MultiTerminalSyncDatabase::GetContactStoreStates(
    const std::vector<ContactUserInfo>& contacts)
{
    // The fallback has one default state for each contact, so callers may pair states with
    // contacts by index even after a failure.
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetContactStoreStates", std::vector<ContactStoreState>(contacts.size()), [&] {
        SqlDatabase& db = UserDatabase();
        // Both statements are fetched once and rebound for each contact, and the queue is waited
        // for only once for the whole list.
        SqlStatement lastSeq = db.CachedStatement("select max(seqId) from Message where thatPerson = ? ");
        SqlStatement stored = db.CachedStatement("select 1 from Message where id = ? and thatPerson = ?");
        std::vector<ContactStoreState> states;
        states.reserve(contacts.size());
        for (const ContactUserInfo& contact : contacts)
        {
            ContactStoreState state;
            lastSeq.Bind(1, contact.GetUserJid());
            // Declared inside the loop so that it ends before the next round binds lastSeq again.
            SqlResultSet rows = lastSeq.ExecuteQuery();
            state.lastSeq = SequenceText(rows);
            stored.Bind(1, contact.GetMessageId());
            stored.Bind(2, contact.GetUserJid());
            state.lastMessageStored = HasRow(stored);
            states.push_back(state);
        }
        return states;
    });
}

// Asking also sets the mark: the call that answers true queues it, and the next call waits for the
// queue and finds it. A failed read answers false, so an error is not taken for a first login.
bool MultiTerminalSyncDatabase::IsMultiTerminalSyncFirstLogin()
{
    const bool firstLogin = MultiTerminalSyncDatabaseAnswerOrFallback("IsMultiTerminalSyncFirstLogin", false, [] {
        SqlResultSet rows = UserDatabase().ExecuteQuery("select firstlogin from FirstLogin");
        // The last row decides. No row at all, or an empty mark, counts as a first login.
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
    // Filled from inside the action, so after a failure midway the names read until then are still
    // returned.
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
    // Keeps the 300 newest rows of all conversations together, not of each: with 1000 stored, 700
    // go, and a quiet conversation may lose everything. Choosing by rowid keeps the count exact
    // even where rows share an id.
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
        // The name is bound twice because the inner select finds the same conversation's newest
        // message, whose id is spared however old it is.
        statement.Bind(1, thatPerson);
        statement.Bind(2, thatPerson);
        statement.ExecuteUpdate();
    });
}

void MultiTerminalSyncDatabase::FindMaxSeqLessPreseq(const wxString& thatPerson, const wxString& preSeq,
                                                     std::function<void(const wxString& stored)> found)
{
    // Holds the answer between the read and the callback, which may run after this method has
    // returned.
    auto stored = std::make_shared<wxString>();
    // A read sent through the write queue: it sees the writes queued before it without making the
    // caller wait. The callback gets an empty text both when nothing was found and when the read
    // failed.
    QueueWrite([stored, thatPerson, preSeq](SqlDatabase& db) { *stored = MaxSeqNotAbove(db, thatPerson, preSeq); },
               [stored, found = std::move(found)](bool read) { found(read ? *stored : wxString()); });
}

// The same look-up as FindMaxSeqLessPreseq, but the caller waits for the queue and gets the answer
// back. A stored number equal to preSeq counts too.
wxString MultiTerminalSyncDatabase::GetMaxSeqLessPreseq(const wxString& thatPerson, const wxString& preSeq)
{
    // The GUI asks from its event handlers, where an exception would end the program.
    return MultiTerminalSyncDatabaseAnswerOrFallback("GetMaxSeqLessPreseq", wxString(),
                                                     [&] { return MaxSeqNotAbove(UserDatabase(), thatPerson, preSeq); });
}
