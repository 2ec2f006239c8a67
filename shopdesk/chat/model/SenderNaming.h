#pragma once

#include <wx/string.h>

#include "Message.h"
#include "UserInfo.h"

// How a message's sender is named and drawn (the item kind: 1 buyer, 2 seller, 3 staff), the
// same in the conversation and in the history.
class SenderNaming
{
public:
    struct Look
    {
        int kind = 0;
        wxString name;
        // Written by the signed-in merchant.
        bool mine = false;
    };

    // `own` is the signed-in merchant and `record` the registry's record of the sender; either
    // may be absent.
    static Look Of(const Message& message, const UserInfo* own, const UserInfo* record);

private:
    static wxString NameOf(const Message& message, const UserInfo* record);
    static int KindOf(const Message& message, const UserInfo* record);
};
