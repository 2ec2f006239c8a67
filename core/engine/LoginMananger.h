#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include <wx/any.h>
#include <wx/string.h>

#include "FileTransferStatus.h"
#include "HttpLoginUserInfo.h"
#include "LoginStatus.h"
#include "LoginUserInfo.h"

class IMsg;

// The HTTP half of a merchant's login: the platform's phone login ("phone_login", skipped
// when the account has a stored cookie), then, once the caller asks for it, the IM server's
// seller login ("im/thrift/loginSeller") with that cookie. Progress and failures reach the
// caller only through the login callback; a seller login that succeeded for an account not
// logged in elsewhere calls the success callback. The reply handlers run on the engine's
// workers.
class LoginMananger
{
public:
    using LoginCallback = std::function<void(LoginStatus, const wxAny&)>;
    using SuccessCallback = std::function<void()>;

    // The fixed failure texts of the login window.
    static const char* const UnknownErrorText;
    static const char* const NoSuchSellerText;

    LoginMananger();
    virtual ~LoginMananger();
    LoginMananger(const LoginMananger&) = delete;
    LoginMananger& operator=(const LoginMananger&) = delete;

    void SetLoginCallback(LoginCallback callback);
    void SetHttpLoginSuccessCallback(SuccessCallback callback);

    // Starts the login of the account and returns at once.
    void Login(LoginUserInfo user);
    // The seller login of the current account, with its cookie.
    void LoginHttp();

    LoginUserInfo GetLoginUser() const;
    HttpLoginUserInfo GetHttpLoginUser() const;
    // The reply an XMPP connection is made from when it did not come through the seller login.
    void SetHttpLoginUser(const HttpLoginUserInfo& login);
    // Fresh XMPP server addresses for the held seller-login reply.
    void SetServerIps(const std::vector<wxString>& ips, int retryTimes);
    // Once a phone login had no usable reply, every later one goes through the IM server's
    // proxy route.
    bool UseProxy() const { return useProxy_; }

private:
    void PostPhoneLogin(const wxString& userName, const wxString& password, const wxString& captcha,
                        const wxString& captchaKeywords);
    void ProcessPhoneLogin(IMsg* message);
    void ProcessPhoneLoginRefused(IMsg* message);
    void ProcessHttpLogin(IMsg* message);
    void ClearStoredCookie();
    void OnCaptchaImage(DownloadStatus status, const wxAny& payload);
    void Report(LoginStatus status, const wxAny& payload);
    void Succeeded();

    // Guards the callbacks and both login records: the request pipeline reads the login
    // user's cookie from any thread.
    mutable std::mutex lock_;
    LoginCallback loginCallback_;
    SuccessCallback httpLoginSuccessCallback_;
    LoginUserInfo loginUser_;
    HttpLoginUserInfo httpLoginUser_;
    std::atomic<bool> useProxy_{false};
};
