/*
 * Takes a login through a list of server addresses and, once connected, reconnects after losses
 * with growing pauses. Addresses go into queue_ for thread_ to attempt; outcomes return through
 * OnConnStatus or the thread's fail callback, and state_, currentIndex_, passes_ and backOff_
 * decide what follows. lock_ guards these and is recursive because the handlers call one another
 * and run the callbacks while holding it.
 */
#include "ConnManager.h"

#include <algorithm>

#include "EncryptedLogger.h"

namespace
{
const EncryptedLogger connManagerLogger("ConnManager");

using ConnManagerLock = std::lock_guard<std::recursive_mutex>;
}

ConnManager::ConnManager(ConnThread::Attempt attempt, RefreshCallback refresh)
    : thread_(&queue_, std::move(attempt))
    , refresh_(std::move(refresh))
{
    // A null callback installs one that only logs, so later calls need no check.
    SetLoginCallback(nullptr);
    SetErrorCallback(nullptr);
    thread_.SetFailCallback([this](const wxString& reason) { OnConnCloseAll(reason); });
}

ConnManager::~ConnManager()
{
    StopThread();
}

void ConnManager::SetLoginCallback(LoginCallback callback)
{
    if (!callback)
        callback = [](LoginStatus, wxAny) { connManagerLogger.Error("The login callback is not set"); };
    ConnManagerLock lock(lock_);
    loginCallback_ = std::move(callback);
}

void ConnManager::SetErrorCallback(ErrorCallback callback)
{
    if (!callback)
        callback = [](ErrorStatus, wxAny) { connManagerLogger.Error("The state error callback is not set"); };
    ConnManagerLock lock(lock_);
    errorCallback_ = std::move(callback);
}

void ConnManager::ReportError(ErrorStatus status, const wxAny& value)
{
    ConnManagerLock lock(lock_);
    errorCallback_(status, value);
}

void ConnManager::SetConnConfigs(const std::vector<ConnConfig>& entries, int retryLimit)
{
    ConnManagerLock lock(lock_);
    state_ = FirstLogin;
    entries_ = entries;
    retryLimit_ = retryLimit;
    currentIndex_ = 0;
    passes_ = 0;
    backOff_ = 0;
    // A first login queues all addresses at once; currentIndex_ then counts the failures, not the
    // pushes.
    for (const ConnConfig& entry : entries_)
        queue_.Push(entry);
    // Without an address no attempt would ever report, and the login would wait forever.
    if (entries_.empty())
        loginCallback_(LOGIN_FAILED, wxAny(wxString::FromUTF8(ConnThread::NetworkFailureText)));
}

void ConnManager::ReplaceConnConfigs(const std::vector<ConnConfig>& entries, int retryLimit)
{
    ConnManagerLock lock(lock_);
    if (!entries.empty())
    {
        entries_ = entries;
        retryLimit_ = retryLimit;
    }
    if (entries_.empty())
        return;
    // Retries address 0 at once and leaves 1 as the next. passes_ is kept, so OnConnOpen still
    // sees how many passes the outage has taken.
    currentIndex_ = 0;
    RetryCurrent();
    currentIndex_ = 1;
}

void ConnManager::RetryCurrent()
{
    ConnManagerLock lock(lock_);
    if (currentIndex_ >= entries_.size())
        return;
    ConnConfig entry = entries_[currentIndex_];
    entry.wait = NextBackOff();
    queue_.Push(entry);
}

int ConnManager::NextBackOff()
{
    // Gives 2, 4, 8 and so on up to MaxBackOff. It grows across addresses, not per address, until
    // a connection opens or SetConnConfigs resets it.
    backOff_ = backOff_ == 0 ? 2 : std::min(backOff_ * 2, MaxBackOff);
    return backOff_;
}

void ConnManager::OnConnStatus(const CoreXmpp::XmppStatus& status, const CoreXmpp::XmppError& error)
{
    if (status == CoreXmpp::XmppStatusOpen)
        OnConnOpen();
    else if (status == CoreXmpp::XmppStatusClosed)
        OnConnClose(error);
    // Comes after the handling, so a retry is already queued when the thread gets the result.
    thread_.PostResult();
}

void ConnManager::OnConnOpen()
{
    ConnManagerLock lock(lock_);
    const int passes = passes_;
    // Drops the addresses still queued, which a successful login no longer needs.
    queue_.PopAll();
    currentIndex_ = 0;
    passes_ = 0;
    backOff_ = 0;
    connManagerLogger.Info(wxString::Format("OnConnOpen! Status:%d", static_cast<int>(state_)));
    if (state_ == FirstLogin)
        loginCallback_(LOGIN_CONNECTED, wxAny(100));
    else
        errorCallback_(ERROR_RECONNECTED, wxAny(passes >= retryLimit_));
    state_ = Connected;
}

void ConnManager::OnConnClose(const CoreXmpp::XmppError& error)
{
    ConnManagerLock lock(lock_);
    if (state_ == FirstLogin)
    {
        OnConnCloseAll(wxString::FromUTF8(ConnThread::NetworkFailureText));
        return;
    }
    if (error == CoreXmpp::XmppErrorConflict)
    {
        // Taken over by another login: nothing is retried, and sends must stop at once. A
        // second report of the same closure finds the manager idle and says nothing.
        if (state_ == Idle)
            return;
        state_ = Idle;
        errorCallback_(ERROR_LOGGED_IN_ELSEWHERE, wxAny(0));
        return;
    }
    const wxString reason = wxString::Format("OnConnClose, XmppError:%d", static_cast<int>(error));
    connManagerLogger.Info(reason);
    OnConnCloseAll(reason);
}

void ConnManager::OnConnCloseAll(const wxString& reason)
{
    ConnManagerLock lock(lock_);
    connManagerLogger.Info(wxString::Format("OnConnCloseAll! Status:%d, error:", static_cast<int>(state_)) + reason);
    if (state_ == Idle)
        return;
    if (state_ == FirstLogin)
    {
        // Only the last address's failure is reported: with three entries, those at index 0 and 1
        // just move on.
        if (currentIndex_ + 1 >= entries_.size())
            loginCallback_(LOGIN_FAILED, wxAny(reason));
        ++currentIndex_;
        return;
    }
    state_ = Reconnecting;
    if (entries_.empty())
        return;
    // The list has been tried to its end, which makes one pass. With two addresses and a limit of
    // 2, a lost connection leads to attempts 0, 1, 0, 1; the fourth failure brings passes_ to 2
    // and reports the disconnection.
    if (currentIndex_ >= entries_.size())
    {
        ++passes_;
        currentIndex_ = 0;
    }
    if (passes_ == retryLimit_)
    {
        errorCallback_(ERROR_DISCONNECTED, wxAny(0));
        // Nothing is queued from here; ReplaceConnConfigs can start the attempts again, even from
        // within this callback, as the lock is recursive.
        if (refresh_)
            refresh_();
        return;
    }
    RetryCurrent();
    ++currentIndex_;
}

ConnManager::State ConnManager::GetState() const
{
    ConnManagerLock lock(lock_);
    return state_;
}

void ConnManager::StartThread()
{
    queue_.running = true;
    thread_.Start();
}

void ConnManager::StopThread()
{
    {
        // Idle makes failures that still arrive be ignored. The lock is released before the thread
        // is stopped, because the thread's fail callback takes it too.
        ConnManagerLock lock(lock_);
        state_ = Idle;
        queue_.PopAll();
    }
    queue_.running = false;
    thread_.Stop();
}
