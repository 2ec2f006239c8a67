/*
 * Holds one user's identity, presence and service settings as a plain record, without checks or
 * derived values. Each setter overwrites one field and leaves the others alone, so whoever fills
 * the record must keep related fields in step. Text getters return copies, so a change goes back
 * in through the setter. The members are plain values, so a copied record is independent of its
 * source.
 */
#pragma once

#include <wx/string.h>

// A user as the IM user-info query returns it, with the user's service settings. The int
// switches hold 0 or 1 as the reply gives them.
class IMUserInfo
{
public:
    int GetIdType() const { return idType_; }
    void SetIdType(int value) { idType_ = value; }
    wxString GetUserNameW() const { return userName_; }
    void SetUserName(const wxString& value) { userName_ = value; }
    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& value) { userJid_ = value; }
    wxString GetNickName() const { return nickName_; }
    void SetNickName(const wxString& value) { nickName_ = value; }
    // The unique key, the uid and the user id further down are three separate strings. Nothing
    // here checks that they agree or fills one from another, so they cannot be swapped for each
    // other.
    wxString GetUniqueKey() const { return uniqueKey_; }
    void SetUniqueKey(const wxString& value) { uniqueKey_ = value; }
    wxString GetUid() const { return uid_; }
    void SetUid(const wxString& value) { uid_ = value; }
    wxString GetSignature() const { return signature_; }
    void SetSignature(const wxString& value) { signature_ = value; }
    wxString GetComments() const { return comments_; }
    void SetComments(const wxString& value) { comments_ = value; }
    wxString GetXmppHost() const { return xmppHost_; }
    void SetXmppHost(const wxString& value) { xmppHost_ = value; }
    int GetOnline() const { return online_; }
    // The presence values are stored side by side: setting this one does not update the online
    // status, user status, logon status or the status from the user center.
    void SetOnline(int value) { online_ = value; }
    int GetOnlineStatus() const { return onlineStatus_; }
    void SetOnlineStatus(int value) { onlineStatus_ = value; }
    int GetUserStatus() const { return userStatus_; }
    void SetUserStatus(int value) { userStatus_ = value; }
    int GetLogonStatus() const { return logonStatus_; }
    void SetLogonStatus(int value) { logonStatus_ = value; }
    int GetBusyTimeEnabled() const { return busyTimeEnabled_; }
    // Switching this on or off leaves the stored busy time and people count as they are, so a
    // reader has to look at the switch as well as the values.
    void SetBusyTimeEnabled(int value) { busyTimeEnabled_ = value; }
    int GetBusyTime() const { return busyTime_; }
    void SetBusyTime(int value) { busyTime_ = value; }
    int GetBusyPeopleCount() const { return busyPeopleCount_; }
    void SetBusyPeopleCount(int value) { busyPeopleCount_ = value; }
    int GetIsSound() const { return isSound_; }
    void SetIsSound(int value) { isSound_ = value; }
    int GetAutoPopup() const { return autoPopup_; }
    void SetAutoPopup(int value) { autoPopup_ = value; }
    wxString GetWelcome() const { return welcome_; }
    // Storing a text does not turn on its switch. The welcome, busy and away texts and their
    // isWelmsg, isBusymsg and isAwaymsg switches are set separately.
    void SetWelcome(const wxString& value) { welcome_ = value; }
    wxString GetBusyNote() const { return busyNote_; }
    void SetBusyNote(const wxString& value) { busyNote_ = value; }
    wxString GetAwayNote() const { return awayNote_; }
    void SetAwayNote(const wxString& value) { awayNote_ = value; }
    int GetIsAskAbout() const { return isAskAbout_; }
    void SetIsAskAbout(int value) { isAskAbout_ = value; }
    int GetIsWelmsg() const { return isWelmsg_; }
    void SetIsWelmsg(int value) { isWelmsg_ = value; }
    int GetIsBusymsg() const { return isBusymsg_; }
    void SetIsBusymsg(int value) { isBusymsg_ = value; }
    int GetIsAwaymsg() const { return isAwaymsg_; }
    void SetIsAwaymsg(int value) { isAwaymsg_ = value; }
    int GetRoleType() const { return roleType_; }
    void SetRoleType(int value) { roleType_ = value; }
    bool GetHasOrder() const { return hasOrder_; }
    void SetHasOrder(bool value) { hasOrder_ = value; }
    // Presence kept by the server: 1 online, 2 busy, 3 away; 0 none.
    int GetStatusFromUserCenter() const { return statusFromUserCenter_; }
    // Stored without a range check, so a value outside 0 to 3 would come back unchanged from the
    // getter.
    void SetStatusFromUserCenter(int value) { statusFromUserCenter_ = value; }
    int GetIsEscClose() const { return isEscClose_; }
    void SetIsEscClose(int value) { isEscClose_ = value; }
    wxString GetUserId() const { return userId_; }
    void SetUserId(const wxString& value) { userId_ = value; }
    int GetRemindType() const { return remindType_; }
    void SetRemindType(int value) { remindType_ = value; }

private:
    // The initializers matter because a plain int member would otherwise start undefined. A 0 read
    // later can mean either that the reply gave 0 or that nothing was set.
    int idType_ = 0;
    wxString userName_;
    wxString userJid_;
    wxString nickName_;
    wxString uniqueKey_;
    wxString uid_;
    wxString signature_;
    wxString comments_;
    wxString xmppHost_;
    int online_ = 0;
    int onlineStatus_ = 0;
    int userStatus_ = 0;
    int logonStatus_ = 0;
    int busyTimeEnabled_ = 0;
    int busyTime_ = 0;
    // Starts at 50 rather than 0, so a record whose count was never set still reports 50.
    int busyPeopleCount_ = 50;
    int isSound_ = 0;
    int autoPopup_ = 0;
    wxString welcome_;
    wxString busyNote_;
    wxString awayNote_;
    int isAskAbout_ = 0;
    int isWelmsg_ = 0;
    int isBusymsg_ = 0;
    int isAwaymsg_ = 0;
    // Starts at 1, unlike the other type fields, which start at 0.
    int roleType_ = 1;
    bool hasOrder_ = false;
    int statusFromUserCenter_ = 0;
    int isEscClose_ = 0;
    wxString userId_;
    int remindType_ = 0;
};
