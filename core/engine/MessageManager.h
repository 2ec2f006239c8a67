#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

#include <wx/string.h>

#include "FailureReports.h"
#include "Message.h"
#include "MessagePuller.h"
#include "MessageSender.h"
#include "MultiTerminalSyncDatabase.h"

class AckManager;
class HttpUserTaskBase;
class IMsg;
class XmppApp;

// The road of chat messages through the engine. In: every message with an id is stored in the
// message sync store and acknowledged to the server once its row has committed; a message
// already stored is acknowledged and dropped; the platform's "cancel" errors become a visible
// failure (and are reported to the IM server, paced), and an unknown sender is registered before the
// GUI program's message callback sees the message. Out: each message is stored,
// then sent with an ack id; a message whose ack never comes back returns as a failure notice
// from the peer. It also runs the GUI program's pulls of missed messages.
class MessageManager
{
public:
    using MessageCallback = std::function<void(Message& message)>;
    using SendMessageCallback = MessageSender::SendResultCallback;
    using HttpMsgCallback = MessagePuller::FinishedCallback;
    // Told once a session that a sent message's row could not be stored.
    using StoreFailureCallback = std::function<void()>;

    // Most "cancel" error uids remembered before the list starts afresh.
    static const size_t handledErrorLimit = 10000;

    // Registers the sender's acks under their leading digit. The facade binds the bridge's
    // chat message callback to OnReceiveMessage once the bridge is built.
    MessageManager(AckManager* ackManager, XmppApp* xmppApp);
    // The threads must already be stopped.
    ~MessageManager();
    MessageManager(const MessageManager&) = delete;
    MessageManager& operator=(const MessageManager&) = delete;

    // Runs on the XMPP thread (for a message with an id, once its row has committed), or on the
    // sender's thread for failure notices.
    void SetMessageCallback(MessageCallback callback);
    // Told (acknowledged, uid, peer JID) for every acknowledged or failed message.
    void SetSendMessageCallback(SendMessageCallback callback);
    // Receives each finished pull request, which it then owns; runs on an engine worker.
    void SetHttpMsgCallback(HttpMsgCallback callback);
    // Set once, before the first Start; runs on the store's writer thread.
    void SetStoreFailureCallback(StoreFailureCallback callback) { storeFailureCallback_ = std::move(callback); }

    // After each successful login: starts the sender, the puller and the failure reports.
    void Start();
    // First thing at logout: the failure reports in flight are cancelled, so the logout never
    // waits for the IM server to take them, and no more go out.
    void StopReports() { failureReports_.Stop(); }
    // At logout: waits for the rows queued to the message store, then stops the puller and the
    // sender; messages still waiting for their ack are reported failed.
    void Stop();

    // Sends the message with ack tracking and queues its row to the message sync store; it is
    // reported sent once its ack has come and its row has ended, committed or not (a row that
    // fails is told to the store failure callback, once a session). A message sent again under
    // its own id (a resend of a failed one) keeps its one row.
    void PostMsg(const Message& message);
    // Stores and sends without ack tracking; answers the bridge's result.
    bool SendMsg(const Message& message);
    // Written to the stream unchanged; an empty text is refused.
    bool SendRawMsg(const wxString& text) const;
    unsigned int GetSendMessageCount() const;
    // A request for missed messages; see MessagePuller.
    void PostPuller(IMsg* request);

    // The bridge's chat message callback, on the XMPP thread.
    void OnReceiveMessage(Message& message);
    // The session opened or closed, on the XMPP thread: sends whose acks a closed session took
    // along are sent again, under their own ids, once a session is open (see MessageSender).
    void OnConnectionChanged(bool open);

    // The sender's and the puller's waits; tests shorten them. Only while both are stopped.
    void SetWaits(const MessageSender::Waits& sender, const MessagePuller::Waits& puller);
    // The clock that paces the failure reports; tests step their own.
    void SetReportClock(FailureReportPacing::Clock clock) { failureReports_.SetClock(std::move(clock)); }

private:
    static bool IsErrorMessage(const Message& message);
    void StoreThenAcknowledge(const Message& message);
    // On the XMPP thread, once the message's row has ended.
    void OnStoreEnded(Message& message, MultiTerminalSyncDatabase::SaveOutcome outcome);
    // False when the error was already shown once.
    bool TakeErrorMessage(Message& message);
    void OnSendErrorMessage(Message& message);
    void ProcessMessage(Message& message);
    void RegisterSender(const Message& message);
    std::weak_ptr<HttpUserTaskBase> PostHttpErrorMsg(const Message& message, size_t leftOut);
    MessageCallback GetMessageCallback();
    void OnStored(const wxString& uid, bool committed);

    std::mutex callbackLock_;
    MessageCallback messageCallback_;
    std::mutex lock_;
    std::set<wxString> handledErrors_;
    StoreFailureCallback storeFailureCallback_;
    // Whether this session has told of a store failure.
    std::atomic<bool> storeFailureTold_{false};
    XmppApp* xmppApp_;
    MessageSender sender_;
    MessagePuller puller_;
    FailureReports failureReports_;
};
