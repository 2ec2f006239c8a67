#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClientTable.h"
#include "CrashMessages.h"
#include "CrashServerSettings.h"
#include "DumpUploadQueue.h"
#include "ExitEvent.h"

class CrashGenerationServer;

// The crash server program: serves the clients until the last of them has ended and every
// upload for them has finished. Exit codes: 0 done, 1 neither XDG_DATA_HOME nor HOME, 2 the
// server's resources, 3 runtime folder unusable, another instance running, or the socket not
// listening, 4 the "running" marker, 5 the exit event.
class CrashServerApp
{
public:
    explicit CrashServerApp(CrashServerSettings settings);
    ~CrashServerApp();

    int Run();

    void OnClientConnected(uint32_t pid);
    void OnClientDumpRequest(uint32_t pid, const std::string& dumpPath,
                             const std::vector<CrashMessages::NamedValue>& entries);
    void OnClientExited(uint32_t pid);
    void ReleaseClient(uint32_t pid);

private:
    int Serve();
    bool TakeRunningMarker();
    void RunUpload(const DumpUploadJob& job);

    CrashServerSettings settings_;
    ClientTable table_;
    ExitEvent exitEvent_;
    DumpUploadQueue uploads_;
    std::unique_ptr<CrashGenerationServer> server_;
    int marker_ = -1;
};
