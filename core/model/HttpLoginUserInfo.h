/*
 * Holds the values of one login reply as a plain record: setters fill it, getters hand out copies,
 * and nothing is checked or derived on the way. Each field is independent, so values that belong
 * together have to be set together by the caller. Until its setter runs, a field keeps its
 * default: empty text or list, 0, false or an invalid date. There is no lock, so sharing one
 * object between threads while it is being filled needs protection outside.
 */
#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "TeamInfo.h"

// The IM server's reply to the seller login: the merchant's XMPP account, tokens, server
// addresses and teams.
class HttpLoginUserInfo
{
public:
    // Allows deletion through a pointer to this base. Declaring it also suppresses the implicit
    // move operations, so std::move on a whole record still copies every list and string.
    virtual ~HttpLoginUserInfo() = default;

    // Returns a copy: changing it leaves the record as it was until SetTeams stores it again. Take
    // begin() and end() from one stored result, since two calls give two different vectors.
    std::vector<TeamInfo> GetTeams() const { return teams_; }
    void SetTeams(const std::vector<TeamInfo>& teams) { teams_ = teams; }
    std::vector<wxString> GetIps() const { return ips_; }
    // Taken by value and moved in: a temporary list is not copied, a named one is copied once.
    void SetIps(std::vector<wxString> ips) { ips_ = std::move(ips); }
    // 1 buyer, 2 seller, 3 service staff.
    int GetIdType() const { return idType_; }
    void SetIdType(int idType) { idType_ = idType; }
    int GetRetryTimes() const { return retryTimes_; }
    void SetRetryTimes(int retryTimes) { retryTimes_ = retryTimes; }
    // This jid and the one from GetMainUserJid are separate fields; setting one does not touch the
    // other.
    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetPassword() const { return password_; }
    void SetPassword(const wxString& password) { password_ = password; }
    wxString GetToken() const { return token_; }
    void SetToken(const wxString& token) { token_ = token; }
    wxString GetIMToken() const { return imToken_; }
    void SetIMToken(const wxString& imToken) { imToken_ = imToken; }
    wxString GetCookie() const { return cookie_; }
    void SetCookie(const wxString& cookie) { cookie_ = cookie; }
    wxString GetNickName() const { return nickName_; }
    void SetNickName(const wxString& nickName) { nickName_ = nickName; }
    wxString GetXmppHost() const { return xmppHost_; }
    void SetXmppHost(const wxString& xmppHost) { xmppHost_ = xmppHost; }
    wxString GetXmppServer() const { return xmppServer_; }
    void SetXmppServer(const wxString& xmppServer) { xmppServer_ = xmppServer; }
    int GetXmppPort() const { return xmppPort_; }
    // Stored without a range check, so the caller has to make sure it is a usable port.
    void SetXmppPort(int xmppPort) { xmppPort_ = xmppPort; }
    wxString GetTypePersonal() const { return typePersonal_; }
    // Setting a type leaves its foreign counterpart alone; replace both, or the record pairs a new
    // type with an old id.
    void SetTypePersonal(const wxString& value) { typePersonal_ = value; }
    wxString GetForeignPersonal() const { return foreignPersonal_; }
    void SetForeignPersonal(const wxString& value) { foreignPersonal_ = value; }
    wxString GetTypeGroup() const { return typeGroup_; }
    void SetTypeGroup(const wxString& value) { typeGroup_ = value; }
    wxString GetForeignGroup() const { return foreignGroup_; }
    void SetForeignGroup(const wxString& value) { foreignGroup_ = value; }
    bool GetIsAdmin() const { return isAdmin_; }
    void SetIsAdmin(bool isAdmin) { isAdmin_ = isAdmin; }
    wxDateTime GetSystemTime() const { return systemTime_; }
    void SetSystemTime(const wxDateTime& systemTime) { systemTime_ = systemTime; }
    // The account is already logged in elsewhere.
    bool GetHasLogin() const { return hasLogin_; }
    void SetHasLogin(bool hasLogin) { hasLogin_ = hasLogin; }
    // Kept as a number, unlike the bool flags above, so callers get the exact value that was set.
    int GetIsTwoMinsRemind() const { return isTwoMinsRemind_; }
    void SetIsTwoMinsRemind(int value) { isTwoMinsRemind_ = value; }
    int GetLongTimeTag() const { return longTimeTag_; }
    void SetLongTimeTag(int value) { longTimeTag_ = value; }
    int GetNotServiceTag() const { return notServiceTag_; }
    void SetNotServiceTag(int value) { notServiceTag_ = value; }
    wxString GetMainUserJid() const { return mainUserJid_; }
    void SetMainUserJid(const wxString& value) { mainUserJid_ = value; }
    wxString GetMainNickName() const { return mainNickName_; }
    void SetMainNickName(const wxString& value) { mainNickName_ = value; }
    wxString GetBindPhoneNum() const { return bindPhoneNum_; }
    void SetBindPhoneNum(const wxString& value) { bindPhoneNum_ = value; }
    wxString GetTypeImport() const { return typeImport_; }
    void SetTypeImport(const wxString& value) { typeImport_ = value; }
    wxString GetForeignImport() const { return foreignImport_; }
    void SetForeignImport(const wxString& value) { foreignImport_ = value; }

private:
    std::vector<TeamInfo> teams_;
    std::vector<wxString> ips_;
    // The default 0 is none of the three known kinds, so it marks a record whose kind has not been
    // set.
    int idType_ = 0;
    int retryTimes_ = 0;
    wxString userJid_;
    wxString password_;
    wxString token_;
    wxString imToken_;
    wxString cookie_;
    wxString nickName_;
    wxString xmppHost_;
    wxString xmppServer_;
    // 0 until set, which is no port to connect to.
    int xmppPort_ = 0;
    // Owner type and owner id of the personal and group shortcut-phrase sets.
    wxString typePersonal_;
    wxString foreignPersonal_;
    wxString typeGroup_;
    wxString foreignGroup_;
    bool isAdmin_ = false;
    // A default wxDateTime is invalid; test IsValid() before calculating with it or formatting it.
    wxDateTime systemTime_;
    // false is also the default, so it cannot be told apart from a reply that never set it.
    bool hasLogin_ = false;
    int isTwoMinsRemind_ = 0;
    int longTimeTag_ = 0;
    int notServiceTag_ = 0;
    wxString mainUserJid_;
    wxString mainNickName_;
    wxString bindPhoneNum_;
    wxString typeImport_;
    wxString foreignImport_;
};
