#pragma once

#include <chrono>
#include <functional>
#include <string>

// The GUI program's side of the crash server: makes sure a server runs, registers with it and
// hands it the process on a crash. A crash is caught by signal handlers on the crashing
// thread's alternate stack (AlternateSignalStack), so that a stack overflow is caught too; the
// server then reads the process and writes the dump while the handler waits.
class CrashClient
{
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // Starts "Crashsender" from the running program's folder when no server is ready, then
    // probes for it up to 10 times 10 ms apart. Answers whether a server is ready.
    static bool StartCrashServer();
    static bool StartCrashServer(const std::string& serverProgram, const Sleep& sleep);

    // Registers on a new connection, with one entry "userjid" when the JID is not empty, and
    // lets the server trace this process. Installs the signal handlers on first use. Answers
    // whether a server took the registration.
    static bool InstallCrashHandler(const std::string& userJid);
    // Puts back the signal handlers found at installation and closes the connection.
    static void RemoveCrashHandler();
};
