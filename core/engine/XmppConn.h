#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "XmppStatus.h"
#include "XmppThread.h"

namespace CoreXmpp
{
class XmppClient;
enum class XmppEngineState;

// The connection: owns the XMPP thread, watches each session's client and turns its state
// into the session status, and turns its raw traffic into the two log callbacks.
class XmppConn
{
public:
    using StatusCallback = std::function<void(XmppStatus status, XmppError error)>;
    using LogCallback = std::function<void(const std::wstring& text)>;

    explicit XmppConn(StatusCallback statusCallback);
    ~XmppConn();
    XmppConn(const XmppConn&) = delete;
    XmppConn& operator=(const XmppConn&) = delete;

    // Before the first login.
    void SetLogCallbacks(LogCallback in, LogCallback out);

    XmppThread& Thread() { return thread_; }
    // The current session's client or null. XMPP thread only.
    XmppClient* Client() const { return thread_.GetClient(); }

    // Quits and joins the XMPP thread; no callback runs afterwards.
    void Stop() { thread_.Stop(); }

private:
    void OnClientCreated();
    void OnStateChange(const XmppClient& client, XmppEngineState state);
    static void Log(const LogCallback& callback, const char* prefix, const char* data, std::size_t size);

    StatusCallback statusCallback_;
    LogCallback inLogCallback_;
    LogCallback outLogCallback_;
    // Last, so that it is stopped before the callbacks go.
    XmppThread thread_;
};
}
