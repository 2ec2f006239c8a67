#pragma once

#include <memory>

#include <wx/string.h>

#include "Message.h"

class UserInfo;

// The texts a recent or friend row shows of a contact's last message.
class NavigationRowText
{
public:
    // Local time, full; the list shortens it for today and this year.
    static wxString TimeText(const Message& message);
    // "【kind】text": the contact's kind when the contact wrote it, else the merchant's own.
    static wxString LastMessageText(const Message& message, const wxString& contactJid,
                                    const std::shared_ptr<UserInfo>& contact);
    // The contact's last chat as a message, for rows built without one at hand.
    static Message FromLastChat(const UserInfo& contact);
};
