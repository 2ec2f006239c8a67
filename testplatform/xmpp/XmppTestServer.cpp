/*
 * Runs an XMPP server on a loopback port, with accepting, sessions and timers all driven by one io
 * thread. Calls that act on a session go through ForUser and RunOnThread, which post the work to
 * that thread and wait for it. Sessions report back through the callbacks in `host_`; an incoming
 * stanza is recorded first and then acknowledged by the rule for its kind. `mutex_` guards the
 * records, accounts and rules shared with callers, and `changed_` wakes those who wait.
 */
#include "XmppTestServer.h"

#include <algorithm>

#include <future>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "WildcardPattern.h"
#include "XmlWriter.h"

XmppTestServer::XmppTestServer(std::string domain, std::string extensionNamespace)
    : acceptor_(io_, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)),
      noticeNamespace_(extensionNamespace + "/notice")
{
    port_ = acceptor_.local_endpoint().port();
    host_.domain = std::move(domain);
    // Runs for a session's login while callers may be adding accounts, hence the lock. An unknown
    // node fails just as a wrong password does.
    host_.checkPassword = [this](const std::string& node, const std::string& password) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = accounts_.find(node);
        return found != accounts_.end() && found->second == password;
    };
    host_.onLogin = [this](const XmppLoginRecord& login) {
        std::lock_guard<std::mutex> lock(mutex_);
        logins_.push_back(login);
        changed_.notify_all();
    };
    host_.onStanza = [this](XmppTestServerSession& session, const XmlElement& stanza) { OnStanza(session, stanza); };
    host_.onClosed = [this](const XmppTestServerSession& session) { OnClosed(session); };
    // The first accept is queued and all callbacks are set before the thread starts, so no
    // connection meets a half-filled `host_`.
    Accept();
    thread_ = std::thread([this] {
        // Keeps run() from returning when nothing is pending, for instance after an accept error;
        // RunOnThread would otherwise wait for work that nobody runs.
        auto work = boost::asio::make_work_guard(io_);
        io_.run();
    });
}

XmppTestServer::~XmppTestServer()
{
    // Sessions are dropped on their own thread while it still runs. Stopping first would leave
    // this posted work undone and the wait without end.
    RunOnThread([this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        const auto sessions = sessions_;
        for (const auto& session : sessions)
            session->Drop();
        sessions_.clear();
    });
    io_.stop();
    thread_.join();
}

void XmppTestServer::AddAccount(const std::string& node, const std::string& password)
{
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[node] = password;
}

bool XmppTestServer::Push(const std::string& jid, const XmlElement& stanza)
{
    const bool delivered = ForUser(jid, [&stanza](XmppTestServerSession& session) { session.Send(stanza); });
    // The observer runs on the caller's thread, after the io thread has handed the stanza to the
    // sessions, and only if one matched. PushRaw does not report to it.
    if (delivered && deliveryObserver_)
        deliveryObserver_(jid, stanza);
    return delivered;
}

bool XmppTestServer::PushRaw(const std::string& jid, const std::string& text)
{
    return ForUser(jid, [&text](XmppTestServerSession& session) { session.SendRaw(text); });
}

bool XmppTestServer::PushStream(const std::string& jid, Generator generator)
{
    {
        // Released before ForUser, because the io thread takes the same mutex in its callbacks and
        // the caller waits for that thread. The reset comes first so that an older stream's count
        // is not taken for this one's.
        std::lock_guard<std::mutex> lock(mutex_);
        streamWritten_.reset();
    }
    // Capturing `generator` by reference works because ForUser returns only after the action has
    // run. The completion callback may come later and so captures only `this`.
    return ForUser(jid, [this, &generator](XmppTestServerSession& session) {
        session.SendFrom(generator, [this](std::uint64_t bytes) {
            std::lock_guard<std::mutex> lock(mutex_);
            streamWritten_ = bytes;
            changed_.notify_all();
        });
    });
}

std::optional<std::uint64_t> XmppTestServer::WaitForStreamWritten(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return streamWritten_.has_value(); });
    return streamWritten_;
}

bool XmppTestServer::SendConflict(const std::string& jid)
{
    return ForUser(jid, [](XmppTestServerSession& session) { session.SendConflict(); });
}

bool XmppTestServer::Drop(const std::string& jid)
{
    return ForUser(jid, [](XmppTestServerSession& session) { session.Drop(); });
}

void XmppTestServer::RefuseConnections(bool refuse)
{
    refusing_ = refuse;
}

bool XmppTestServer::StopReading(const std::string& jid)
{
    return ForUser(jid, [](XmppTestServerSession& session) { session.StopReading(); });
}

bool XmppTestServer::IsOnline(const std::string& jid)
{
    // An action that does nothing: only whether a session matched counts.
    return ForUser(jid, [](XmppTestServerSession&) {});
}

bool XmppTestServer::WaitForOnline(const std::string& jid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 2 ms, and looks once before it checks the deadline, so a time-out of 0 still
    // finds a user who is already online.
    while (!IsOnline(jid))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void XmppTestServer::WithholdAcks(char kind, bool withhold)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The kind is the first character of an ack id: a rule for 'm' covers "m7". Withholding and
    // delay are set separately, and changing one leaves the other as it was.
    ackRules_[kind].withhold = withhold;
}

void XmppTestServer::DelayAcks(char kind, std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ackRules_[kind].delay = delay;
}

std::vector<XmppLoginRecord> XmppTestServer::GetLogins() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return logins_;
}

std::vector<std::string> XmppTestServer::GetTakenMessageIds(const std::string& bareJid) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = taken_.find(bareJid);
    return found == taken_.end() ? std::vector<std::string>() : found->second;
}

std::vector<std::string> XmppTestServer::GetReceived(const std::string& bareJid) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const Received& received : received_)
    {
        if (received.bareJid == bareJid)
            texts.push_back(received.text);
    }
    return texts;
}

std::string XmppTestServer::WaitForStanza(const std::string& bareJid, const std::string& pattern,
                                          std::chrono::milliseconds timeout) const
{
    const WildcardPattern wildcard(pattern);
    std::string found;
    std::unique_lock<std::mutex> lock(mutex_);
    // Searches the record from its start, so a stanza that came before the call counts and the
    // oldest match is returned. A time-out leaves the result empty.
    changed_.wait_for(lock, timeout, [&] {
        for (const Received& received : received_)
        {
            if (received.bareJid == bareJid && wildcard.Matches(received.text))
            {
                found = received.text;
                return true;
            }
        }
        return false;
    });
    return found;
}

void XmppTestServer::Accept()
{
    acceptor_.async_accept([this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
        // Accepting ends here when the destructor closes the acceptor, as no new accept is queued.
        if (error)
            return;
        // A refused client does get its TCP connection, which is then closed at once. Accepting
        // goes on, so that later connections can be let in when the flag is cleared.
        if (refusing_)
        {
            boost::system::error_code ignored;
            socket.close(ignored);
            Accept();
            return;
        }
        auto session = std::make_shared<XmppTestServerSession>(std::move(socket), host_,
                                                               "s" + std::to_string(++nextStreamId_));
        // Listed before it starts, so the session is owned here and can be found by ForUser from
        // its first step on.
        sessions_.push_back(session);
        session->Start();
        Accept();
    });
}

void XmppTestServer::OnStanza(XmppTestServerSession& session, const XmlElement& stanza)
{
    const std::string ackId = AckIdOf(stanza);
    AckRule rule;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The ack is decided as the stanza is recorded: a case that saw it arrive and then
        // changes the rules does not change what this stanza gets.
        if (!ackId.empty())
            rule = ackRules_[ackId[0]];
        received_.push_back({session.GetBareJid(), XmlWriter::Write(stanza)});
        if (stanza.Is("message", XmppNamespaces::Client) && !stanza.GetAttr("id").empty())
        {
            std::vector<std::string>& taken = taken_[session.GetBareJid()];
            // A message sent again under the same id is listed once, in the place of its first
            // arrival, while `received_` keeps both copies.
            if (std::find(taken.begin(), taken.end(), stanza.GetAttr("id")) == taken.end())
                taken.push_back(stanza.GetAttr("id"));
        }
        changed_.notify_all();
    }
    // Comes after the recording, so a client that has its ack can count on the stanza being in the
    // record. The lock is released by then, and the copied rule is used.
    if (!ackId.empty())
        Acknowledge(session, ackId, rule);
}

std::string XmppTestServer::AckIdOf(const XmlElement& stanza) const
{
    const bool iq = stanza.Is("iq", XmppNamespaces::Client);
    const bool acked = iq || stanza.Is("message", XmppNamespaces::Client) || stanza.Is("presence", XmppNamespaces::Client);
    // An iq carries its ack request in the notice namespace, a message or presence in the client
    // one. Without a request the id is empty, and OnStanza then sends no ack.
    const XmlElement* req = stanza.FirstChild("req", iq ? noticeNamespace_ : XmppNamespaces::Client);
    return acked && req ? req->GetAttr("id") : std::string();
}

void XmppTestServer::Acknowledge(XmppTestServerSession& session, const std::string& ackId, const AckRule& rule)
{
    if (rule.withhold)
        return;
    XmlElement ack("ack");
    ack.SetAttr("id", ackId);
    if (rule.delay.count() == 0)
    {
        session.Send(ack);
        return;
    }
    // The handler holds the timer, since destroying it would cancel the wait. The session is held
    // weakly, so a pending ack does not keep a closed one alive. Later stanzas are not held up:
    // with a delay of 200 ms on one kind, acks of another kind can overtake it.
    auto timer = std::make_shared<boost::asio::steady_timer>(io_, rule.delay);
    std::weak_ptr<XmppTestServerSession> weak = session.shared_from_this();
    timer->async_wait([timer, weak, ack](const boost::system::error_code& error) {
        auto target = weak.lock();
        if (!error && target)
            target->Send(ack);
    });
}

void XmppTestServer::OnClosed(const XmppTestServerSession& session)
{
    // Removed after the current handler returns: the session may be inside its own callback.
    boost::asio::post(io_, [this, target = &session] {
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        {
            if (it->get() == target)
            {
                sessions_.erase(it);
                return;
            }
        }
    });
}

bool XmppTestServer::ForUser(const std::string& jid, const std::function<void(XmppTestServerSession&)>& action)
{
    bool found = false;
    RunOnThread([&] {
        // The copy holds the sessions alive and keeps the loop valid even if an action changes the
        // list. The action runs for each session that matches, so one JID can reach several.
        const auto sessions = sessions_;
        for (const auto& session : sessions)
        {
            if (session->Matches(jid))
            {
                action(*session);
                found = true;
            }
        }
    });
    return found;
}

// Must not be called on the io thread, which would then wait for work that only it can run, nor
// with `mutex_` held, which handlers queued earlier may need.
void XmppTestServer::RunOnThread(const std::function<void()>& function)
{
    std::promise<void> done;
    // Capturing by reference is sound because this call does not return before the posted work has
    // set the promise.
    boost::asio::post(io_, [&] {
        function();
        done.set_value();
    });
    done.get_future().wait();
}
