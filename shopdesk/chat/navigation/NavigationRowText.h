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
    // Characters of a last message a row keeps: far more than one row line shows (the list
    // ends the line with "..."), and a row costs the same whatever the buyer sent.
    static constexpr size_t PreviewCharacters = 200;

    // Who wrote a message as the rows tell it. The notice that one of the merchant's messages
    // failed arrives from the buyer's address, yet it quotes the merchant's own words: it
    // counts as the merchant's (its receiver).
    static wxString Writer(const Message& message);
    // "【kind】text": the contact's kind when the contact wrote it, guessed from the address
    // while the platform has not named it yet, else the merchant's own; the text cut to
    // `PreviewCharacters`, its line breaks as blanks.
    static wxString LastMessageText(const Message& message, const wxString& contactJid,
                                    const std::shared_ptr<UserInfo>& contact);
    // At most `PreviewCharacters` of a text, on one line.
    static wxString Preview(const wxString& content);
    // The contact's last chat as a message, for rows built without one at hand.
    static Message FromLastChat(const UserInfo& contact);
};
