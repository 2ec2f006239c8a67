// What the program leaves to others on the merchant's machine: the files holding messages and
// WebKit's data are the owner's alone, and none of the program's own descriptors reaches a
// program it starts (WebKit's web process inherits every descriptor not closed on exec).
#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ProgramProcesses.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
const char* const Merchant = "demo@im.korvex.test";
const char* const Buyer = "buyer@im.korvex.test";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool HoldsMessages(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name.rfind("data.db", 0) == 0 || name.rfind("global.db", 0) == 0 ||
           name.find(".log") != std::string::npos;
}

// "path mode" of every file that holds messages and is not 0600, and of every WebKit folder
// that others may enter.
std::vector<std::string> OpenToOthers(const std::string& root)
{
    std::vector<std::string> open;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(root, error); entry != fs::recursive_directory_iterator();
         entry.increment(error))
    {
        const fs::perms perms = entry->symlink_status().permissions();
        const bool othersMay = (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none;
        const bool webKitFolder = entry->is_directory() && Lower(entry->path().string()).find("webkit") != std::string::npos;
        const bool messages = entry->is_regular_file() && HoldsMessages(entry->path());
        if ((webKitFolder || messages) && othersMay)
        {
            std::ostringstream line;
            line << entry->path().string() << " " << std::oct << static_cast<int>(perms);
            open.push_back(line.str());
        }
    }
    return open;
}

bool Found(const std::string& root, const std::string& name)
{
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(root, error); entry != fs::recursive_directory_iterator();
         entry.increment(error))
        if (entry->path().filename() == name)
            return true;
    return false;
}

// One open descriptor of a process: its number, what /proc names as its target ("socket:[N]"
// for a socket) and whether it is closed on exec.
struct Descriptor
{
    std::string number;
    std::string target;
    bool closedOnExec = false;
};

std::vector<Descriptor> DescriptorsOf(pid_t pid)
{
    std::vector<Descriptor> found;
    const fs::path folder = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder / "fd", error))
    {
        Descriptor descriptor;
        descriptor.number = entry.path().filename().string();
        descriptor.target = fs::read_symlink(entry.path(), error).string();
        std::ifstream info(folder / "fdinfo" / descriptor.number);
        for (std::string line; std::getline(info, line);)
            if (line.rfind("flags:", 0) == 0)
                descriptor.closedOnExec = (std::stol(line.substr(6), nullptr, 8) & O_CLOEXEC) != 0;
        if (!error)
            found.push_back(descriptor);
    }
    return found;
}

// The rows of a /proc/net table, the heading left out, each split into its fields.
std::vector<std::vector<std::string>> NetTable(const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream table("/proc/net/" + name);
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        rows.emplace_back(std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>());
    }
    return rows;
}

std::string SocketTarget(const std::string& inode)
{
    return "socket:[" + inode + "]";
}

// Sockets bound to a path inside the folder, as "socket:[inode]".
std::set<std::string> UnixSocketsIn(const std::string& folder)
{
    std::set<std::string> sockets;
    for (const auto& row : NetTable("unix"))
        if (row.size() >= 8 && row[7].rfind(folder + "/", 0) == 0)
            sockets.insert(SocketTarget(row[6]));
    return sockets;
}

// Connections to a port of 127.0.0.1 (or ::1), as "socket:[inode]".
std::set<std::string> ConnectionsToPort(int port)
{
    char hexPort[8];
    std::snprintf(hexPort, sizeof hexPort, ":%04X", port);
    std::set<std::string> sockets;
    for (const char* table : {"tcp", "tcp6"})
        for (const auto& row : NetTable(table))
            if (row.size() >= 10 && row[2].size() > 5 && row[2].compare(row[2].size() - 5, 5, hexPort) == 0)
                sockets.insert(SocketTarget(row[9]));
    return sockets;
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// What the program itself opens and no program it starts may hold: its stores and logs, the
// locks and the instance socket in its private runtime folder, the connection to the XMPP
// server. Libraries' own descriptors
// (the HTTP client's sockets, WebKit's pipes) are not the program's to mark.
class OwnDescriptors
{
public:
    explicit OwnDescriptors(EndToEnd& e2e)
        : data_(e2e.DataFolder()),
          runtime_(e2e.RuntimeFolder() + "/korvex"),
          instanceSockets_(UnixSocketsIn(runtime_)),
          xmpp_(ConnectionsToPort(e2e.Platform().GetXmppPort()))
    {
    }

    // "store", "log", "login lock", "instance lock", "instance socket", "XMPP connection", or ""
    // for none of ours.
    std::string KindOf(const Descriptor& descriptor) const
    {
        const std::string& target = descriptor.target;
        const std::string name = fs::path(target).filename().string();
        if (StartsWith(target, data_ + "/") && (StartsWith(name, "data.db") || StartsWith(name, "global.db")))
            return "store";
        if (StartsWith(target, data_ + "/") && name.find(".log") != std::string::npos)
            return "log";
        if (StartsWith(target, runtime_ + "/"))
            return StartsWith(name, "MainAppSeller-") ? "instance lock" : "login lock";
        if (instanceSockets_.count(target) != 0)
            return "instance socket";
        if (xmpp_.count(target) != 0)
            return "XMPP connection";
        return "";
    }

private:
    std::string data_;
    std::string runtime_;
    std::set<std::string> instanceSockets_;
    std::set<std::string> xmpp_;
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
}

TEST(PrivateFilesEndToEnd, MessagesAndWebDataAreTheOwnersAloneAndNoStartedProgramHoldsTheProgramsDescriptors)
{
    EndToEnd e2e;
    ChildProcess* program = StartLoggedInAsDemo(e2e);
    ASSERT_NE(program, nullptr);
    // A buyer's conversation shows the information column's pages: they start WebKit's
    // processes and make its folders.
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    ASSERT_TRUE(xmpp.PushRaw(Merchant, "<message id='private-1' type='chat' from='" + std::string(Buyer) + "/pc' to='" +
                                           Merchant + "'><body>在吗</body></message>"));
    ASSERT_FALSE(xmpp.WaitForStanza(Merchant, "<ack id=\"private-1\"*", 30s).empty());
    ASSERT_NE(OpenChatWindowFromMainBar(e2e), 0u) << "no chat window";
    ASSERT_TRUE(WaitUntil([&] { return Found(e2e.DataFolder(), "data.db-wal"); }, 30s));
    // WebKit's network process starts with the main bar; its web process with the first page.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::string> processes = WebProcessesOf(program->GetPid());
        return std::find(processes.begin(), processes.end(), "WebKitWebProces") != processes.end();
    }, 30s)) << "no web process";

    EXPECT_EQ(Lines(OpenToOthers(e2e.DataFolder())), "");
    EXPECT_EQ(Lines(OpenToOthers(e2e.HomeFolder())), "");

    const OwnDescriptors own(e2e);
    std::set<std::string> kinds;
    std::map<std::string, std::string> ownTargets;
    std::vector<std::string> inheritable;
    for (const Descriptor& descriptor : DescriptorsOf(program->GetPid()))
    {
        const std::string kind = own.KindOf(descriptor);
        if (kind.empty())
            continue;
        kinds.insert(kind);
        ownTargets[descriptor.target] = kind;
        if (!descriptor.closedOnExec)
            inheritable.push_back(kind + " " + descriptor.number + " -> " + descriptor.target);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"store", "log", "login lock", "instance lock", "instance socket",
                                            "XMPP connection"}))
        << "the program does not hold what the case looks for";
    EXPECT_EQ(Lines(inheritable), "");

    std::vector<std::string> inherited;
    for (const auto& [pid, process] : DescendantsOf(program->GetPid()))
        for (const Descriptor& descriptor : DescriptorsOf(pid))
            if (const auto found = ownTargets.find(descriptor.target); found != ownTargets.end())
                inherited.push_back(process.name + ": " + found->second + " " + descriptor.number + " -> " +
                                    descriptor.target);
    EXPECT_EQ(Lines(inherited), "");
}
