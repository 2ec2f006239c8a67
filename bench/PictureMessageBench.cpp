// What a buyer's hostile message costs the real program, measured from outside as the merchant
// meets it: the real Shopdesk against a test platform, logged in as the demo merchant with the
// buyer's conversation open in the chat window. The bench pings the chat window every 5 ms (the
// window manager's ping, answered from the UI thread's main loop) while the buyer's message
// arrives and is shown, and reports the longest wait for an answer and how much the program's
// resident memory rose at its peak (the kernel's high-water mark). Cases:
//   pictures  one message of 100 addresses of a 7,000 x 7,000 PNG (190 KB each, on the
//             platform's file server)
//   large     one message of 100 small pictures into a conversation that holds ten messages
//             of 100 KB of text
//   linefeeds one message of 100,000 line feeds
//   marks     one message of one letter and 100,000 combining marks
// Every run starts fresh processes; medians per case. Arguments: runs (default 5), observed
// seconds (default 20), then cases (default all). Runs on an X server of its own
// (scripts/own-display.sh), from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "BenchStatistics.h"
#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "TestFolders.h"
#include "TestPng.h"
#include "UiPing.h"
#include "UiThreadTimes.h"

#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace
{
const char* const Seller = "demo@im.korvex.test";
const char* const Buyer = "buyer@im.korvex.test";
constexpr int PictureCount = 100;

struct Run
{
    bool ok = false;
    double stallMs = 0;
    double peakRiseMb = 0;
    // When the longest stall began, in seconds after the message was acknowledged.
    double stallBeganS = 0;
    // The UI thread over the observed time.
    UiThreadTimes ui;
};

// A field of the process's status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0;
}

// Starts the kernel's high-water mark of the resident memory again from where it stands.
void ResetResidentPeak(pid_t pid)
{
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

bool BuyerWrites(EndToEnd& e2e, const std::string& id, const std::string& body)
{
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    if (!xmpp.PushRaw(Seller, "<message id='" + id + "' type='chat' from='" + std::string(Buyer) + "/pc' to='" +
                                  Seller + "'><body>" + Escaped(body) + "</body></message>"))
        return false;
    return !xmpp.WaitForStanza(Seller, "<ack id=\"" + id + "\"*", 60s).empty();
}

// Pictures of `bytes` under distinct addresses, as a buyer's message names them.
std::string PictureTokens(EndToEnd& e2e, const std::string& bytes, const std::string& stem)
{
    const FileServerRemote& files = e2e.Platform().GetFileServer();
    std::string body;
    for (int i = 0; i < PictureCount; ++i)
    {
        const std::string path = "/files/" + stem + "-" + std::to_string(i) + ".png";
        files.AddFile(path, bytes);
        body += "[img:" + files.GetAddress() + path + "]";
    }
    return body;
}

std::string LargeText()
{
    std::string text;
    for (int line = 0; text.size() < 100 * 1024; ++line)
        text += "第" + std::to_string(line) + "行 a long line of a long message, with words to wrap at the width\n";
    return text;
}

// The case's message; the large case first fills the conversation.
std::string PrepareCase(EndToEnd& e2e, const std::string& kind, bool& ok)
{
    ok = true;
    if (kind == "pictures")
        return PictureTokens(e2e, MakeTestPng(7000, 7000), "big");
    if (kind == "large")
    {
        for (int i = 0; i < 10 && ok; ++i)
            ok = BuyerWrites(e2e, "large-" + std::to_string(i), LargeText());
        return PictureTokens(e2e, MakeTestPng(120, 80), "small");
    }
    if (kind == "linefeeds")
        return "a" + std::string(100000, '\n') + "b";
    // U+0301, the combining acute accent, after one letter.
    std::string marks = "a";
    for (int i = 0; i < 100000; ++i)
        marks += "\xCC\x81";
    return marks;
}

// One run; `failed` names the step that did not come.
Run MeasureOnce(const std::string& kind, std::chrono::milliseconds observed, std::string& failed)
{
    Run run;
    EndToEnd e2e;
    e2e.StartPlatform();
    ChildProcess& program = e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    if (login == 0)
        return failed = "no login window", run;
    LogInAsDemo(e2e, login);
    // A message pushed before the merchant's connection is up is never delivered.
    if (!e2e.Platform().GetXmppServer().WaitForOnline(Seller, 60s))
        return failed = "the merchant did not come online", run;
    if (!BuyerWrites(e2e, "first", "在吗"))
        return failed = "the buyer's first message was not acknowledged", run;
    const EndToEnd::WindowId chat = OpenChatWindowFromMainBar(e2e);
    if (chat == 0)
        return failed = "no chat window from the main bar", run;
    bool prepared = false;
    const std::string body = PrepareCase(e2e, kind, prepared);
    if (!prepared)
        return failed = "the large messages were not acknowledged", run;
    UiPing ping(chat);
    // What the program settles to before the message.
    ping.LongestStallFor(3s);
    ResetResidentPeak(program.GetPid());
    const double before = StatusMegabytes(program.GetPid(), "VmRSS");
    const UiThreadTimes uiBefore = UiThreadTimes::Of(program.GetPid());
    if (!BuyerWrites(e2e, "case", body))
        return failed = "the case's message was not acknowledged", run;
    run.stallMs = ping.LongestStallFor(observed);
    // A program that ended answered no ping: its stall is no figure.
    if (!program.IsRunning())
        return failed = "the program ended during the case", run;
    run.ui = UiThreadTimes::Of(program.GetPid()).Since(uiBefore);
    run.stallBeganS = ping.LongestStallBeganAfter();
    // The peak: decoded pictures may come and go within the observed time.
    run.peakRiseMb = StatusMegabytes(program.GetPid(), "VmHWM") - before;
    run.ok = true;
    return run;
}
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::chrono::seconds observed(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20);
    std::vector<std::string> kinds;
    for (int i = 3; i < argc; ++i)
        kinds.emplace_back(argv[i]);
    if (kinds.empty())
        kinds = {"pictures", "large", "linefeeds", "marks"};
    TestFolders::SetUp(argv[0]);
    // Held across the runs: the X server resets when its last client leaves, between one run's
    // programs and the next run's, and a run that connected during the reset failed with
    // "cannot open the display".
    Display* const display = XOpenDisplay(nullptr);
    int failures = 0;
    for (const std::string& kind : kinds)
    {
        std::vector<double> stalls;
        std::vector<double> grown;
        for (int i = 0; i < runs; ++i)
        {
            std::string failed;
            Run run;
            try
            {
                run = MeasureOnce(kind, observed, failed);
            }
            catch (const std::exception& error)
            {
                failed = error.what();
            }
            if (!run.ok)
            {
                std::fprintf(stderr, "%s, run %d did not reach the conversation: %s\n", kind.c_str(), i + 1,
                             failed.c_str());
                ++failures;
                continue;
            }
            std::printf("%s, run %d: longest UI stall %.1f ms (from %.2f s after the message), resident memory peak "
                        "%+.1f MB; UI thread %.0f ms on a processor, %.0f ms waiting for one\n",
                        kind.c_str(), i + 1, run.stallMs, run.stallBeganS, run.peakRiseMb, run.ui.runningMs,
                        run.ui.waitingMs);
            std::fflush(stdout);
            stalls.push_back(run.stallMs);
            grown.push_back(run.peakRiseMb);
        }
        if (!stalls.empty())
            std::printf("%s, medians of %zu runs: longest UI stall %.1f ms, resident memory peak %+.1f MB\n", kind.c_str(),
                        stalls.size(), BenchStatistics::Median(stalls), BenchStatistics::Median(grown));
    }
    if (display)
        XCloseDisplay(display);
    TestFolders::TearDown();
    if (failures > 0)
        std::fprintf(stderr, "picture_message_bench: %d runs did not reach the conversation\n", failures);
    return failures == 0 ? 0 : 1;
}
