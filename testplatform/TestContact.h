#pragma once

#include <string>

// A contact of the account, as the friends list gives it.
struct TestContact
{
    std::string jid;
    std::string nickName;
    // 0 friend, any other value black list.
    int groupType = 0;
};
