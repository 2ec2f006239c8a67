#pragma once

#include <cstdint>
#include <string>

// One stored chat message of the platform's history, with its place in its conversation.
struct TestHistoryMessage
{
    std::string senderJid;
    std::string accepterJid;
    std::string body;
    std::string msgId;
    std::string subject;
    std::int64_t seq = 0;
    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t createMillis = 0;
};
