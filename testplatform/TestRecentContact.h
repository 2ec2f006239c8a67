#pragma once

#include <cstdint>
#include <string>

// One conversation of the account's recent-contact list, with its last message as the
// server sends it (texts entity-encoded).
struct TestRecentContact
{
    std::string jid;
    std::string nickName;
    std::string senderJid;
    std::string message;
    std::string messageId;
    std::int64_t seq = 0;
    int starMark = 0;
    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t lastTime = 0;
    int idType = 1;
};
