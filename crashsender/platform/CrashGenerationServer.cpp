/*
 * Accepts crash clients on a Unix socket, watches their processes and writes a dump when one asks.
 * Create prepares the wake event and buffer, and Start takes the instance lock, listens and starts
 * the thread. That thread runs Serve, which polls the sockets and process watches and invokes the
 * callbacks, so these run on it too. A client registers first; its dump request is then checked
 * against that registration and the kernel's sender credentials. Stop wakes and joins the thread
 * before releasing the connections and watches, which have no lock of their own.
 */
#include "CrashGenerationServer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "AppFolders.h"
#include "CrashRendezvous.h"
#include "MinidumpWriter.h"
#include "ProcessStartTime.h"
#include "ProcessWatch.h"

namespace
{
using namespace CrashMessages;

const int ListenBacklog = 16;

void PassCredentials(int socket)
{
    // With this option the kernel attaches the sender's pid and uid to received messages, which
    // SenderOf relies on.
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on));
}

// Descriptors a client passed along are closed at once: nothing here takes any.
void CloseAnyPassedDescriptors(msghdr& message)
{
    for (cmsghdr* control = CMSG_FIRSTHDR(&message); control; control = CMSG_NXTHDR(&message, control))
    {
        if (control->cmsg_level != SOL_SOCKET || control->cmsg_type != SCM_RIGHTS)
            continue;
        // The control length includes its header, which is taken off first: 8 bytes of payload are
        // two 4-byte descriptors.
        const size_t count = (control->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i)
        {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(control) + i * sizeof(int), sizeof(int));
            ::close(descriptor);
        }
    }
}

pid_t SenderOf(msghdr& message)
{
    for (cmsghdr* control = CMSG_FIRSTHDR(&message); control; control = CMSG_NXTHDR(&message, control))
    {
        if (control->cmsg_level != SOL_SOCKET || control->cmsg_type != SCM_CREDENTIALS
            || control->cmsg_len < CMSG_LEN(sizeof(ucred)))
            continue;
        ucred sender;
        std::memcpy(&sender, CMSG_DATA(control), sizeof(sender));
        // A sender of another user is reported as 0, the same as missing credentials, and Receive
        // then gives up the connection.
        return sender.uid == ::getuid() && sender.pid > 0 ? sender.pid : 0;
    }
    return 0;
}
}

CrashGenerationServer::CrashGenerationServer(const std::string& dumpFolder, bool refuseTracing, Callbacks callbacks,
                                             std::chrono::milliseconds dumpTimeBound)
    : dumpFolder_(dumpFolder)
    , refuseTracing_(refuseTracing)
    , callbacks_(std::move(callbacks))
    , dumpTimeBound_(dumpTimeBound)
{
}

CrashGenerationServer::~CrashGenerationServer()
{
    // The thread must be gone before wake_ is closed, since Stop uses it to end the poll. Closing
    // instanceLock_ afterwards lets another server start.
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
        // The buffer is allocated once, up front, so a lack of memory shows at creation and not
        // when a client has crashed.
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
    // The lock is requested without waiting, so a second server fails here at once. It lasts as
    // long as the descriptor stays open, and the kernel drops it if the process dies.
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
    // One byte must remain for the terminating zero: with Linux's 108-byte sun_path, a path of 107
    // characters fits and one of 108 is refused.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    // Only the lock holder gets here, so a socket file left by a dead server is stale.
    ::unlink(path.c_str());
    // SOCK_SEQPACKET keeps message boundaries, so one receive yields one message and Receive can
    // compare its length with the size of the structure.
    listener_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listener_ >= 0)
        PassCredentials(listener_);
    return listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::listen(listener_, ListenBacklog) == 0;
}

void CrashGenerationServer::Stop()
{
    if (thread_.joinable())
    {
        const uint64_t one = 1;
        (void)::write(wake_, &one, sizeof(one));
        // Serve works on the connections and watches without locking, so they may be closed only
        // after it has returned.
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
    // Together with the emptied containers this makes a second Stop, such as the destructor's, do
    // nothing.
    listener_ = -1;
}

void CrashGenerationServer::Serve()
{
    for (;;)
    {
        // Slot 0 is the wake event and slot 1 the listener; the connections follow, then the
        // process watches. Later steps find their entries by this order.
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
        // Sockets to drop are collected first and removed after the loop, so that indices into
        // connections_ still match the polled slots.
        std::vector<int> finished;
        for (size_t i = 0; i < polledConnections; ++i, ++at)
            if (waits[at].revents && !Receive(connections_[i]))
                finished.push_back(connections_[i].socket);
        std::vector<pid_t> ended;
        // With 3 connections the first watch sits in slot 5, and 5 - 2 - 3 gives index 0 of
        // watchedPids. That copy of the pids stays valid even if a registration has just added a
        // watch.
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
        // New clients are accepted last, when no slot number of this round is needed any more.
        if (waits[1].revents & POLLIN)
            Accept();
    }
}

void CrashGenerationServer::Accept()
{
    const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    if (CrashRendezvous::PeerPidOfSameUser(socket) <= 0)
    {
        ::close(socket);
        return;
    }
    PassCredentials(socket);
    // Pid 0 marks a connection that has not registered yet.
    connections_.push_back({socket, 0, false});
}

pid_t CrashGenerationServer::ReceiveFromSender(int socket, ssize_t& length)
{
    struct iovec data = {receiveBuffer_.data(), receiveBuffer_.size()};
    // Holds the credentials and up to four passed descriptors; those that do not fit are not left
    // open in this process.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(int) * 4)];
    msghdr message;
    std::memset(&message, 0, sizeof(message));
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    length = ::recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // Returns without another system call, because Receive still has to read errno.
    if (length < 0)
        return 0;
    CloseAnyPassedDescriptors(message);
    return SenderOf(message);
}

bool CrashGenerationServer::Receive(Connection& connection)
{
    ssize_t length = 0;
    const pid_t sender = ReceiveFromSender(connection.socket, length);
    if (length < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    // A length of 0 means the client closed its end. That, a message too short for a tag and an
    // unknown sender all make Serve close the connection.
    if (length < static_cast<ssize_t>(sizeof(uint32_t)) || sender == 0)
        return false;
    uint32_t tag;
    std::memcpy(&tag, receiveBuffer_.data(), sizeof(tag));
    // Tag and exact size must both match before the bytes are treated as a structure.
    if (tag == RegisterTag && length == sizeof(Register))
        OnRegister(connection, sender);
    else if (tag == DumpRequestTag && length == sizeof(DumpRequest))
    {
        auto request = std::make_unique<DumpRequest>();
        std::memcpy(request.get(), receiveBuffer_.data(), sizeof(DumpRequest));
        OnDumpRequest(connection, sender, *request);
    }
    else
        return false;
    return true;
}

// One registration per connection: the client registers again on a new one.
void CrashGenerationServer::OnRegister(Connection& connection, pid_t sender)
{
    // A second registration is answered with status 1; the connection stays open and keeps its
    // first pid.
    const bool accepted = connection.registeredPid == 0;
    const RegisterAck ack = {RegisterAckTag, accepted ? 0u : 1u, static_cast<uint32_t>(::getpid())};
    if (::send(connection.socket, &ack, sizeof(ack), MSG_NOSIGNAL | MSG_DONTWAIT) != sizeof(ack) || !accepted)
        return;
    connection.registeredPid = sender;
    // Reported before the watch is opened, since WatchProcess may report the exit at once and a
    // client's start must come before its end.
    callbacks_.clientConnected(sender);
    WatchProcess(sender);
}

// One watch per process, however often it registers: its end is reported once.
void CrashGenerationServer::WatchProcess(pid_t pid)
{
    if (processWatches_.count(pid))
        return;
    const int watch = ProcessWatch::Open(pid);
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
    // The watch is removed before the callback, so a pid that the system hands out again later can
    // be watched anew.
    processWatches_.erase(watch);
    callbacks_.clientExited(pid);
}

// Only the registered process, while it lives, and once.
bool CrashGenerationServer::MayDump(const Connection& connection, pid_t sender) const
{
    // A missing watch means the end of the process was already handled. One that has ended but is
    // not yet handled is caught by HasEnded, so a reused pid is not dumped by mistake.
    const auto watch = processWatches_.find(connection.registeredPid);
    return connection.registeredPid != 0 && sender == connection.registeredPid && !connection.dumped
        && watch != processWatches_.end() && !ProcessWatch::HasEnded(watch->second);
}

void CrashGenerationServer::OnDumpRequest(Connection& connection, pid_t sender, const DumpRequest& request)
{
    std::string path;
    if (MayDump(connection, sender))
    {
        const pid_t pid = connection.registeredPid;
        std::vector<NamedValue> entries = ReadEntries(request.entries, request.entryCount);
        entries.push_back({"ptime", std::to_string(ProcessStartTime::UptimeMs(pid))});
        // The client's handler is normally still waiting for the answer here, which keeps its
        // process in place to be read. The watch lookup cannot fail, as MayDump has just found it.
        path = MinidumpWriter(dumpFolder_, refuseTracing_, dumpTimeBound_).Write(pid, processWatches_.at(pid), request);
        if (!path.empty())
            callbacks_.dumpWritten(pid, path, entries);
    }
    else
        callbacks_.dumpRefused(sender);
    // Set after a refusal or a failed write too, so a connection gets one attempt.
    connection.dumped = true;
    // Sent after the dump is finished, because the client lets its process end on receiving it.
    // Status 1 stands for no dump, whether refused or failed.
    const DumpDone done = {DumpDoneTag, path.empty() ? 1u : 0u};
    ::send(connection.socket, &done, sizeof(done), MSG_NOSIGNAL | MSG_DONTWAIT);
}
