#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "XmlElement.h"
#include "XmppClient.h"
#include "XmppClientSettings.h"
#include "XmppSignal.h"

namespace CoreXmpp
{
// The XMPP thread: one io_context run by one thread from construction to Stop. It runs the
// session's client, its socket and every callback of the session. Other threads hand it work
// only by posting (login, disconnect, send a stanza, send raw text), handled one at a time in
// the order posted.
class XmppThread
{
public:
    XmppThread();
    ~XmppThread();
    XmppThread(const XmppThread&) = delete;
    XmppThread& operator=(const XmppThread&) = delete;

    // Any thread. Work posted once Stop has begun is dropped.
    void PostLogin(const XmppClientSettings& settings);
    void PostDisconnect();
    // Ends the session and returns once the XMPP thread has done so, closure report and log
    // lines included: a process may end right after it returns. From the XMPP thread itself it
    // only posts, as PostDisconnect does.
    void Disconnect();
    void PostStanza(std::unique_ptr<XmlElement> stanza);
    void PostRaw(std::string text);
    // Runs the work on the XMPP thread, after what was posted before; dropped once Stop has begun.
    void PostWork(std::function<void()> work);

    // Ends a remaining session quietly, then quits and joins the thread. Not from the XMPP
    // thread itself.
    void Stop();

    // The current session's client, null before the first login and after a logout. XMPP
    // thread only.
    XmppClient* GetClient() const { return client_.get(); }

    // Raised on the XMPP thread right after a session's client is created, before it connects.
    XmppSignal<> SignalClientCreated;

private:
    // False when the work was dropped.
    template <typename Work>
    bool Post(Work work);

    // Runs the handlers until Stop, each failure logged and left behind.
    void Run();
    void OnLogin(const XmppClientSettings& settings);
    void OnDisconnect();
    void OnSendStanza(const XmlElement& stanza);
    void OnSendRaw(const std::string& text);
    void EndQuietly();

    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::unique_ptr<XmppClient> client_;
    std::atomic<bool> quitting_{false};
    std::thread thread_;
};
}
