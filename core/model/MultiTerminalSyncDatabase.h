#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include "ContactStoreState.h"
#include "ContactUserInfo.h"

class Message;

// A short local history of chat messages in the user database, so that the client can tell
// which messages it already has when the account is used on several devices. Works on the
// calling thread's user database and answers a fallback on a database error. Sequence
// numbers travel as decimal texts.
class MultiTerminalSyncDatabase
{
public:
    // One row of the store as a chat message gives it.
    struct StoredMessage
    {
        wxString id;
        wxString from;
        wxString to;
        // The other party: the sender of a received message, the receiver of a sent one.
        wxString thatPerson;
        wxString content;
        wxString seqId;
        wxDateTime time;
        wxString subject;
    };

    // One row as a read of a contact's newest rows hands it back: the texts in UTF-8 as stored,
    // so that a read of hundreds of rows widens none of them; a caller converts what it shows.
    struct ReadMessage
    {
        std::string id;
        std::string from;
        std::string to;
        std::string content;
        // Decimal; empty when the row has no number.
        std::string seqId;
        wxDateTime time;
    };

    // Told whether the row committed: on the user database's writer thread, or at once on the
    // calling thread when the write joined a transaction the caller holds open.
    using SaveCallback = std::function<void(bool committed)>;

    enum class SaveOutcome
    {
        Stored,
        // A row of the same id and other party was there already.
        AlreadyStored,
        Failed,
    };
    // Told as a save is (above), or at once for a typing notice, with the newest sequence number
    // of the peer's rows not above the message's previous one as the write found it before its
    // insert (empty when none, or when the message names no previous).
    using SaveOnceCallback = std::function<void(SaveOutcome outcome, const wxString& seqStoredBefore)>;

    // Writes are queued to the user database's writer and return at once; every read first
    // waits for the writes queued before it. Typing notices are not stored (and count as
    // stored); nothing prevents storing a message twice.
    void SaveMessage(const Message& message, SaveCallback saved = {});
    void SaveMessage(const StoredMessage& message, SaveCallback saved = {});
    // Told as a save is (above), for each message of a batch, whether a row of its id and other
    // party was there before (all false when the write failed).
    using SaveManyCallback = std::function<void(const std::vector<bool>& storedBefore)>;
    // Stores each message of the batch unless a row of its id and other party is there already
    // (a repeat within the batch is stored once), in one write on the writer: the caller does not
    // wait for the writes queued before, a burst's included. Messages are stored with their
    // subject, so a typing notice is stored too.
    void SaveMessagesOnce(const std::vector<Message>& messages, SaveManyCallback saved);
    // Stores the message unless a row of its id and other party is there already. The check and
    // the insert are one write on the writer, so that two copies queued together are stored once
    // without a reader waiting in between; so is the look for a gap before the message, which
    // spares the receiver a read that would wait for the writer. A typing notice is not stored
    // and counts as Stored.
    void SaveMessageOnce(const Message& message, SaveOnceCallback saved);
    // The same, but a row stored already takes the message's sequence number: a copy the
    // server returns of a message this terminal sent and stored before the server numbered it.
    void SaveOrNumberMessage(const Message& message, SaveOnceCallback saved);
    void SetSeqId(const wxString& seqId, const wxString& id);
    // The newest `count` rows of the contact, newest first.
    std::vector<ReadMessage> GetNewestMessages(const wxString& thatPerson, int count);
    wxLongLong GetMessageCount();
    // Empty when the contact has no numbered row.
    wxString GetLastSeqId(const wxString& thatPerson);
    bool IsSeqIdExist(const wxString& seqId, const wxString& thatPerson);
    bool IsMsgIdExist(const wxString& id, const wxString& thatPerson);
    // For each recent contact: its stored sequence and whether its last message is stored, in
    // one read. Empty sequences and nothing stored on a database error.
    std::vector<ContactStoreState> GetContactStoreStates(const std::vector<ContactUserInfo>& contacts);
    // True once per user database: the first call marks it.
    bool IsMultiTerminalSyncFirstLogin();
    std::vector<wxString> GetThatPersonGroup();
    // Keeps the 300 newest rows of the whole store.
    void DeleteMessages();
    // Deletes the contact's rows older than 15 days except its newest one.
    void Delete15DaysMultiTerminalSyncData(const wxString& thatPerson);
    // The largest stored sequence number of the contact not above preSeq; empty when none.
    wxString GetMaxSeqLessPreseq(const wxString& thatPerson, const wxString& preSeq);
    // The same answer handed to `found` on the store's writer, after the writes queued before:
    // the caller does not wait for them (empty on a database error).
    void FindMaxSeqLessPreseq(const wxString& thatPerson, const wxString& preSeq,
                              std::function<void(const wxString& stored)> found);

private:
    static void QueueSaveOnce(const Message& message, bool numberStoredRow, SaveOnceCallback saved);
};
