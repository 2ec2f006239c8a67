// Hostile input: how long one stanza of N attributes takes to read (parser and receive tasks)
// next to one of N characters of text and one of as many bytes of text, as ratios (for N/2
// and N, which must stay below the stanza size limit); a start tag of 978 KB arriving in
// 64-byte pieces, with '>' in every value and without; a namespace bomb (a 60,000-byte URI over
// 15,000 empty children); and how long the engine takes to give up on a 100 MB HTTP reply and
// how long Stop takes after it. Argument: N (default 40000; the tag shrinks with a smaller N).
// Run from the program folder, which holds "keys.cfg" and "platform.cfg".
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <cpprest/json.h>
#include <unistd.h>
#include <wx/init.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "HttpMessage.h"
#include "HttpResultGetServerIps.h"
#include "IMClient.h"
#include "StreamingHttpServer.h"
#include "TestPlatform.h"
#include "XmlStreamParser.h"
#include "XmlWriter.h"
#include "XmppMessageReciveTask.h"
#include "XmppPlatformNamespaces.h"

using Clock = std::chrono::steady_clock;

namespace
{
double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of several reads of one stream holding the stanza, in milliseconds.
double ReadTime(const std::string& stanza, std::size_t piece = 16384)
{
    const std::string stream = XmlWriter::StreamHeader(XmppNamespaces::Client, {}) + stanza;
    double best = 1e300;
    for (int run = 0; run < 5; ++run)
    {
        int chats = 0;
        CoreXmpp::XmppMessageReciveTask task(CoreXmpp::XmppPlatformNamespaces::Extension(),
                                             [&chats](const CoreXmpp::IXmppMessageChat&) { ++chats; });
        XmlStreamParser parser;
        parser.SetHandlers(nullptr, [&task](const XmlElement& element) { task.HandleStanza(element); }, nullptr,
                           nullptr);
        const auto start = Clock::now();
        // In the pieces the client reads from its socket.
        for (std::size_t at = 0; at < stream.size(); at += piece)
            parser.Feed(stream.data() + at, std::min<std::size_t>(piece, stream.size() - at));
        best = std::min(best, MillisecondsSince(start));
        if (chats != 1)
            std::fprintf(stderr, "the stanza was not read\n");
    }
    return best;
}

std::string Head()
{
    return "<message type='chat' id='m' from='buyer@im.korvex.test/r' to='shop@im.korvex.test/r'";
}

void CompareAttributesWithText(int count)
{
    std::string attributes = Head();
    for (int i = 0; i < count; ++i)
        attributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    attributes += "><body>x</body></message>";
    const std::string text = Head() + "><body>" + std::string(static_cast<std::size_t>(count), 'x') + "</body></message>";
    const std::string sameBytes = Head() + "><body>" + std::string(attributes.size(), 'x') + "</body></message>";
    const double attributeTime = ReadTime(attributes);
    const double textTime = ReadTime(text);
    const double sameBytesTime = ReadTime(sameBytes);
    std::printf("%d attributes (%zu bytes): %.2f ms; %d characters of text: %.2f ms; ratio %.1f\n", count,
                attributes.size(), attributeTime, count, textTime, attributeTime / textTime);
    std::printf("%zu bytes of text: %.2f ms; attributes per byte against text per byte: ratio %.1f\n",
                sameBytes.size(), sameBytesTime, attributeTime / sameBytesTime);
}

// The tag's values hold '>' or not; either way it must cost about its length once.
void CompareTagsWithAndWithoutGreaterThan(std::size_t tagBytes)
{
    std::string plain = Head();
    std::string withGreaterThan = Head();
    for (int i = 0; withGreaterThan.size() < tagBytes; ++i)
    {
        plain += " a" + std::to_string(i) + "='v-v'";
        withGreaterThan += " a" + std::to_string(i) + "='v>v'";
    }
    const std::string end = "><body>x</body></message>";
    const double plainTime = ReadTime(plain + end, 64);
    const double greaterThanTime = ReadTime(withGreaterThan + end, 64);
    std::printf("a %zu-byte start tag in 64-byte pieces: %.2f ms with '>' in every value, %.2f ms without; ratio %.1f\n",
                withGreaterThan.size(), greaterThanTime, plainTime, greaterThanTime / plainTime);
}

void TimeNamespaceBomb()
{
    const std::string uri = "urn:" + std::string(60000, 'u');
    std::string bomb = Head() + "><body>b</body><x xmlns='" + uri + "'>";
    for (int i = 0; i < 15000; ++i)
        bomb += "<a/>";
    bomb += "</x></message>";
    std::printf("namespace bomb (%zu bytes, a %zu-byte URI over 15,000 children): read in %.2f ms\n", bomb.size(),
                uri.size(), ReadTime(bomb));
}

// Waits for one request to come back from the engine.
class HandBack
{
public:
    IMClient::HttpMsgCallback Callback()
    {
        return [this](IMsg* message) {
            std::lock_guard<std::mutex> lock(mutex_);
            errorText_ = message->GetMsgResult()->GetErrorInfo().utf8_string();
            delete message;
            done_ = true;
            changed_.notify_all();
        };
    }

    bool Wait(std::string& errorText)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool done = changed_.wait_for(lock, std::chrono::seconds(120), [this] { return done_; });
        errorText = errorText_;
        return done;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::string errorText_;
};

bool TimeHugeReply(const std::string& home)
{
    const std::uint64_t replyBytes = 100u * 1024 * 1024;
    StreamingHttpServer server([replyBytes] {
        auto sent = std::make_shared<std::uint64_t>(0);
        return [sent, replyBytes]() -> std::string {
            if (*sent >= replyBytes)
                return std::string();
            std::string piece = *sent == 0 ? "{\"responsecode\":\"x200\",\"data\":\"" : "";
            piece.resize(64 * 1024, 'x');
            *sent += piece.size();
            return piece;
        };
    });
    TestPlatform platform(TestDataSet::Small());
    web::json::value config = web::json::value::parse(platform.ClientConfigText());
    config["imHttp"]["port"] = web::json::value::number(server.GetPort());
    const std::string path = home + "/im.cfg";
    if (FILE* file = std::fopen(path.c_str(), "w"))
    {
        const std::string text = config.serialize();
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ClientConfig::Instance()->ParseFile(path);

    IMClient* client = IMClient::Instance();
    client->SetStopPause(std::chrono::milliseconds(0));
    client->Start();
    auto* message = new HttpMessage(MSG_GET_SERVER_IPS);
    message->SetAddress("im/getIps");
    message->SetMsgResult(new HttpResultGetServerIps);
    HandBack handBack;
    const auto start = Clock::now();
    client->PostHttpMsg(message, handBack.Callback());
    std::string errorText;
    const bool done = handBack.Wait(errorText);
    const double failedAfter = MillisecondsSince(start);
    const auto stopStart = Clock::now();
    client->Stop();
    const double stopTime = MillisecondsSince(stopStart);
    const auto written = server.WaitForBodyWritten(std::chrono::seconds(60));
    std::printf("100 MB reply: failed after %.1f ms with \"%s\"; the server wrote %.1f MB; Stop took %.1f ms\n",
                failedAfter, errorText.c_str(), written ? *written / 1048576.0 : -1.0, stopTime);
    return done;
}
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 40000;
    const std::string home = (std::filesystem::temp_directory_path() / ("hostile-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    wxInitializer wx;
    DatabaseManager::Initialize(AppFolders::DataFolder(), home);
    // Half as many: the time halves too when handling is linear.
    CompareAttributesWithText(count / 2);
    CompareAttributesWithText(count);
    CompareTagsWithAndWithoutGreaterThan(count >= 40000 ? 978u * 1024 : static_cast<std::size_t>(count) * 25);
    TimeNamespaceBomb();
    const bool done = TimeHugeReply(home);
    DatabaseManager::Finalize();
    std::filesystem::remove_all(home);
    return done ? 0 : 1;
}
