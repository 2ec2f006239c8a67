// Chat messages through the engine (IMClient::SendMessageW: sent with an ack id and kept
// pending, its row queued to the message store's writer) to the test platform's XMPP server,
// until the send-result callback reports each one acknowledged and stored. Prints messages per second (pipelined) and the
// median ack latency, from the send call to the report (one message at a time); then a steady
// burst of sends at a fixed rate for some seconds, and how long each waited for its report
// (median and longest): the store's writer must commit within the burst, not at its end.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "AppFolders.h"
#include "BenchStatistics.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "UserManager.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

using Clock = std::chrono::steady_clock;

namespace
{
const char* const Domain = "im.korvex.test";
const char* const Node = "shop1";
const char* const BareJid = "shop1@im.korvex.test";
const char* const Buyer = "buyer@im.korvex.test";

// Counts acknowledged messages and remembers when each uid was reported.
class AckLog
{
public:
    // Runs on another thread than the sends, since the main thread blocks in the waits below until
    // a report arrives. A failure only raises the count and leaves no entry under its uid, so it
    // satisfies WaitForCount but not WaitFor.
    void Add(bool acked, const wxString& uid)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (acked)
            reportedAt_[uid] = Clock::now();
        else
            ++failed_;
        changed_.notify_all();
    }

    // Returns the moment recorded in Add, not the moment this thread woke up. The caller may
    // therefore ask long after the report and still get an exact latency.
    Clock::time_point WaitFor(const wxString& uid)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is checked before sleeping, so a report that came before this call is not
        // missed.
        changed_.wait(lock, [&] { return reportedAt_.count(uid) != 0; });
        return reportedAt_[uid];
    }

    // The count is cumulative since the log was created: distinct acknowledged uids plus failures,
    // over all phases of the run.
    void WaitForCount(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return reportedAt_.size() + failed_ >= count; });
    }

    size_t Failed()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }

private:
    // Guards the map and the failure count, which the reporting thread writes while the main
    // thread reads them.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<wxString, Clock::time_point> reportedAt_;
    size_t failed_ = 0;
};

// The index ends the text, so no two messages of a run have the same body.
Message NextMessage(int index)
{
    return Message::Create(Message::Sent, BareJid, Buyer,
                           wxString::FromUTF8("您好，请问这件商品什么时候发货？[emo:0101] ") << index,
                           wxDateTime::Now(), false);
}

// Stands in for the HTTP login: the reply is filled by hand with the account that main added to
// the server, and the loopback address and the server's port point the client at it.
bool LogIn(IMClient* client, const XmppTestServer& server)
{
    ConnThread::Waits waits;
    waits.backOffSecond = std::chrono::milliseconds(1);
    client->SetConnectionWaits(waits);
    client->SetStopPause(std::chrono::milliseconds(0));
    UserManager::Instance()->SetCurrentUser(std::make_shared<UserInfo>(BareJid));
    if (!client->Start())
        return false;
    client->GetMessageManager()->Start();
    HttpLoginUserInfo reply;
    reply.SetUserJid(BareJid);
    reply.SetToken("bench");
    reply.SetPassword("pw");
    reply.SetIps({"127.0.0.1"});
    reply.SetXmppPort(server.GetPort());
    client->ConnectXmpp(reply);
    // The connection is made in the background, so its state is polled every 2 ms. After 30
    // seconds the last check decides the answer.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!client->IsConnected() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return client->IsConnected();
}
}

int main(int argc, char** argv)
{
    // At least 4, because the first phase sends a quarter of them and its medians need one sample
    // or more: 4 / 4 = 1, while the default 10000 gives 2500. Text that is no number reads as 0
    // and is raised to the minimum.
    const int messages = argc > 1 ? std::max(4, std::atoi(argv[1])) : 10000;
    const int burstSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const int burstRate = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10000;
    // "keys.cfg" and "platform.cfg" lie beside the program.
    const std::filesystem::path programFolder = std::filesystem::absolute(argv[0]).parent_path();
    // The program's folder was made absolute before this change of directory; a relative argv[0]
    // would resolve wrongly afterwards.
    std::filesystem::current_path(programFolder);
    wxInitializer wx;
    const std::string root = (std::filesystem::temp_directory_path() / "message-ack-bench").string();
    // Clears what an interrupted run left behind, so the message store starts empty.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    DatabaseManager::Initialize(AppFolders::DataFolder(), root);
    AppFolders::Ensure(AppFolders::MiscFolder());
    AppFolders::Ensure(AppFolders::UserFolder(Node));
    DatabaseManager::SetUserName(Node);

    XmppTestServer server(Domain, CoreXmpp::XmppPlatformNamespaces::Extension());
    server.AddAccount(Node, "pw");
    IMClient* client = IMClient::Instance();
    AckLog acks;
    // Set before the login, so it is in place for the first send. The lambda holds a reference to
    // the log, which lives until main returns, after the client was stopped.
    client->GetMessageManager()->SetSendMessageCallback(
        [&acks](bool acked, const wxString& uid, const wxString&) { acks.Add(acked, uid); });
    if (!LogIn(client, server))
    {
        std::fprintf(stderr, "the engine did not connect to the test platform\n");
        client->Stop();
        return 1;
    }

    std::vector<double> latencies;
    std::vector<double> sendCalls;
    int sent = 0;
    for (int i = 0; i < messages / 4; ++i, ++sent)
    {
        const Message message = NextMessage(sent);
        // The clock starts after the message is built, so only the engine's work counts.
        const auto start = Clock::now();
        client->SendMessageW(message);
        // Taken before the wait for the report: this is what the call alone costs its caller.
        sendCalls.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        latencies.push_back(std::chrono::duration<double, std::micro>(acks.WaitFor(message.GetUid()) - start).count());
    }
    // The pipelined phase does not wait between sends. Its time includes building the messages and
    // ends with the last report.
    const auto start = Clock::now();
    for (int i = 0; i < messages; ++i, ++sent)
        client->SendMessageW(NextMessage(sent));
    // The total includes the first phase, as the log counts from the start: by default 2500 +
    // 10000 = 12500.
    acks.WaitForCount(static_cast<size_t>(sent));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // The burst: the queue of the store's writer never runs empty.
    std::vector<std::pair<wxString, Clock::time_point>> burst;
    const auto burstStart = Clock::now();
    // The spacing of the sends; a rate of 10000 gives 100 microseconds.
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / burstRate;
    for (int i = 0; i < burstSeconds * burstRate; ++i, ++sent)
    {
        // Each deadline is reckoned from the start of the burst, not from the previous send, so
        // delays do not add up: a late send is followed at once by those already due.
        std::this_thread::sleep_until(burstStart + interval * i);
        const Message message = NextMessage(sent);
        // Noted before the call, so the wait includes the call itself.
        burst.emplace_back(message.GetUid(), Clock::now());
        client->SendMessageW(message);
    }
    std::vector<double> waits;
    // Reading the waits only after the burst does not distort them, as the log holds each report's
    // own time.
    for (const auto& [uid, sentAt] : burst)
        waits.push_back(std::chrono::duration<double, std::milli>(acks.WaitFor(uid) - sentAt).count());
    // There is at least one wait, since both the seconds and the rate are at least 1.
    const double longestWait = *std::max_element(waits.begin(), waits.end());
    const auto overLimit = std::count_if(waits.begin(), waits.end(), [](double wait) { return wait > 200.0; });

    // The engine stops before its database is closed, and the folder goes last, once nothing
    // writes to it.
    client->Stop();
    DatabaseManager::Finalize();
    std::filesystem::remove_all(root);
    std::printf("%d chat messages through IMClient::SendMessageW, each sent, acknowledged and stored\n", messages);
    std::printf("pipelined:          %10.0f messages/s\n", messages / seconds);
    std::printf("one at a time:      median ack latency %8.1f us (send call to send-result report)\n",
                BenchStatistics::Median(latencies));
    std::printf("                    median SendMessageW call %8.1f us (on the caller's thread)\n",
                BenchStatistics::Median(sendCalls));
    std::printf("steady burst:       %d messages/s for %d s: median wait for the report %8.1f ms, longest %8.1f ms\n",
                burstRate, burstSeconds, BenchStatistics::Median(waits), longestWait);
    std::printf("                    sends that waited longer than 200 ms: %ld\n", static_cast<long>(overLimit));
    std::printf("failed (no ack):    %zu\n", acks.Failed());
    return 0;
}
