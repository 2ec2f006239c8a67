#include "CrashGenerationServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include "AppFolders.h"
#include "CrashRendezvous.h"
#include "MinidumpWriter.h"
#include "ProcessStartTime.h"

namespace
{
using namespace CrashMessages;

const int ListenBacklog = 16;

int OpenProcessWatch(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}
}

CrashGenerationServer::CrashGenerationServer(const std::string& dumpFolder, bool refuseTracing, Callbacks callbacks)
    : dumpFolder_(dumpFolder)
    , refuseTracing_(refuseTracing)
    , callbacks_(std::move(callbacks))
{
}

CrashGenerationServer::~CrashGenerationServer()
{
    Stop();
    for (int descriptor : {wake_, instanceLock_})
        if (descriptor >= 0)
            ::close(descriptor);
}

bool CrashGenerationServer::Create()
{
    wake_ = ::eventfd(0, EFD_CLOEXEC);
    try
    {
        receiveBuffer_.resize(sizeof(DumpRequest));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return wake_ >= 0;
}

bool CrashGenerationServer::Start()
{
    if (!AppFolders::EnsurePrivate(AppFolders::RuntimeFolder()))
        return false;
    instanceLock_ = ::open(CrashRendezvous::LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (instanceLock_ < 0 || ::flock(instanceLock_, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (!Listen())
        return false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

bool CrashGenerationServer::Listen()
{
    const std::string path = CrashRendezvous::SocketPath();
    struct sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    // Only the lock holder gets here, so a socket file left by a dead server is stale.
    ::unlink(path.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    return listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::listen(listener_, ListenBacklog) == 0;
}

void CrashGenerationServer::Stop()
{
    if (thread_.joinable())
    {
        const uint64_t one = 1;
        (void)::write(wake_, &one, sizeof(one));
        thread_.join();
    }
    for (const Connection& connection : connections_)
        ::close(connection.socket);
    connections_.clear();
    for (const auto& watch : processWatches_)
        ::close(watch.second);
    processWatches_.clear();
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

void CrashGenerationServer::Serve()
{
    for (;;)
    {
        std::vector<pollfd> waits = {{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection& connection : connections_)
            waits.push_back({connection.socket, POLLIN, 0});
        const size_t polledConnections = connections_.size();
        std::vector<pid_t> watchedPids;
        for (const auto& watch : processWatches_)
        {
            waits.push_back({watch.second, POLLIN, 0});
            watchedPids.push_back(watch.first);
        }
        if (::poll(waits.data(), waits.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[0].revents)
            return;
        // Connections first: a crashed client's request is served before its end is reported.
        // Only what was polled: serving a request may add process watches.
        size_t at = 2;
        std::vector<int> finished;
        for (size_t i = 0; i < polledConnections; ++i, ++at)
            if (waits[at].revents && !Receive(connections_[i]))
                finished.push_back(connections_[i].socket);
        std::vector<pid_t> ended;
        for (; at < waits.size(); ++at)
            if (waits[at].revents)
                ended.push_back(watchedPids[at - 2 - polledConnections]);
        for (int socket : finished)
        {
            ::close(socket);
            connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                              [socket](const Connection& c) { return c.socket == socket; }),
                               connections_.end());
        }
        for (pid_t pid : ended)
            OnProcessEnded(pid);
        if (waits[1].revents & POLLIN)
            Accept();
    }
}

void CrashGenerationServer::Accept()
{
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    const pid_t pid = CrashRendezvous::PeerPidOfSameUser(socket);
    if (pid <= 0)
    {
        ::close(socket);
        return;
    }
    connections_.push_back({socket, pid});
}

bool CrashGenerationServer::Receive(Connection& connection)
{
    const ssize_t length = ::recv(connection.socket, receiveBuffer_.data(), receiveBuffer_.size(), MSG_DONTWAIT);
    if (length < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    if (length < static_cast<ssize_t>(sizeof(uint32_t)))
        return false;
    uint32_t tag;
    std::memcpy(&tag, receiveBuffer_.data(), sizeof(tag));
    if (tag == RegisterTag && length == sizeof(Register))
        OnRegister(connection);
    else if (tag == DumpRequestTag && length == sizeof(DumpRequest))
    {
        auto request = std::make_unique<DumpRequest>();
        std::memcpy(request.get(), receiveBuffer_.data(), sizeof(DumpRequest));
        OnDumpRequest(connection, *request);
    }
    else
        return false;
    return true;
}

void CrashGenerationServer::OnRegister(const Connection& connection)
{
    const RegisterAck ack = {RegisterAckTag, 0, static_cast<uint32_t>(::getpid())};
    if (::send(connection.socket, &ack, sizeof(ack), MSG_NOSIGNAL | MSG_DONTWAIT) != sizeof(ack))
        return;
    callbacks_.clientConnected(connection.pid);
    WatchProcess(connection.pid);
}

// One watch per process, however often it registers: its end is reported once.
void CrashGenerationServer::WatchProcess(pid_t pid)
{
    if (processWatches_.count(pid))
        return;
    const int watch = OpenProcessWatch(pid);
    if (watch < 0)
    {
        callbacks_.clientExited(pid);  // already gone
        return;
    }
    processWatches_[pid] = watch;
}

void CrashGenerationServer::OnProcessEnded(pid_t pid)
{
    const auto watch = processWatches_.find(pid);
    if (watch == processWatches_.end())
        return;
    ::close(watch->second);
    processWatches_.erase(watch);
    callbacks_.clientExited(pid);
}

void CrashGenerationServer::OnDumpRequest(const Connection& connection, const DumpRequest& request)
{
    std::vector<NamedValue> entries = ReadEntries(request.entries, request.entryCount);
    entries.push_back({"ptime", std::to_string(ProcessStartTime::UptimeMs(connection.pid))});
    const std::string path = MinidumpWriter(dumpFolder_, refuseTracing_).Write(connection.pid, request);
    if (!path.empty())
        callbacks_.dumpWritten(connection.pid, path, entries);
    const DumpDone done = {DumpDoneTag, path.empty() ? 1u : 0u};
    ::send(connection.socket, &done, sizeof(done), MSG_NOSIGNAL | MSG_DONTWAIT);
}
