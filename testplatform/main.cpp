// Serves the test platform with the demo account until it is stopped (Ctrl-C or a signal),
// so the client can be run without real servers. It writes the client's "im.cfg" and
// "platform.cfg" into the folder given as its argument (default: the current folder).
// With --control it also opens the control listener, through which end-to-end tests script
// it, and writes "testplatform.json" (its ports, the listener's address and token) last, so
// a test that sees that file finds the client's files complete.
// With --contacts N the demo merchant has N more buyers as friends ("contact<i>"), as many
// as a large shop has: the size benchmarks' data.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "ControlListener.h"
#include "TestPlatform.h"

namespace
{
// Enough for the size benchmarks' largest merchant.
constexpr long MaxContacts = 100000;

struct Arguments
{
    std::string folder = ".";
    bool control = false;
    int contacts = 0;
    bool valid = true;
};

bool ReadCount(const char* text, int& count)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > MaxContacts)
        return false;
    count = static_cast<int>(value);
    return true;
}

Arguments ReadArguments(int argc, char** argv)
{
    Arguments arguments;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--control") == 0)
            arguments.control = true;
        else if (std::strcmp(argv[i], "--contacts") == 0 && i + 1 < argc)
            arguments.valid = ReadCount(argv[++i], arguments.contacts);
        else if (!folderGiven && argv[i][0] != '-')
        {
            arguments.folder = argv[i];
            folderGiven = true;
        }
        else
            arguments.valid = false;
    }
    return arguments;
}

void PrintAddresses(TestPlatform& platform, const std::string& folder)
{
    const TestAccount& account = platform.GetData().accounts.front();
    std::cout << "Test platform on 127.0.0.1\n"
              << "  IM API:        " << platform.GetIMServer().GetAddress() << "\n"
              << "  login server:  " << platform.GetKorvexServer().GetAddress() << "\n"
              << "  image server:  " << platform.GetImageServer().GetAddress() << "\n"
              << "  file server:   " << platform.GetFileServer().GetAddress() << "\n"
              << "  XMPP:          127.0.0.1:" << platform.GetXmppPort() << " (" << TestPlatform::XmppDomain << ")\n"
              << "Client configuration written to " << folder << "/im.cfg and " << folder << "/platform.cfg\n"
              << "Demo account: " << account.userName << " / " << account.password << "\n";
}
}

int main(int argc, char** argv)
{
    const Arguments arguments = ReadArguments(argc, argv);
    if (!arguments.valid)
    {
        std::cerr << "usage: " << argv[0] << " [folder] [--control] [--contacts N]" << std::endl;
        return 2;
    }
    const std::string folder = std::filesystem::absolute(arguments.folder).lexically_normal().string();
    // The signals are taken by sigwait below, not by handlers.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try
    {
        std::filesystem::create_directories(folder);
        TestDataSet data = TestDataSet::Demo();
        data.AddContacts(arguments.contacts, "contact");
        TestPlatform platform(std::move(data));
        platform.WriteClientConfig(folder);
        PrintAddresses(platform, folder);
        std::optional<ControlListener> control;
        if (arguments.control)
        {
            control.emplace(platform);
            control->Describe().Write(folder);
            std::cout << "Control listener: " << control->GetAddress() << " (token in " << folder << "/"
                      << ControlFile::FileName << ")\n";
        }
        std::cout << "Stop with Ctrl-C." << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
        std::cout << "Stopping." << std::endl;
    }
    catch (const std::exception& error)
    {
        std::cerr << "The test platform could not start: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
