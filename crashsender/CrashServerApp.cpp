/*
 * Runs the crash server from start-up to exit. Serve creates the server, takes the marker and then
 * sleeps on the exit event, while the server's callbacks register clients and start uploads. Each
 * registration and each upload holds a reference in the table; whichever gives back the last one
 * sets the event and so wakes Serve. Run then stops the server, joins the uploads and gives up the
 * marker, whatever code Serve answered.
 */
#include "CrashServerApp.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "AppFolders.h"
#include "CrashGenerationServer.h"
#include "CrashRendezvous.h"

namespace
{
// The first entry of that name counts; without one the id is empty, and the upload goes ahead all
// the same.
std::string JidOf(const std::vector<CrashMessages::NamedValue>& entries)
{
    for (const CrashMessages::NamedValue& entry : entries)
        if (entry.name == "userjid")
            return entry.value;
    return std::string();
}
}

// Members are initialised in the order of their declaration, so settings_ is already filled when
// table_ copies the output from it. The parameter itself has been moved from by then.
CrashServerApp::CrashServerApp(CrashServerSettings settings)
    : settings_(std::move(settings))
    , table_(settings_.output)
    , uploads_([this](const DumpUploadJob& job) { RunUpload(job); })
{
}

CrashServerApp::~CrashServerApp()
{
    // JoinAll waits only for uploads started before it, so the server that asks for them is
    // stopped first.
    if (server_)
        server_->Stop();
    // The upload threads use the table, the settings and the exit event through this object, so
    // they must end before the members are destroyed.
    uploads_.JoinAll();
    if (marker_ >= 0)
        ::close(marker_);
}

int CrashServerApp::Run()
{
    const int code = Serve();
    if (server_)
        server_->Stop();
    uploads_.JoinAll();
    // Closing the descriptor also releases the lock taken on the marker.
    if (marker_ >= 0)
        ::close(marker_);
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another file.
    marker_ = -1;
    return code;
}

int CrashServerApp::Serve()
{
    if (!AppFolders::HasDataHome())
        return 1;
    AppFolders::Ensure(AppFolders::DumpFolder());
    CrashGenerationServer::Callbacks callbacks;
    callbacks.clientConnected = [this](pid_t pid) { OnClientConnected(static_cast<uint32_t>(pid)); };
    callbacks.dumpWritten = [this](pid_t pid, const std::string& path,
                                   const std::vector<CrashMessages::NamedValue>& entries) {
        OnClientDumpRequest(static_cast<uint32_t>(pid), path, entries);
    };
    callbacks.clientExited = [this](pid_t pid) { OnClientExited(static_cast<uint32_t>(pid)); };
    callbacks.dumpRefused = [this](pid_t sender) {
        settings_.output("Refused dump request, pid = " + std::to_string(sender));
    };
    server_ = std::make_unique<CrashGenerationServer>(AppFolders::DumpFolder(), settings_.refuseTracing, callbacks);
    if (!server_->Create())
        return 2;
    if (!server_->Start())
        return 3;
    // Only now: a client that sees the marker finds the socket listening.
    if (!TakeRunningMarker())
        return 4;
    if (!exitEvent_.Create())
        return 5;
    // The idle limit counts only until a first client has registered. With the default of 60
    // seconds, a server whose client registered at second 59 does not leave at second 60 but goes
    // on to the second wait.
    if (!exitEvent_.Wait(settings_.idleTimeout))
    {
        if (!table_.HasHadClients())
        {
            settings_.output("No client connected, exit");
            return 0;
        }
        exitEvent_.Wait(std::chrono::milliseconds(-1));
    }
    return 0;
}

bool CrashServerApp::TakeRunningMarker()
{
    marker_ = ::open(CrashRendezvous::ReadyPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (marker_ < 0)
        return false;
    // Only the holder of the instance lock gets here, so the marker is contended only by a
    // client's probe, which holds it for a moment: waiting for the probe is short, while giving
    // up would leave the client with no server.
    int locked = -1;
    // A signal can interrupt flock before the lock is taken; only that error is worth another try.
    do
        locked = ::flock(marker_, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

void CrashServerApp::OnClientConnected(uint32_t pid)
{
    settings_.output("Client connected, pid = " + std::to_string(pid));
    table_.Register(pid);
}

void CrashServerApp::OnClientDumpRequest(uint32_t pid, const std::string& dumpPath,
                                         const std::vector<CrashMessages::NamedValue>& entries)
{
    const DumpUploadJob job{pid, dumpPath, JidOf(entries)};
    // Taken before the upload thread exists: a quick upload could otherwise give back the
    // registration's reference and end the server while the client still runs.
    table_.AddReference(pid);
    settings_.output("Start dump client, pid = " + std::to_string(pid));
    // A job that never runs would hold its reference for ever.
    if (!uploads_.Start(job))
        ReleaseClient(pid);
}

void CrashServerApp::OnClientExited(uint32_t pid)
{
    settings_.output("Client disconnected, pid = " + std::to_string(pid));
    ReleaseClient(pid);
}

// Shared by client exits, finished uploads and uploads that could not start, so it runs on several
// threads; the table's lock decides which call sees it empty.
void CrashServerApp::ReleaseClient(uint32_t pid)
{
    if (!table_.Release(pid))
        return;
    settings_.output("No client connected, exit");
    exitEvent_.Set();
}

// Runs on the upload's own thread. The reference goes back last, so the exit event cannot be set
// for this client while its dump is still being sent.
void CrashServerApp::RunUpload(const DumpUploadJob& job)
{
    settings_.upload(job);
    settings_.output("Finish dump client, pid = " + std::to_string(job.pid));
    ReleaseClient(job.pid);
}
