/*
 * Builds the strings a list row shows for a contact's last message. LastMessageText asks Writer
 * whose message it is, takes the kind from that side's user and appends the text cut by Preview.
 * FromLastChat makes a Message out of the contact's stored last chat, so these functions also
 * serve a row that has none.
 */
#include "chat/navigation/NavigationRowText.h"

#include "UserInfo.h"
#include "UserManager.h"

wxString NavigationRowText::TimeText(const Message& message)
{
    return message.GetTime().Format("%Y-%m-%d %H:%M:%S");
}

wxString NavigationRowText::Writer(const Message& message)
{
    const wxString subject = message.GetSubject();
    if (subject == Message::subjectSendError || subject == Message::subjectErrorMessage)
        return message.GetTo();
    return message.GetFrom();
}

wxString NavigationRowText::LastMessageText(const Message& message, const wxString& contactJid,
                                            const std::shared_ptr<UserInfo>& contact)
{
    // This stays when the contact wrote the message but no UserInfo was given, or when there is no
    // current user.
    wxString kind = wxString::FromUTF8("未知类型");
    if (Writer(message) == contactJid)
    {
        if (contact)
            kind = contact->GetGuessedIdTypeAsString();
    }
    else if (const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser())
        kind = own->GetIdTypeAsString();
    return wxString::FromUTF8("【") + kind + wxString::FromUTF8("】") + Preview(message.GetDisplayContent());
}

// Cut before the row lays it out: measuring goes over the whole text it is given.
wxString NavigationRowText::Preview(const wxString& content)
{
    wxString preview = content.Left(PreviewCharacters);
    // Each break is replaced in place, so the length stays the same and "\r\n" becomes two blanks.
    for (wxString::iterator character = preview.begin(); character != preview.end(); ++character)
    {
        if (*character == '\n' || *character == '\r')
            *character = ' ';
    }
    return preview;
}

Message NavigationRowText::FromLastChat(const UserInfo& contact)
{
    return Message::Create(Message::Received, contact.GetLastChatSenderJid(), wxString(),
                           contact.GetLastChatContent(), contact.GetLastChatTime(), false);
}
