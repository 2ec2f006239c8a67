#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

// A private Prosody for one test: its own folder (configuration, data, pid file, log), plain
// TCP with PLAIN allowed, on a free port of 127.0.0.1 (never the system daemon's 5222).
// Started by Start, stopped by pid in the destructor.
class ProsodyServer
{
public:
    ProsodyServer(std::string domain, std::string folder);
    ~ProsodyServer();
    ProsodyServer(const ProsodyServer&) = delete;
    ProsodyServer& operator=(const ProsodyServer&) = delete;

    // Creates an account before the start; answers whether it worked.
    bool AddAccount(const std::string& node, const std::string& password) const;
    // Starts the server and waits until its port accepts connections.
    bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    unsigned short Port() const { return port_; }
    const std::string& Domain() const { return domain_; }
    // The server's log, for a failing test's message.
    std::string Log() const;

private:
    static unsigned short FreePort();
    static std::string EncodeStoreName(const std::string& name);
    bool WaitForExit(std::chrono::milliseconds timeout);
    void WriteConfig() const;
    bool Accepts() const;
    pid_t Spawn(const char* program, const std::vector<std::string>& arguments) const;

    std::string domain_;
    std::string folder_;
    std::string config_;
    unsigned short port_;
    pid_t pid_ = -1;
};
