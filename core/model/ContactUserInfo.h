/*
 * Holds one contact's details as plain values: each setter stores its argument unchecked and each
 * getter returns a copy, so nothing ties the fields together and a caller that replaces the last
 * message must set its id, sequence number, sender, content and time itself.
 */
#pragma once

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

// One entry of the recent-contact list; messageId and seqId identify the conversation's last
// message.
class ContactUserInfo
{
public:
    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& value) { userJid_ = value; }
    wxString GetNickName() const { return nickName_; }
    void SetNickName(const wxString& value) { nickName_ = value; }
    wxString GetLastChatSenderJid() const { return lastChatSenderJid_; }
    void SetLastChatSenderJid(const wxString& value) { lastChatSenderJid_ = value; }
    wxString GetMessageId() const { return messageId_; }
    void SetMessageId(const wxString& value) { messageId_ = value; }
    wxString GetLastChatContent() const { return lastChatContent_; }
    void SetLastChatContent(const wxString& value) { lastChatContent_ = value; }
    wxDateTime GetLastChatTime() const { return lastChatTime_; }
    void SetLastChatTime(const wxDateTime& value) { lastChatTime_ = value; }
    int GetStarMark() const { return starMark_; }
    void SetStarMark(int value) { starMark_ = value; }
    int GetIdType() const { return idType_; }
    void SetIdType(int value) { idType_ = value; }
    wxLongLong GetSeqId() const { return seqId_; }
    void SetSeqId(wxLongLong value) { seqId_ = value; }

private:
    wxString userJid_;
    wxString nickName_;
    wxString lastChatSenderJid_;
    wxString messageId_;
    wxString lastChatContent_;
    // A default-constructed wxDateTime is invalid, so check IsValid before formatting or comparing
    // a time that may not have been set.
    wxDateTime lastChatTime_;
    int starMark_ = 0;
    int idType_ = 0;
    // wxLongLong keeps 64 bits where a plain long may have 32; it is 0 until set.
    wxLongLong seqId_ = 0;
};
