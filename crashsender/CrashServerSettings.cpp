/*
 * Builds the server's settings from the environment and connects the upload and output callbacks
 * to their real implementations.
 */
#include "CrashServerSettings.h"

#include <cstdlib>
#include <unistd.h>

#include "DumpUploader.h"

namespace
{
// One write per line, so that lines of concurrent threads never interleave.
void WriteLine(const std::string& line)
{
    const std::string text = line + "\n";
    (void)::write(STDERR_FILENO, text.data(), text.size());
}
}

CrashServerSettings CrashServerSettings::FromEnvironment()
{
    CrashServerSettings settings;
    // An unset or empty variable keeps the default. The number is in milliseconds, so "1500" means
    // one and a half seconds; text without a leading number gives 0.
    if (const char* idle = std::getenv("SHOPDESK_CRASH_IDLE_MS"); idle && *idle)
        settings.idleTimeout = std::chrono::milliseconds(std::atoll(idle));
    // Only the exact text "1" turns this on.
    if (const char* refuse = std::getenv("SHOPDESK_CRASH_REFUSE_TRACING"); refuse && *refuse)
        settings.refuseTracing = std::string(refuse) == "1";
    // The callback owns its uploader, so the address is fixed here and not read again for each
    // dump.
    settings.upload = [uploader = DumpUploader(DumpUploader::AddressFromEnvironment())](const DumpUploadJob& job) {
        uploader.UploadDump(job);
    };
    settings.output = WriteLine;
    return settings;
}
