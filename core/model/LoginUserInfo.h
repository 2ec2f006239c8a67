#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

// Kind of client that logs in; the desktop seller client is 2, service staff 3.
enum IMType
{
    IM_TYPE_UNKNOWN = 0,
    IM_TYPE_SELLER = 2,
    IM_TYPE_SERVICE_STAFF = 3,
};

// What the login window does when it opens.
enum LOGIN_OPERATE_TYPE
{
    LOGIN_OPERATE_WAIT = 0,
    LOGIN_OPERATE_TRY_AUTO = 1,
    LOGIN_OPERATE_RELOGIN = 2,
};

// An account as typed in the login window or remembered in the global database.
class LoginUserInfo
{
public:
    IMType GetType() const { return type_; }
    void SetType(IMType type) { type_ = type; }
    // 0 or less: the account has no row in the global database yet.
    int GetUserId() const { return userId_; }
    void SetUserId(int userId) { userId_ = userId; }
    wxString GetUserNameW() const { return userName_; }
    void SetUserName(const wxString& userName) { userName_ = userName; }
    wxString GetPassword() const { return password_; }
    void SetPassword(const wxString& password) { password_ = password; }
    bool GetRequiresCaptcha() const { return requiresCaptcha_; }
    void SetRequiresCaptcha(bool requiresCaptcha) { requiresCaptcha_ = requiresCaptcha; }
    wxString GetCaptcha() const { return captcha_; }
    void SetCaptcha(const wxString& captcha) { captcha_ = captcha; }
    wxString GetCookie() const { return cookie_; }
    void SetCookie(const wxString& cookie) { cookie_ = cookie; }
    bool GetRememberMe() const { return rememberMe_; }
    void SetRememberMe(bool rememberMe) { rememberMe_ = rememberMe; }
    bool GetAutoLogin() const { return autoLogin_; }
    void SetAutoLogin(bool autoLogin) { autoLogin_ = autoLogin; }
    wxDateTime GetLastLoginTime() const { return lastLoginTime_; }
    void SetLastLoginTime(const wxDateTime& time) { lastLoginTime_ = time; }
    wxDateTime GetLastVerifyTime() const { return lastVerifyTime_; }
    void SetLastVerifyTime(const wxDateTime& time) { lastVerifyTime_ = time; }
    // Presence status to restore at the next login.
    int GetLoginStatus() const { return loginStatus_; }
    void SetLoginStatus(int loginStatus) { loginStatus_ = loginStatus; }
    bool GetCurLoginIsAuto() const { return curLoginIsAuto_; }
    void SetCurLoginIsAuto(bool isAuto) { curLoginIsAuto_ = isAuto; }
    wxString GetCaptcha_keywords() const { return captchaKeywords_; }
    void SetCaptcha_keywords(const wxString& keywords) { captchaKeywords_ = keywords; }
    LOGIN_OPERATE_TYPE GetLoginOperateType() const { return loginOperateType_; }
    void SetLoginOperateType(const LOGIN_OPERATE_TYPE& type) { loginOperateType_ = type; }
    wxString GetBindPhoneNum() const { return bindPhoneNum_; }
    void SetBindPhoneNum(const wxString& phone) { bindPhoneNum_ = phone; }

    // Auto login expires 30 whole days after the last login.
    bool CanAutoLogin() const;

private:
    IMType type_ = IM_TYPE_UNKNOWN;
    int userId_ = 0;
    wxString userName_;
    wxString password_;
    bool requiresCaptcha_ = false;
    wxString captcha_;
    wxString cookie_;
    bool rememberMe_ = false;
    bool autoLogin_ = false;
    wxDateTime lastLoginTime_;
    wxDateTime lastVerifyTime_;
    int loginStatus_ = 1;
    bool curLoginIsAuto_ = false;
    wxString captchaKeywords_;
    LOGIN_OPERATE_TYPE loginOperateType_ = LOGIN_OPERATE_TRY_AUTO;
    wxString bindPhoneNum_;
};
