#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <sys/types.h>

#include "CrashMessages.h"

// The crash server's socket side: accepts the clients of our own user, takes their
// registrations, writes a dump when one crashes, and reports each client process's end once,
// however often it registered. Callbacks run on the server's own thread.
class CrashGenerationServer
{
public:
    struct Callbacks
    {
        std::function<void(pid_t)> clientConnected;
        // Only for a dump that was written; the entries end with "ptime".
        std::function<void(pid_t, const std::string& dumpPath, const std::vector<CrashMessages::NamedValue>&)>
            dumpWritten;
        std::function<void(pid_t)> clientExited;
    };

    CrashGenerationServer(const std::string& dumpFolder, bool refuseTracing, Callbacks callbacks);
    ~CrashGenerationServer();
    CrashGenerationServer(const CrashGenerationServer&) = delete;
    CrashGenerationServer& operator=(const CrashGenerationServer&) = delete;

    // The server's own resources; false when they cannot be had.
    bool Create();
    // Takes the instance lock, binds and listens, and starts serving. False when the runtime
    // folder is unusable, another instance holds the lock, or the socket cannot listen.
    bool Start();
    // Stops serving and drops every connection.
    void Stop();

private:
    struct Connection
    {
        int socket;
        pid_t pid;
    };

    bool Listen();
    void Serve();
    void Accept();
    // False when the connection is finished with.
    bool Receive(Connection& connection);
    void OnRegister(const Connection& connection);
    void OnDumpRequest(const Connection& connection, const CrashMessages::DumpRequest& request);
    void WatchProcess(pid_t pid);
    void OnProcessEnded(pid_t pid);

    std::string dumpFolder_;
    bool refuseTracing_;
    Callbacks callbacks_;
    int wake_ = -1;
    int instanceLock_ = -1;
    int listener_ = -1;
    std::vector<Connection> connections_;
    std::map<pid_t, int> processWatches_;
    std::vector<uint8_t> receiveBuffer_;
    std::thread thread_;
};
