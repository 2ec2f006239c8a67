// The XMPP client against gloox (a mature C++ XMPP library, here only as a yardstick) on the
// same private Prosody: each sends chat messages to its own full JID, which the server routes
// straight back. Prints messages per second (pipelined), the median round trip (one at a time)
// and the process CPU time per message of the pipelined phase (the server is another
// process), with the client/gloox ratios; then how long after a contact's namespace bomb (a
// 60,000-byte URI over 15,000 empty children, relayed by Prosody) the next message is read,
// which bounds how long the bomb holds the client's thread. Argument: the number of messages
// (default 20000).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <boost/asio/post.hpp>
#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/message.h>
#include <gloox/messagehandler.h>
#include <unistd.h>

#include "ArrivalCounter.h"
#include "BenchStatistics.h"
#include "ClientIoThread.h"
#include "ProsodyServer.h"
#include "RoundTripMeasure.h"
#include "XmppClient.h"

namespace
{
const char* const Domain = "bench.test";
const char* const Body = "您好，请问这件商品什么时候发货？[emo:12]";

using Result = RoundTripMeasure::Result;

std::string MessageId(int index) { return "bench-" + std::to_string(index); }

// Logs the client in on its thread, counting the messages that come back; false when the
// login failed.
bool LogIn(CoreXmpp::XmppClient& client, boost::asio::io_context& io, const ProsodyServer& server,
           ArrivalCounter& arrivals)
{
    // Shared with the state handler, which outlives this call.
    auto open = std::make_shared<std::promise<bool>>();
    auto reported = std::make_shared<bool>(false);
    std::future<bool> opened = open->get_future();
    boost::asio::post(io, [&client, &arrivals, &server, open, reported] {
        client.AddStanzaHandler([&arrivals](const XmlElement& stanza) {
            if (stanza.GetName() == "message")
                arrivals.Add();
            return true;
        });
        // Only the login's outcome: the closure at the end is no news.
        client.SignalStateChange.Connect([open, reported](CoreXmpp::XmppEngineState state) {
            if (*reported || (state != CoreXmpp::XmppEngineState::Open && state != CoreXmpp::XmppEngineState::Closed))
                return;
            *reported = true;
            open->set_value(state == CoreXmpp::XmppEngineState::Open);
        });
        client.Connect({"seller", Domain, "client", "secret", boost::asio::ip::address_v4::loopback(), server.Port()});
    });
    return opened.get();
}

Result MeasureClient(const ProsodyServer& server, int messages)
{
    ClientIoThread thread;
    boost::asio::io_context& io = thread.Io();
    ArrivalCounter arrivals;
    CoreXmpp::XmppClient client(io);
    Result result;
    if (LogIn(client, io, server, arrivals))
    {
        const std::string self = std::string("seller@") + Domain + "/client";
        result = RoundTripMeasure::Run(messages, [&](int index) {
            XmlElement stanza("message");
            stanza.SetAttr("to", self);
            stanza.SetAttr("type", "chat");
            stanza.SetAttr("id", MessageId(index));
            stanza.AddChild("body").SetText(Body);
            boost::asio::post(io, [&client, stanza = std::move(stanza)] { client.SendStanza(stanza); });
        }, arrivals);
    }
    boost::asio::post(io, [&client] { client.Disconnect(); });
    thread.Stop();
    return result;
}

struct BombTimes
{
    // From sending the bomb to reading the message sent right after it; negative when either
    // did not come back.
    double wallMilliseconds = -1;
    // This process's CPU time meanwhile: the client's share, the rest is the server's.
    double clientCpuMilliseconds = -1;
};

BombTimes TimeNamespaceBomb(const ProsodyServer& server)
{
    ClientIoThread thread;
    boost::asio::io_context& io = thread.Io();
    ArrivalCounter arrivals;
    CoreXmpp::XmppClient client(io);
    BombTimes times;
    if (LogIn(client, io, server, arrivals))
    {
        const std::string self = std::string("seller@") + Domain + "/client";
        std::string bomb = "<message type='chat' id='bomb' to='" + self + "'><body>b</body><x xmlns='urn:" +
                           std::string(60000, 'u') + "'>";
        for (int i = 0; i < 15000; ++i)
            bomb += "<a/>";
        bomb += "</x></message><message type='chat' id='after' to='" + self + "'><body>after</body></message>";
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = BenchStatistics::ProcessCpuMicroseconds();
        boost::asio::post(io, [&client, &bomb] { client.SendRaw(bomb); });
        if (arrivals.WaitFor(2))
        {
            times.wallMilliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            times.clientCpuMilliseconds = (BenchStatistics::ProcessCpuMicroseconds() - cpuStart) / 1000;
        }
    }
    boost::asio::post(io, [&client] { client.Disconnect(); });
    thread.Stop();
    return times;
}

// gloox reads on its own thread, blocked in recv; sends go out from the driver's thread, which
// gloox's connection guards with its own lock.
class GlooxPeer : public gloox::ConnectionListener, public gloox::MessageHandler
{
public:
    GlooxPeer(const ProsodyServer& server, ArrivalCounter& arrivals)
        : self_(std::string("seller@") + Domain + "/gloox"), client_(self_, "secret", server.Port()), arrivals_(arrivals)
    {
        client_.setServer("127.0.0.1");
        client_.setTls(gloox::TLSDisabled);
        client_.setCompression(false);
        client_.setSASLMechanisms(gloox::SaslMechPlain);
        client_.registerConnectionListener(this);
        client_.registerMessageHandler(this);
    }

    bool Start()
    {
        if (!client_.connect(false))
            return false;
        thread_ = std::thread([this] {
            while (client_.recv(-1) == gloox::ConnNoError)
            {
            }
            SetOpen(false);
        });
        return open_.get_future().get();
    }

    void Send(int index)
    {
        gloox::Message message(gloox::Message::Chat, self_, Body);
        message.setID(MessageId(index));
        client_.send(message);
    }

    void Stop()
    {
        client_.disconnect();
        if (thread_.joinable())
            thread_.join();
    }

    void onConnect() override { SetOpen(true); }
    void onDisconnect(gloox::ConnectionError) override { SetOpen(false); }
    bool onTLSConnect(const gloox::CertInfo&) override { return true; }
    void handleMessage(const gloox::Message&, gloox::MessageSession*) override { arrivals_.Add(); }

private:
    void SetOpen(bool open)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!opened_)
        {
            opened_ = true;
            open_.set_value(open);
        }
    }

    const gloox::JID self_;
    gloox::Client client_;
    ArrivalCounter& arrivals_;
    std::thread thread_;
    std::mutex mutex_;
    bool opened_ = false;
    std::promise<bool> open_;
};

Result MeasureGloox(const ProsodyServer& server, int messages)
{
    ArrivalCounter arrivals;
    GlooxPeer peer(server, arrivals);
    Result result;
    if (peer.Start())
        result = RoundTripMeasure::Run(messages, [&peer](int index) { peer.Send(index); }, arrivals);
    peer.Stop();
    return result;
}

void Print(const char* name, const Result& result)
{
    std::printf("%-8s %10.0f messages/s   median round trip %8.1f us   CPU %6.2f us/message\n", name,
                result.perSecond, result.medianMicroseconds, result.cpuMicrosecondsPerMessage);
}
}

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::max(8, std::atoi(argv[1])) : 20000;
    const std::string folder = (std::filesystem::temp_directory_path() / ("prosody-bench-" + std::to_string(::getpid()))).string();
    int status = 1;
    {
        ProsodyServer server(Domain, folder);
        if (!server.AddAccount("seller", "secret") || !server.Start())
        {
            std::fprintf(stderr, "Prosody did not start:\n%s\n", server.Log().c_str());
            return 1;
        }
        const Result client = MeasureClient(server, messages);
        const Result gloox = MeasureGloox(server, messages);
        const BombTimes bomb = TimeNamespaceBomb(server);
        std::printf("%d chat messages to the sender's own JID through Prosody\n", messages);
        Print("client", client);
        Print("gloox", gloox);
        if (client.perSecond > 0 && gloox.perSecond > 0)
        {
            std::printf("client / gloox: throughput %.2f, median round trip %.2f, CPU per message %.2f\n",
                        client.perSecond / gloox.perSecond, client.medianMicroseconds / gloox.medianMicroseconds,
                        client.cpuMicrosecondsPerMessage / gloox.cpuMicrosecondsPerMessage);
            status = 0;
        }
        std::printf("namespace bomb through Prosody: the message after it was read %.1f ms after the bomb was "
                    "sent; the client's CPU time meanwhile %.1f ms\n",
                    bomb.wallMilliseconds, bomb.clientCpuMilliseconds);
        if (bomb.wallMilliseconds < 0)
        {
            std::fprintf(stderr, "the bomb or the message after it did not come back\n");
            status = 1;
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
