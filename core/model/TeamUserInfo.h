/*
 * Carries a member's values as plain data, stored and returned exactly as given. UserInfo::Update
 * copies several of them into the user's record; the name, role and identity pass through
 * StripBidiControls there, because this class filters nothing itself.
 */
#pragma once

#include <wx/string.h>

// One member of a team of the merchant, as the seller-login reply lists it.
class TeamUserInfo
{
public:
    // Allows deletion through a base pointer. Declaring it also leaves the class without implicit
    // moves, so adding a temporary to a vector copies its strings.
    virtual ~TeamUserInfo() = default;

    wxString GetUserJid() const { return userJid_; }
    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetUserAccount() const { return userAccount_; }
    void SetUserAccount(const wxString& userAccount) { userAccount_ = userAccount; }
    wxString GetuserName() const { return userName_; }
    void SetuserName(const wxString& userName) { userName_ = userName; }
    wxString GetRole() const { return role_; }
    void SetRole(const wxString& role) { role_ = role; }
    wxString GetIdentity() const { return identity_; }
    void SetIdentity(const wxString& identity) { identity_ = identity; }
    // UserInfo::Update writes this as decimal text into a comma-separated list, where the initial
    // 0 appears as "0".
    int GetForeignGroupId() const { return foreignGroupId_; }
    void SetForeignGroupId(int foreignGroupId) { foreignGroupId_ = foreignGroupId; }
    wxString GetDepartment() const { return department_; }
    void SetDepartment(const wxString& department) { department_ = department; }
    wxString GetPhoneNumber() const { return phoneNumber_; }
    void SetPhoneNumber(const wxString& phoneNumber) { phoneNumber_ = phoneNumber; }
    wxString GetPermission() const { return permission_; }
    void SetPermission(const wxString& permission) { permission_ = permission; }
    wxString GetServeType() const { return serveType_; }
    void SetServeType(const wxString& serveType) { serveType_ = serveType; }

private:
    wxString userJid_;
    wxString userAccount_;
    wxString userName_;
    wxString role_;
    wxString identity_;
    int foreignGroupId_ = 0;
    wxString department_;
    wxString phoneNumber_;
    wxString permission_;
    wxString serveType_;
};
