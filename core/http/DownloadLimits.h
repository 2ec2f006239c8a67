#pragma once

#include <chrono>
#include <cstdint>

#include "PictureLimits.h"

// What one whole-file download may cost. Whoever answers decides how much and how fast it
// sends: an answer without end, one that declares gigabytes, or one that stops sending and
// never closes must each end on their own.
struct DownloadLimits
{
    // These downloads fetch pictures (and the login's captcha): nothing larger than a picture
    // file may be.
    std::uint64_t maxBytes = PictureLimits::MaxPictureFileBytes;
    // No byte for this long ends the answer: the REST client's own time-out, which starts
    // again with every piece read.
    std::chrono::milliseconds stall{30000};
    // The whole answer, from the request on: 20 MiB in this time still leaves a slow line
    // about 70 KB a second.
    std::chrono::milliseconds total{300000};
};
