#include "MessageSender.h"

#include <algorithm>

#include "EncryptedLogger.h"
#include "XmppApp.h"

namespace
{
const EncryptedLogger messageSenderLogger("MessageSender");
// The send time of a message the bridge refused: it fails at the next sweep.
constexpr std::chrono::steady_clock::time_point RefusedAt = std::chrono::steady_clock::time_point::min();
}

const char* const MessageSender::AckIdPrefix = "1";

MessageSender::MessageSender(XmppApp* xmppApp)
    : xmppApp_(xmppApp)
{
}

MessageSender::~MessageSender()
{
    Stop();
}

void MessageSender::Send(const Message& message, Store store)
{
    Message pendingCopy(message);
    pendingCopy.SetUidReq(AckIdPrefix + message.GetUid());
    pendingCopy.SetSendTime(wxDateTime::UNow());
    const StoreState stored = store == Store::Awaited ? StoreState::Waiting : StoreState::Committed;
    bool added;
    {
        // In the map before the stanza leaves, so that an ack coming back at once finds it.
        std::lock_guard<std::mutex> lock(lock_);
        added = pending_
                    .emplace(message.GetUid(),
                             Pending{pendingCopy, std::chrono::steady_clock::now(), stored, nextSequence_++})
                    .second;
        // Sent again after it failed: its outcome is this send's now.
        if (added)
            failed_.erase(message.GetUid());
    }
    if (xmppApp_->SendMessage(pendingCopy) || !added)
        return;
    // Refused before it left (a key or a size the server would end the session over): it
    // fails at once, on the sender's thread as every failure does.
    std::lock_guard<std::mutex> lock(lock_);
    const auto pending = pending_.find(message.GetUid());
    if (pending == pending_.end())
        return;
    pending->second.sentAt = RefusedAt;
    refusedWaiting_ = true;
    wake_.notify_all();
}

void MessageSender::OnAck(wxString uid)
{
    wxString peer;
    StoreState store = StoreState::Committed;
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto pending = pending_.find(uid);
        if (pending != pending_.end())
        {
            peer = pending->second.message.GetTo();
            store = pending->second.store;
            pending_.erase(pending);
        }
        else
        {
            // A late ack: the message was reported failed, but the server has it after all.
            // An id this session never sent is nobody's success.
            const auto failed = failed_.find(uid);
            if (failed == failed_.end())
                return;
            if (!failed->second.reported)
            {
                // The sweep is reporting the failure: this ack follows that report.
                failed->second.ackedEarly = true;
                return;
            }
            peer = failed->second.peer;
            store = failed->second.store;
            failed_.erase(failed);
        }
        if (store == StoreState::Waiting)
        {
            // Reported once its row has committed: a message reported sent must survive a
            // crash of the process.
            ackedUnstored_[uid] = peer;
            return;
        }
    }
    ReportAcked(store == StoreState::Committed, uid, peer);
}

void MessageSender::OnSessionClosed()
{
    std::lock_guard<std::mutex> lock(lock_);
    sessionOpen_ = false;
}

void MessageSender::OnSessionOpened()
{
    std::vector<Pending> again;
    {
        std::lock_guard<std::mutex> lock(lock_);
        sessionOpen_ = true;
        const auto now = std::chrono::steady_clock::now();
        for (auto& [uid, pending] : pending_)
        {
            // A refused message fails at the next sweep; the server never had it.
            if (pending.sentAt == RefusedAt)
                continue;
            pending.sentAt = now;
            again.push_back(pending);
        }
    }
    std::sort(again.begin(), again.end(),
              [](const Pending& a, const Pending& b) { return a.sequence < b.sequence; });
    // The server may have taken a message whose ack the closed session lost: the same id lets
    // it tell the copy from a new message, and its ack settles the send either way.
    for (const Pending& pending : again)
    {
        messageSenderLogger.Info("Send again after the session opened, id:" + pending.message.GetUid());
        xmppApp_->SendMessage(pending.message);
    }
}

void MessageSender::OnStored(const wxString& uid, bool committed)
{
    const StoreState outcome = committed ? StoreState::Committed : StoreState::Failed;
    wxString peer;
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto pending = pending_.find(uid);
        if (pending != pending_.end())
        {
            if (pending->second.store == StoreState::Waiting)
                pending->second.store = outcome;
            return;
        }
        // Timed out before its row ended: a late ack must still learn how the row ended.
        const auto failed = failed_.find(uid);
        if (failed != failed_.end())
        {
            if (failed->second.store == StoreState::Waiting)
                failed->second.store = outcome;
            return;
        }
        const auto acked = ackedUnstored_.find(uid);
        if (acked == ackedUnstored_.end())
            return;
        peer = acked->second;
        ackedUnstored_.erase(acked);
    }
    ReportAcked(committed, uid, peer);
}

void MessageSender::ReportAcked(bool stored, const wxString& uid, const wxString& peer) const
{
    // The server has the message, only the local history lacks it: the store's owner tells
    // the merchant that, once.
    if (!stored)
        messageSenderLogger.Warn("Send stored failed, id:" + uid);
    ReportResult(true, uid, peer);
}

unsigned int MessageSender::GetPendingCount() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<unsigned int>(pending_.size());
}

void MessageSender::OnPreStop()
{
    std::lock_guard<std::mutex> lock(lock_);
    wake_.notify_all();
}

void MessageSender::OnStoped()
{
    // The session is over: its messages fail now rather than inside the next account's.
    std::vector<Pending> unacknowledged;
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (auto& [uid, pending] : pending_)
            unacknowledged.push_back(pending);
        pending_.clear();
    }
    for (Pending& pending : unacknowledged)
        Fail(pending.message);
    std::lock_guard<std::mutex> lock(lock_);
    failed_.clear();
    // The owner drains the store before the stop; a row still unreported never committed.
    ackedUnstored_.clear();
}

void MessageSender::OnWorking()
{
    for (Pending& expired : TakeExpired())
    {
        messageSenderLogger.Info("Send Timeout, id:" + expired.message.GetUid());
        Fail(expired.message);
    }
    SleepUntilNextSweep();
}

std::vector<MessageSender::Pending> MessageSender::TakeExpired()
{
    // Taken out and remembered as failed under the lock, so that an ack or a row racing the
    // sweep finds the message in one of the two places: success or failure, never both, and
    // no row's outcome lost.
    const auto limit = std::chrono::steady_clock::now() - waits_.timeout;
    std::vector<Pending> expired;
    std::lock_guard<std::mutex> lock(lock_);
    refusedWaiting_ = false;
    for (auto entry = pending_.begin(); entry != pending_.end();)
    {
        // Without a session an ack cannot come: the wait resumes when the next session opens.
        const bool refused = entry->second.sentAt == RefusedAt;
        if (refused || (sessionOpen_ && entry->second.sentAt < limit))
        {
            RememberFailedLocked(entry->second);
            expired.push_back(entry->second);
            entry = pending_.erase(entry);
        }
        else
            ++entry;
    }
    return expired;
}

void MessageSender::Fail(Message& message)
{
    const wxString uid = message.GetUid();
    const wxString peer = message.GetTo();
    if (timeoutCallback_)
        timeoutCallback_(message);
    ReportResult(false, uid, peer);
    FailureReported(uid);
}

void MessageSender::FailureReported(const wxString& uid)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto failed = failed_.find(uid);
        if (failed == failed_.end())
            return;
        failed->second.reported = true;
        if (!failed->second.ackedEarly)
            return;
    }
    OnAck(uid);
}

void MessageSender::RememberFailedLocked(const Pending& pending)
{
    if (failed_.size() >= failedMemory)
        failed_.clear();
    failed_[pending.message.GetUid()] = Failed{pending.message.GetTo(), pending.store, false, false};
}

void MessageSender::ReportResult(bool acked, const wxString& uid, const wxString& peer) const
{
    if (sendResultCallback_)
        sendResultCallback_(acked, uid, peer);
}

void MessageSender::SleepUntilNextSweep()
{
    std::unique_lock<std::mutex> lock(lock_);
    wake_.wait_for(lock, waits_.sweep, [this] { return IsStopRequested() || refusedWaiting_; });
}
