#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "DumpUploadJob.h"

// What the crash server may be given from outside. The environment variables are test seams,
// read once at start (see the README).
struct CrashServerSettings
{
    // A server that no client reaches within this time ends by itself.
    std::chrono::milliseconds idleTimeout{60000};
    // Behave as if the kernel refused to let us trace a client.
    bool refuseTracing = false;
    // Sends one dump and deletes or renames it; the reference is given back afterwards.
    std::function<void(const DumpUploadJob&)> upload;
    // One diagnostic line, without its line end.
    std::function<void(const std::string&)> output;

    // SHOPDESK_CRASH_IDLE_MS, SHOPDESK_CRASH_REFUSE_TRACING, SHOPDESK_CRASH_UPLOAD_URL; lines go
    // to stderr.
    static CrashServerSettings FromEnvironment();
};
