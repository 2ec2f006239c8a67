/*
 * Gives a test an XmppClient that lives on a private io_context thread while the test stays on its
 * own. Calls go in through Run, which posts to that thread and blocks for the result; reports come
 * back through handlers that append to records under one mutex. The waiting methods poll those
 * records, so a test connects, waits for a state or stanza, then reads what was collected. The
 * records are not cleared between connections.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "WaitUntil.h"
#include "XmppClient.h"

// Runs one XmppClient on a thread of its own, as the XMPP thread does, and records what it
// reports: states, the error of the closure, stanzas that reach its handler, and traffic.
class XmppClientHarness
{
public:
    // The thread starts in the initialiser list, before client_, the mutex and the records exist.
    // That holds because the loop touches only io_ until the body posts its first task, when all
    // members are built. The work guard keeps run() from returning while the loop is still empty.
    explicit XmppClientHarness(std::chrono::milliseconds handshakeTimeout = CoreXmpp::XmppClient::DefaultHandshakeTimeout)
        : work_(boost::asio::make_work_guard(io_)), thread_([this] { io_.run(); })
    {
        Run([this, handshakeTimeout] {
            client_ = std::make_unique<CoreXmpp::XmppClient>(io_, handshakeTimeout);
            client_->SignalStateChange.Connect([this](CoreXmpp::XmppEngineState state) {
                std::lock_guard<std::mutex> lock(mutex_);
                states_.push_back(state);
            });
            client_->SignalLogInput.Connect([this](const char* data, std::size_t size) {
                std::lock_guard<std::mutex> lock(mutex_);
                input_.append(data, size);
            });
            client_->SignalLogOutput.Connect([this](const char* data, std::size_t size) {
                std::lock_guard<std::mutex> lock(mutex_);
                output_.append(data, size);
            });
            // The stanza is recorded whatever the handler answers; the answer itself follows
            // takeAll_, which is false until a test sets it.
            client_->AddStanzaHandler([this](const XmlElement& stanza) {
                std::lock_guard<std::mutex> lock(mutex_);
                stanzas_.push_back(stanza.Str());
                return takeAll_.load();
            });
        });
    }

    ~XmppClientHarness()
    {
        // The client goes first and on its own thread, while the loop still runs to carry the
        // task. stop() then ends run() even with handlers left in the queue, so join() does not
        // wait for those.
        Run([this] { client_.reset(); });
        work_.reset();
        io_.stop();
        thread_.join();
    }

    // Runs the function on the client's thread and waits for its result.
    template <typename Function>
    auto Run(Function function) -> decltype(function())
    {
        // An exception in the function is kept by the packaged task and thrown again by get().
        // Calling Run from the client's own thread would block forever, since the posted task
        // needs the very thread that waits.
        std::packaged_task<decltype(function())()> task(function);
        auto result = task.get_future();
        boost::asio::post(io_, [&task] { task(); });
        return result.get();
    }

    CoreXmpp::XmppClient& Client() { return *client_; }
    boost::asio::io_context& Io() { return io_; }

    void Connect(const std::string& user, const std::string& password, const std::string& domain,
                 const std::string& resource, unsigned short port)
    {
        CoreXmpp::XmppClientSettings settings;
        settings.user = user;
        settings.password = password;
        settings.domain = domain;
        settings.resource = resource;
        settings.address = boost::asio::ip::address_v4::loopback();
        settings.port = port;
        Run([this, settings] { client_->Connect(settings); });
    }

    bool WaitForState(CoreXmpp::XmppEngineState state, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        // Looks at the whole record, so a state reached before this call, even on an earlier
        // connection, counts at once.
        return WaitUntil([this, state] { return Count(state) > 0; }, timeout);
    }

    int Count(CoreXmpp::XmppEngineState state)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int count = 0;
        for (CoreXmpp::XmppEngineState seen : states_)
            count += seen == state ? 1 : 0;
        return count;
    }

    CoreXmpp::XmppError Error()
    {
        return Run([this] { return client_->GetError(); });
    }

    // Waits for the closure and answers its error, or -1 when none came.
    int WaitForClosure(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        if (!WaitForState(CoreXmpp::XmppEngineState::Closed, timeout))
            return -1;
        return Error();
    }

    void TakeAllStanzas(bool take) { takeAll_ = take; }

    std::vector<std::string> Stanzas()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stanzas_;
    }

    bool WaitForStanza(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return !WaitForStanzaWhere([&text](const std::string& stanza) { return stanza == text; }, timeout).empty();
    }

    // Answers the first stanza that passes the check, or an empty text after the time-out.
    std::string WaitForStanzaWhere(const std::function<bool(const std::string&)>& check,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        std::string found;
        WaitUntil([&] {
            // Each poll scans a fresh copy from the start, so the check runs without the mutex
            // held and stanzas that came before the call are found too.
            for (const std::string& stanza : Stanzas())
            {
                if (check(stanza))
                {
                    found = stanza;
                    return true;
                }
            }
            return false;
        }, timeout);
        return found;
    }

    std::string Input()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return input_;
    }

    std::string Output()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }

private:
    // The order matters: io_ must exist before the guard and the thread that use it, and is
    // destroyed after them.
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread thread_;
    std::unique_ptr<CoreXmpp::XmppClient> client_;
    std::mutex mutex_;
    std::vector<CoreXmpp::XmppEngineState> states_;
    std::vector<std::string> stanzas_;
    std::string input_;
    std::string output_;
    std::atomic<bool> takeAll_{false};
};
