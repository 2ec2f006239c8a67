#pragma once

#include <string>

// What the user-details queries answer for one user of the platform.
struct TestUserDetails
{
    std::string jid;
    std::string nickName;
    std::string signature;
    int idType = 1;
    int onlineStatus = 0;
    // The keyword auto-reply switch of the user's settings; negative leaves it out.
    int autoReply = -1;
};
