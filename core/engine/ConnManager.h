#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include <wx/any.h>
#include <wx/string.h>

#include "ConnConfig.h"
#include "ConnThread.h"
#include "ErrorStatus.h"
#include "LoginStatus.h"
#include "SenderQueue.h"
#include "XmppStatus.h"

// The XMPP connection attempts of a login and the reconnection after a loss. The first
// connection of a login is reported through the login callback (LOGIN_CONNECTED, or
// LOGIN_FAILED when every address failed); later events through the error callback. After a
// loss the addresses are retried in order with a back-off of 2, 4, 8, 16 and then 30 seconds;
// when the retry limit of full passes has failed the GUI program is told and the addresses
// are fetched again.
class ConnManager
{
public:
    enum State
    {
        Idle = 0,
        FirstLogin = 1,
        Connected = 2,
        Reconnecting = 3,
    };

    using LoginCallback = std::function<void(LoginStatus, wxAny)>;
    using ErrorCallback = std::function<void(ErrorStatus, wxAny)>;
    // Asks the server for fresh addresses; its reply comes back through ReplaceConnConfigs.
    using RefreshCallback = std::function<void()>;

    static constexpr int MaxBackOff = 30;

    ConnManager(ConnThread::Attempt attempt, RefreshCallback refresh);
    virtual ~ConnManager();

    void SetLoginCallback(LoginCallback callback);
    void SetErrorCallback(ErrorCallback callback);
    // A status of another part of the engine, through the same callback.
    void ReportError(ErrorStatus status, const wxAny& value);

    // A new login: tries every entry once, in order. Without entries the login fails at once.
    void SetConnConfigs(const std::vector<ConnConfig>& entries, int retryLimit);
    // Fresh addresses after a refresh: an empty list keeps the entries and limit known. The
    // attempts start over at the first entry; the passes made so far still count.
    void ReplaceConnConfigs(const std::vector<ConnConfig>& entries, int retryLimit);
    // Queues the current entry again with the next back-off.
    void RetryCurrent();

    // The session's status reports, on the XMPP thread.
    void OnConnStatus(const CoreXmpp::XmppStatus& status, const CoreXmpp::XmppError& error);
    void OnConnOpen();
    void OnConnClose(const CoreXmpp::XmppError& error);
    // One attempt failed or the connection was lost; on the XMPP or the connection thread.
    void OnConnCloseAll(const wxString& reason);

    State GetState() const;
    bool IsConnected() const { return GetState() == Connected; }

    // Between the engine's Start and Stop.
    void StartThread();
    // Empties the queue and ends the thread; the caller logs the session out afterwards, so
    // no attempt can start once it has.
    void StopThread();
    // Only while the thread is not running.
    void SetWaits(const ConnThread::Waits& waits) { thread_.SetWaits(waits); }

private:
    int NextBackOff();

    mutable std::recursive_mutex lock_;
    State state_ = Idle;
    SenderQueue<ConnConfig> queue_;
    ConnThread thread_;
    std::vector<ConnConfig> entries_;
    int retryLimit_ = 0;
    size_t currentIndex_ = 0;
    int passes_ = 0;
    int backOff_ = 0;
    LoginCallback loginCallback_;
    ErrorCallback errorCallback_;
    RefreshCallback refresh_;
};
