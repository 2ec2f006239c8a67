// Serves the test platform with the demo account until it is stopped (Ctrl-C or a signal),
// so the client can be run without real servers. It writes the client's "im.cfg" and
// "platform.cfg" into the folder given as its argument (default: the current folder).
#include <csignal>
#include <filesystem>
#include <iostream>

#include "TestPlatform.h"

namespace
{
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
              << "Demo account: " << account.userName << " / " << account.password << "\n"
              << "Stop with Ctrl-C." << std::endl;
}
}

int main(int argc, char** argv)
{
    const std::string folder = std::filesystem::absolute(argc > 1 ? argv[1] : ".").lexically_normal().string();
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
        TestPlatform platform(TestDataSet::Demo());
        platform.WriteClientConfig(folder);
        PrintAddresses(platform, folder);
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
