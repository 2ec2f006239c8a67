// Chat messages through the XMPP client to the test platform's server and back (its ack),
// measured as messages per second (pipelined) and the median latency (one at a time), beside
// the same bytes written raw over a TCP socket to a peer that answers with the same ack bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "ArrivalCounter.h"
#include "BenchStatistics.h"
#include "ClientIoThread.h"
#include "RoundTripMeasure.h"
#include "XmlWriter.h"
#include "XmppClient.h"
#include "XmppMessageChat.h"
#include "XmppStanzaBuilder.h"
#include "XmppTestServer.h"

using Clock = std::chrono::steady_clock;

namespace
{
const char* const Domain = "im.korvex.test";

using Result = RoundTripMeasure::Result;

CoreXmpp::XmppMessageChat Message(int index)
{
    CoreXmpp::XmppMessageChat message;
    message.SetTo("buyer@im.korvex.test/phone");
    // The large base keeps the last group at twelve digits (index 7 gives 100000000007), so ids do
    // not grow with the index and the stanzas stay as long as the one MeasureRaw sends.
    message.SetId("B1E2C3D4-0000-4000-8000-" + std::to_string(100000000000 + index));
    message.SetBody("您好，请问这件商品什么时候发货？[emo:12]");
    message.SetExtensions({{"time", "1451703845000"}});
    message.SetAckId("1" + message.GetId());
    return message;
}

// Drives the client from this thread but touches it only through handlers posted to the I/O
// thread, which also counts the acks. Login finishes before the measurement starts.
Result MeasureClient(int messages)
{
    XmppTestServer server(Domain, "http://im.korvex.test");
    server.AddAccount("seller", "secret");
    ClientIoThread thread;
    boost::asio::io_context& io = thread.Io();
    ArrivalCounter acks;
    CoreXmpp::XmppClient client(io);
    std::promise<void> open;
    boost::asio::post(io, [&] {
        client.AddStanzaHandler([&acks](const XmlElement& stanza) {
            if (stanza.GetName() == "ack")
                acks.Add();
            return true;
        });
        client.SignalStateChange.Connect([&open](CoreXmpp::XmppEngineState state) {
            // A promise takes one value, so this relies on Open being reported once in the run.
            if (state == CoreXmpp::XmppEngineState::Open)
                open.set_value();
        });
        CoreXmpp::XmppClientSettings settings{"seller", Domain, "bench", "secret",
                                              boost::asio::ip::address_v4::loopback(), server.GetPort()};
        client.Connect(settings);
    });
    open.get_future().wait();

    const Result result = RoundTripMeasure::Run(messages, [&](int index) {
        const XmlElement stanza = CoreXmpp::XmppStanzaBuilder::BuildMessage(Message(index));
        // The handler runs later on the I/O thread, when this call's local stanza may be gone, so
        // it carries a copy.
        boost::asio::post(io, [&client, stanza] { client.SendStanza(stanza); });
    }, acks);
    boost::asio::post(io, [&client] { client.Disconnect(); });
    thread.Stop();
    return result;
}

// The baseline: a peer thread answers each message-sized block with fixed ack bytes. A
// one-at-a-time phase gives the latencies, then a pipelined phase over the same connection gives
// the throughput.
Result MeasureRaw(int messages)
{
    const std::string bytes = CoreXmpp::XmppStanzaBuilder::BuildMessage(Message(0)).Str();
    XmlElement ackElement("ack");
    ackElement.SetAttr("id", Message(0).GetAckId());
    const std::string ack = ackElement.Str();

    boost::asio::io_context io;
    // Port 0 lets the system choose a free port, which connect reads back below. The acceptor
    // already listens once constructed, so connecting need not wait for the peer thread to reach
    // accept.
    boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
    std::thread peer([&] {
        boost::asio::ip::tcp::socket socket(io);
        acceptor.accept(socket);
        std::string buffer(bytes.size(), '\0');
        boost::system::error_code error;
        while (!error)
        {
            // Returns only with a full buffer or an error. All messages are the same bytes here,
            // so length alone separates them; the closed connection ends the loop.
            boost::asio::read(socket, boost::asio::buffer(buffer), error);
            if (!error)
                boost::asio::write(socket, boost::asio::buffer(ack), error);
        }
    });
    boost::asio::ip::tcp::socket socket(io);
    socket.connect(acceptor.local_endpoint());
    // Otherwise Nagle's algorithm could hold back small writes until earlier data is acknowledged,
    // and distort the timings.
    socket.set_option(boost::asio::ip::tcp::no_delay(true));
    std::string reply(ack.size(), '\0');

    std::vector<double> latencies;
    // A quarter of the count is enough for a median: 20000 messages give 5000 samples. The minimum
    // of 4 in main guarantees at least one.
    for (int i = 0; i < messages / 4; ++i)
    {
        const auto start = Clock::now();
        boost::asio::write(socket, boost::asio::buffer(bytes));
        boost::asio::read(socket, boost::asio::buffer(reply));
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const auto start = Clock::now();
    // Acks must be drained while the messages are being written. Otherwise the socket buffers
    // could fill in both directions and leave both sides blocked in write.
    std::thread reader([&] {
        std::string replies(ack.size(), '\0');
        for (int i = 0; i < messages; ++i)
            boost::asio::read(socket, boost::asio::buffer(replies));
    });
    for (int i = 0; i < messages; ++i)
        boost::asio::write(socket, boost::asio::buffer(bytes));
    // The clock is read after the last ack, not after the last write.
    reader.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Closing ends the peer's pending read; joining first would wait forever.
    socket.close();
    peer.join();
    return {messages / seconds, BenchStatistics::Median(latencies)};
}
}

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which the minimum turns into 4.
    const int messages = argc > 1 ? std::max(4, std::atoi(argv[1])) : 20000;
    const Result client = MeasureClient(messages);
    const Result raw = MeasureRaw(messages);
    std::printf("%d chat messages, each answered by an ack\n", messages);
    std::printf("client to test platform: %10.0f messages/s, median latency %8.1f us\n", client.perSecond,
                client.medianMicroseconds);
    std::printf("raw socket, same bytes:  %10.0f messages/s, median latency %8.1f us\n", raw.perSecond,
                raw.medianMicroseconds);
    // Throughput below 1 or latency above 1 means the client is slower than the bare socket.
    std::printf("client / raw: throughput %.2f, median latency %.2f\n", client.perSecond / raw.perSecond,
                client.medianMicroseconds / raw.medianMicroseconds);
    return client.perSecond > 0 ? 0 : 1;
}
