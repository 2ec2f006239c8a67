#pragma once

#include <string>

#include "DumpUploadJob.h"

// Sends one dump to the platform as a multipart POST, the way the platform's crash endpoint
// expects it, and then deletes it (delivered) or renames it so that its name carries the user
// (KeptDumpName): the GUI program's log upload sends such left-over dumps again at a later login.
class DumpUploader
{
public:
    enum Result
    {
        Failed = 0,
        Rejected = 1,   // HTTP 400 to 499
        Delivered = 2,  // HTTP 200 with the whole reply read
    };

    explicit DumpUploader(std::string address);

    // The build's constant address, or the test seam SHOPDESK_CRASH_UPLOAD_URL.
    static std::string AddressFromEnvironment();

    void UploadDump(const DumpUploadJob& job) const;
    Result Send(const std::string& dumpPath, const std::string& userJid) const;

private:
    static void KeepForLater(const std::string& dumpPath, const std::string& userJid);

    std::string address_;
};
