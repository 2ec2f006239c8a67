#pragma once

#include <chrono>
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
//
// A connection serves the one process that registered on it, and gives it one dump. Every
// message carries its sender's credentials: a socket handed on to another process (a child
// after fork, a passed descriptor) outlives its process, and neither its new holder nor a
// later process that reuses the pid may have the registered process, or another, dumped.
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
        // A dump request that was not served: not from the live process registered on its
        // connection, or a second one there.
        std::function<void(pid_t sender)> dumpRefused;
    };

    // The longest one dump may hold the server up; the client waits up to 10 s for its dump.
    static constexpr std::chrono::milliseconds DefaultDumpTimeBound{5000};

    CrashGenerationServer(const std::string& dumpFolder, bool refuseTracing, Callbacks callbacks,
                          std::chrono::milliseconds dumpTimeBound = DefaultDumpTimeBound);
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
        pid_t registeredPid;  // 0 until a process registered on it
        bool dumped;
    };

    bool Listen();
    void Serve();
    void Accept();
    // False when the connection is finished with.
    bool Receive(Connection& connection);
    // The sender of the next message on the socket, into the receive buffer; 0 when it came
    // without credentials of our user.
    pid_t ReceiveFromSender(int socket, ssize_t& length);
    void OnRegister(Connection& connection, pid_t sender);
    void OnDumpRequest(Connection& connection, pid_t sender, const CrashMessages::DumpRequest& request);
    bool MayDump(const Connection& connection, pid_t sender) const;
    void WatchProcess(pid_t pid);
    void OnProcessEnded(pid_t pid);

    std::string dumpFolder_;
    bool refuseTracing_;
    Callbacks callbacks_;
    std::chrono::milliseconds dumpTimeBound_;
    int wake_ = -1;
    int instanceLock_ = -1;
    int listener_ = -1;
    std::vector<Connection> connections_;
    std::map<pid_t, int> processWatches_;
    std::vector<uint8_t> receiveBuffer_;
    std::thread thread_;
};
