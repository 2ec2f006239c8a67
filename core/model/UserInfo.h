/*
 * Gathers what the client learns about one person from login, presence, contact, friend and team
 * data, merged through the Update overloads, and answers questions about groups, status and
 * display text. Two things are kept side by side: the field values, and a bit mask recording which
 * sources have been seen. Setting an ordinary field leaves the mask alone, and marking a source
 * leaves the other fields alone. Ordinary groups and team groups live in separate lists with their
 * own queries. The class holds no lock, so callers that share a record between threads must order
 * their access themselves.
 */
#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "ContactStoreState.h"
#include "ContactUserInfo.h"
#include "FriendUserInfo.h"
#include "HttpLoginUserInfo.h"
#include "IMUserInfo.h"
#include "KorvexUserInfo.h"
#include "PubTools.h"
#include "TeamUserInfo.h"
#include "UserTeamInfo.h"
#include "XmppPresenceInfo.h"

// A forward declaration is enough because UserStatus is only taken by reference here; a source
// file that reads its members needs the full definition.
class UserStatus;

// The one record kept per person the client knows. Each source merged in sets its bit, so
// the registry can tell which sources have been seen.
class UserInfo
{
public:
    // Each value is a separate bit, so sources combine with | and are tested with &. The lowest
    // three are the ones Updated() requires; a new source needs a bit that is not taken yet.
    enum UpdateInfo
    {
        UPDATE_ROSTER = 0x1,
        UPDATE_IM_USER = 0x2,
        UPDATE_RECENT_CONTACT = 0x4,
        UPDATE_TEAM = 0x8,
        // These two, like UPDATE_TEAM, lie outside the mask of Updated(): a record holding only
        // them has 0x30008 & 7 = 0 and does not count as updated.
        UPDATE_KORVEX_USER = 0x10000,
        UPDATE_LOGIN_USER = 0x20000,
    };

    // Static objects of class type are initialized in no fixed order across source files. Do not
    // read these, or call the getters below, from the initializer of a static object in another
    // file.
    static const wxString defaultGroupName;
    static const wxString defalutTeamName;
    static const wxString blacklistGroupName;
    // The chat time of a user nobody has chatted with yet.
    static const wxDateTime defaultDateTime;

    // Returned by value, so a caller that edits the result does not touch the shared constant.
    static wxString GetDefaultGroupName() { return defaultGroupName; }
    static wxString GetDefaultTeamName() { return defalutTeamName; }
    static wxString GetBlacklistGroupName() { return blacklistGroupName; }
    static wxDateTime GetDefaultDateTime() { return defaultDateTime; }

    // explicit keeps a bare jid text from silently becoming a new record where a const UserInfo&
    // is expected.
    explicit UserInfo(const wxString& userJid);

    // The merchant's own record at login.
    void Update(const HttpLoginUserInfo& login);
    // The argument's type alone selects the overload, so each source keeps a type of its own; a
    // new source needs a distinct type, an overload and a bit in UpdateInfo.
    void Update(const KorvexUserInfo& korvexUser);
    void Update(const IMUserInfo& imUser);
    // The stored state comes in beside the contact as a const reference: the merge can read it but
    // cannot write back through it.
    void Update(const ContactUserInfo& contact, const ContactStoreState& stored);
    void Update(const XmppPresenceInfo& presence);
    // A contact's presence as the engine receives it: the show value only.
    void UpdateStatus(const UserStatus& status);
    void Update(const wxString& teamName, const TeamUserInfo& member);
    void Update(const FriendUserInfo& friendUser);
    // ORs the bit in, so repeating a source changes nothing and earlier bits stay. Bits 0x1 and
    // then 0x4 give 0x5; adding 0x2 makes 0x7, and only then is Updated() true.
    void AddUserInfo(UpdateInfo bit) { updateBits_ |= bit; }
    // Marks the source only; the last chat time, sender and content have their own setters and
    // stay as they were.
    void UpdateRecentContact() { updateBits_ |= UPDATE_RECENT_CONTACT; }

    // Tells whether the roster source was recorded, not whether the person is in a group: groups_
    // is not consulted.
    bool InRoster() const { return (updateBits_ & UPDATE_ROSTER) != 0; }
    bool RecentContacted() const { return (updateBits_ & UPDATE_RECENT_CONTACT) != 0; }
    // Reads the recorded bit, whereas InTeamGroup() looks at the list of teams. AddTeamGroup fills
    // the list without setting this bit, so the two can differ.
    bool TeamContacted() const { return (updateBits_ & UPDATE_TEAM) != 0; }
    // Presence, IM user info and the recent-contact list have all been seen.
    bool Updated() const { return (updateBits_ & 7) == 7; }

    wxString GetDisplayName() const;
    wxString GetIdTypeAsString() const { return GetIdTypeAsString(idType_); }
    // The stored id type, or the number before the first "_" of the jid's user part.
    int GetGuessedIdType() const;
    // The guess is not stored: GetGuessedIdType is const and idType_ stays as it was, so
    // GetIdTypeAsString can give a different text for the same record.
    wxString GetGuessedIdTypeAsString() const { return GetIdTypeAsString(GetGuessedIdType()); }
    wxString GetStatusDescription() const { return GetStatusDescription(xmppShow_); }
    // Uses the same number-to-text mapping as the presence show value, so serviceStatus_ must
    // follow the same numbering as xmppShow_.
    wxString GetServiceStatusDescription() const { return GetStatusDescription(serviceStatus_); }

    wxString GetGroup() const;
    void SetGroup(const wxString& group);
    // Every group followed by ",".
    wxString GetGroups() const;
    // The names between the commas; a trailing "," yields an empty last name.
    void SetGroups(const wxString& groups);
    bool Blacklisted() const;
    bool InSpecialGroup() const;
    bool InAnonymousGroup() const;
    bool InDefaultFriendGroup() const;
    bool InTeamGroup() const { return !teamGroups_.empty(); }

    // Appends without looking for an equal entry; ask ContainTeamGroup first where a team must
    // appear once. The list stores plain UserTeamInfo objects, so anything a derived class adds is
    // cut off on the way in.
    void AddTeamGroup(const UserTeamInfo& teamGroup) { teamGroups_.push_back(teamGroup); }
    bool ContainTeamGroup(const wxString& groupName) const;
    // Returns a copy of the whole list: changes to it do not reach the record, and a loop should
    // fetch it once rather than per step.
    std::vector<UserTeamInfo> GetTeamGroups() const { return teamGroups_; }

    int GetUpdateInfo() const { return updateBits_; }
    // Replaces the whole mask, unlike AddUserInfo. With 0x5 stored, SetUpdateInfo(0x2) leaves 0x2
    // and InRoster() turns false, while AddUserInfo(UPDATE_IM_USER) would give 0x7.
    void SetUpdateInfo(int bits) { updateBits_ = bits; }
    wxString GetToken() const { return token_; }
    void SetToken(const wxString& value) { token_ = value; }
    wxString GetIMToken() const { return imToken_; }
    void SetIMToken(const wxString& value) { imToken_ = value; }
    // 1 buyer, 2 seller, 3 service staff, 0 not yet determined.
    int GetIdType() const { return idType_; }
    void SetIdType(int value) { idType_ = value; }
    wxString GetUserNameW() const { return userName_; }
    void SetUserName(const wxString& value) { userName_ = value; }
    wxString GetLoginName() const { return loginName_; }
    void SetLoginName(const wxString& value) { loginName_ = value; }
    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& value) { userJid_ = value; }
    wxString GetNickName() const { return nickName_; }
    // Bidirectional control characters can reorder the text displayed around them, so they are
    // removed before the name is stored. The signature, comments, team texts, role and identity
    // setters do the same; code inside the class that assigns such a field directly has to strip
    // the value itself.
    void SetNickName(const wxString& value) { nickName_ = PubTools::StripBidiControls(value); }
    wxString GetUniqueKey() const { return uniqueKey_; }
    void SetUniqueKey(const wxString& value) { uniqueKey_ = value; }
    wxString GetUid() const { return uid_; }
    void SetUid(const wxString& value) { uid_ = value; }
    wxString GetSignature() const { return signature_; }
    void SetSignature(const wxString& value) { signature_ = PubTools::StripBidiControls(value); }
    wxString GetComments() const { return comments_; }
    void SetComments(const wxString& value) { comments_ = PubTools::StripBidiControls(value); }
    wxString GetXmppHost() const { return xmppHost_; }
    void SetXmppHost(const wxString& value) { xmppHost_ = value; }
    int GetOnline() const { return online_; }
    // The online, user status, XMPP show, logon and service status values are independent fields.
    // Setting one does not adjust the others, so a caller that changes several must set each.
    void SetOnline(int value) { online_ = value; }
    int GetOnlineStatus() const { return onlineStatus_; }
    void SetOnlineStatus(int value) { onlineStatus_ = value; }
    int GetUserStatus() const { return userStatus_; }
    void SetUserStatus(int value) { userStatus_ = value; }
    wxDateTime GetLastChatTime() const { return lastChatTime_; }
    // Stores the time only; it does not set the recent-contact bit, which needs
    // UpdateRecentContact().
    void SetLastChatTime(const wxDateTime& value) { lastChatTime_ = value; }
    wxString GetXmppStatus() const { return xmppStatus_; }
    void SetXmppStatus(const wxString& value) { xmppStatus_ = value; }
    int GetXmppShow() const { return xmppShow_; }
    void SetXmppShow(int value) { xmppShow_ = value; }
    wxString GetCookie() const { return cookie_; }
    void SetCookie(const wxString& value) { cookie_ = value; }
    int GetLogonStatus() const { return logonStatus_; }
    void SetLogonStatus(int value) { logonStatus_ = value; }
    int GetBusyTimeEnabled() const { return busyTimeEnabled_; }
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
    void SetWelcome(const wxString& value) { welcome_ = value; }
    wxString GetBusyNote() const { return busyNote_; }
    void SetBusyNote(const wxString& value) { busyNote_ = value; }
    wxString GetAwayNote() const { return awayNote_; }
    void SetAwayNote(const wxString& value) { awayNote_ = value; }
    wxString GetTypePersonal() const { return typePersonal_; }
    void SetTypePersonal(const wxString& value) { typePersonal_ = value; }
    wxString GetForeignPersonal() const { return foreignPersonal_; }
    void SetForeignPersonal(const wxString& value) { foreignPersonal_ = value; }
    wxString GetTypeGroup() const { return typeGroup_; }
    void SetTypeGroup(const wxString& value) { typeGroup_ = value; }
    wxString GetForeignGroup() const { return foreignGroup_; }
    void SetForeignGroup(const wxString& value) { foreignGroup_ = value; }
    bool GetIsAdmin() const { return isAdmin_; }
    void SetIsAdmin(bool value) { isAdmin_ = value; }
    wxString GetTeamGroupName() const { return teamGroupName_; }
    void SetTeamGroupName(const wxString& value) { teamGroupName_ = PubTools::StripBidiControls(value); }
    wxString GetUserAccount() const { return userAccount_; }
    void SetUserAccount(const wxString& value) { userAccount_ = value; }
    wxString GetUserNameInTeam() const { return userNameInTeam_; }
    void SetUserNameInTeam(const wxString& value) { userNameInTeam_ = PubTools::StripBidiControls(value); }
    wxString GetRole() const { return role_; }
    void SetRole(const wxString& value) { role_ = PubTools::StripBidiControls(value); }
    wxString GetIdentity() const { return identity_; }
    void SetIdentity(const wxString& value) { identity_ = PubTools::StripBidiControls(value); }
    // Last stored message sequence number of this contact; empty when none.
    wxString GetLastSeq() const { return lastSeq_; }
    // The number is kept as text, so convert before comparing two of them: as strings, "9" sorts
    // after "10".
    void SetLastSeq(const wxString& value) { lastSeq_ = value; }
    bool GetHasLogin() const { return hasLogin_; }
    void SetHasLogin(bool value) { hasLogin_ = value; }
    int GetIsAskAbout() const { return isAskAbout_; }
    void SetIsAskAbout(int value) { isAskAbout_ = value; }
    bool GetIsServing() const { return isServing_; }
    void SetIsServing(bool value) { isServing_ = value; }
    bool GetHasUnReadMsg() const { return hasUnReadMsg_; }
    void SetHasUnReadMsg(bool value) { hasUnReadMsg_ = value; }
    int GetIsWelmsg() const { return isWelmsg_; }
    void SetIsWelmsg(int value) { isWelmsg_ = value; }
    int GetIsBusymsg() const { return isBusymsg_; }
    void SetIsBusymsg(int value) { isBusymsg_ = value; }
    int GetIsAwaymsg() const { return isAwaymsg_; }
    void SetIsAwaymsg(int value) { isAwaymsg_ = value; }
    wxString GetLastChatSenderJid() const { return lastChatSenderJid_; }
    // Sender and content are stored by separate calls; set both for each new message, or the
    // record pairs one message's text with another's sender.
    void SetLastChatSenderJid(const wxString& value) { lastChatSenderJid_ = value; }
    wxString GetLastChatContent() const { return lastChatContent_; }
    void SetLastChatContent(const wxString& value) { lastChatContent_ = value; }
    int GetServiceStatus() const { return serviceStatus_; }
    void SetServiceStatus(int value) { serviceStatus_ = value; }
    int GetRoleType() const { return roleType_; }
    void SetRoleType(int value) { roleType_ = value; }
    bool GetHasOrder() const { return hasOrder_; }
    void SetHasOrder(bool value) { hasOrder_ = value; }
    int GetIsEscClose() const { return isEscClose_; }
    void SetIsEscClose(int value) { isEscClose_ = value; }
    wxDateTime GetLastTimeAskComment() const { return lastTimeAskComment_; }
    void SetLastTimeAskComment(const wxDateTime& value) { lastTimeAskComment_ = value; }
    wxString GetBindPhoneNum() const { return bindPhoneNum_; }
    void SetBindPhoneNum(const wxString& value) { bindPhoneNum_ = value; }
    int GetIsTwoMinsRemind() const { return isTwoMinsRemind_; }
    void SetIsTwoMinsRemind(int value) { isTwoMinsRemind_ = value; }
    int GetLongTimeTag() const { return longTimeTag_; }
    void SetLongTimeTag(int value) { longTimeTag_ = value; }
    int GetNotServiceTag() const { return notServiceTag_; }
    void SetNotServiceTag(int value) { notServiceTag_ = value; }
    int GetStarMark() const { return starMark_; }
    void SetStarMark(int value) { starMark_ = value; }
    wxString GetUserId() const { return userId_; }
    void SetUserId(const wxString& value) { userId_ = value; }
    wxString GetTypeImport() const { return typeImport_; }
    void SetTypeImport(const wxString& value) { typeImport_ = value; }
    wxString GetForeignImport() const { return foreignImport_; }
    void SetForeignImport(const wxString& value) { foreignImport_ = value; }
    int GetRemindType() const { return remindType_; }
    void SetRemindType(int value) { remindType_ = value; }

private:
    // Private overload behind the two public texts: it works on the number passed in, which lets
    // one mapping serve both the stored and the guessed type.
    static wxString GetIdTypeAsString(int idType);
    static wxString GetStatusDescription(int show);
    // These checks are static and see only the group name, so their answer cannot depend on the
    // rest of the record.
    static bool IsBlacklistGroup(const wxString& group);
    static bool IsDefaultGroup(const wxString& group);
    static bool IsSpecialGroup(const wxString& group);
    static bool IsNormalGroup(const wxString& group);

    void ApplyStatusFromUserCenter(int statusFromUserCenter);

    int updateBits_ = 0;
    std::vector<wxString> groups_;
    // Kept apart from groups_, so team membership is not visible in the ordinary group list.
    std::vector<UserTeamInfo> teamGroups_;
    wxString token_;
    wxString imToken_;
    int idType_ = 0;
    wxString userName_;
    wxString loginName_;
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
    wxDateTime lastChatTime_;
    wxString xmppStatus_;
    // Starts at 1, not 0, as serviceStatus_ does, so both status texts of a fresh record come from
    // the entry for 1.
    int xmppShow_ = 1;
    wxString cookie_;
    int logonStatus_ = 0;
    int busyTimeEnabled_ = 0;
    int busyTime_ = 0;
    // Starts at 50, so reading 50 does not prove that a source supplied it.
    int busyPeopleCount_ = 50;
    int isSound_ = 0;
    int autoPopup_ = 0;
    wxString welcome_;
    wxString busyNote_;
    wxString awayNote_;
    wxString typePersonal_;
    wxString foreignPersonal_;
    wxString typeGroup_;
    wxString foreignGroup_;
    bool isAdmin_ = false;
    wxString teamGroupName_;
    wxString userAccount_;
    wxString userNameInTeam_;
    wxString role_;
    wxString identity_;
    wxString lastSeq_;
    bool hasLogin_ = false;
    int isAskAbout_ = 0;
    bool isServing_ = false;
    bool hasUnReadMsg_ = false;
    int isWelmsg_ = 0;
    int isBusymsg_ = 0;
    int isAwaymsg_ = 0;
    wxString lastChatSenderJid_;
    wxString lastChatContent_;
    int serviceStatus_ = 1;
    int roleType_ = 1;
    bool hasOrder_ = false;
    int isEscClose_ = 0;
    // A default-constructed wxDateTime is invalid, so check IsValid() before comparing or
    // formatting a time that may never have been set.
    wxDateTime lastTimeAskComment_;
    wxString bindPhoneNum_;
    int isTwoMinsRemind_ = 1;
    int longTimeTag_ = 0;
    int notServiceTag_ = 0;
    int starMark_ = 0;
    wxString userId_;
    wxString typeImport_;
    wxString foreignImport_;
    int remindType_ = 0;
};
