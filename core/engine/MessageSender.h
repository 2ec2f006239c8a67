#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include <wx/string.h>

#include "IAckNotice.h"
#include "Message.h"
#include "WorkThread.h"

class XmppApp;

// Sends chat messages with an ack id ("1" followed by the message's uid) and keeps each one
// pending until the server's ack comes back. Its thread sweeps the pending messages and
// fails those that waited too long, while a session is open: a session that closes takes the
// acks of the messages in flight along, so when the next one opens they are sent again under
// their own ids, and the server's acks settle them. Nothing else is resent; the GUI program
// offers that for a failed message, under its own id again.
class MessageSender : public WorkThread, public IAckNotice
{
public:
    using TimeoutCallback = std::function<void(Message& message)>;
    // (acknowledged, uid, peer JID) for every ack and every failure.
    using SendResultCallback = std::function<void(bool acked, const wxString& uid, const wxString& peer)>;

    struct Waits
    {
        // How long a sent message may wait for its ack.
        std::chrono::milliseconds timeout{30000};
        // The pause between two sweeps of the pending messages.
        std::chrono::milliseconds sweep{2000};
    };

    // The ack id's leading digit, under which the sender waits for its acks.
    static const char* const AckIdPrefix;

    explicit MessageSender(XmppApp* xmppApp);
    ~MessageSender() override;

    void SetTimeoutCallback(TimeoutCallback callback) { timeoutCallback_ = std::move(callback); }
    void SetSendResultCallback(SendResultCallback callback) { sendResultCallback_ = std::move(callback); }
    // Only while the thread is not running.
    void SetWaits(const Waits& waits) { waits_ = waits; }
    const Waits& GetWaits() const { return waits_; }

    // Whether a message's success also waits for its row in the message store.
    enum class Store
    {
        NotAwaited,
        Awaited,
    };

    // Runs on the caller's thread. A uid already pending keeps its first entry; the stanza
    // goes out in any case, unless the bridge refuses it: the message then fails at once. With the store awaited, an acknowledged message is reported once
    // its row has ended (OnStored): a message reported sent survives a crash of the process
    // whenever the store works. A row that could not be stored does not make a delivered
    // message a failure; the merchant would send it again and the buyer get it twice.
    void Send(const Message& message, Store store = Store::NotAwaited);
    // The uid of an acknowledged message; runs on the XMPP thread.
    void OnAck(wxString uid) override;
    // On the XMPP thread. While no session is open nothing times out (a refused message still
    // fails); a session that opens gets every pending message again, in the order first sent,
    // and their waits start over.
    void OnSessionClosed();
    void OnSessionOpened();
    // Whether the row of a message sent with its store awaited committed; runs on the store's
    // writer thread.
    void OnStored(const wxString& uid, bool committed);
    unsigned int GetPendingCount() const;

protected:
    void OnPreStop() override;
    void OnStoped() override;
    void OnWorking() override;

private:
    enum class StoreState
    {
        Waiting,
        Committed,
        Failed,
    };

    struct Pending
    {
        Message message;
        std::chrono::steady_clock::time_point sentAt;
        StoreState store;
        // Order of the first send, for sending again in that order.
        std::uint64_t sequence = 0;
    };

    struct Failed
    {
        wxString peer;
        StoreState store;
        // Whether the failure has been reported, and whether an ack came before that.
        bool reported = false;
        bool ackedEarly = false;
    };

    std::vector<Pending> TakeExpired();
    void Fail(Message& message);
    // Reports the ack that came while the failure of `uid` was being reported.
    void FailureReported(const wxString& uid);
    void ReportResult(bool acked, const wxString& uid, const wxString& peer) const;
    void ReportAcked(bool stored, const wxString& uid, const wxString& peer) const;
    // Under the lock.
    void RememberFailedLocked(const Pending& pending);
    void SleepUntilNextSweep();

    // Most failed uids remembered for their late acks.
    static const size_t failedMemory = 10000;

    TimeoutCallback timeoutCallback_;
    SendResultCallback sendResultCallback_;
    XmppApp* xmppApp_;
    Waits waits_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<wxString, Pending> pending_;
    // A refused message waits for the sweep, which need not wait for its period.
    bool refusedWaiting_ = false;
    bool sessionOpen_ = true;
    std::uint64_t nextSequence_ = 0;
    // Acknowledged messages whose row has not committed yet: uid to peer JID.
    std::map<wxString, wxString> ackedUnstored_;
    // Messages of this session that failed, with the state of their rows: a late ack still
    // tells the GUI program that the server has them, when their rows are in the store.
    std::map<wxString, Failed> failed_;
};
