/*
 * Runs a merchant's login over HTTP and reports its outcomes through a callback. Login goes
 * straight to the seller login when a cookie is stored for the user; otherwise it posts the phone
 * login, which ends by reporting the new cookie and does not itself call LoginHttp. A successful
 * seller login stores its data and then reports a login elsewhere or runs the success callback.
 * lock_ guards both callbacks, the login user and the seller login data, and it is released before
 * a callback runs.
 */
#include "LoginMananger.h"

#include <memory>

#include <wx/image.h>
#include <wx/stream.h>

#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "FileManager.h"
#include "HttpMessage.h"
#include "HttpResultHttpLogin.h"
#include "HttpResultPhoneLogin.h"
#include "IMClient.h"
#include "UserManager.h"

namespace
{
const EncryptedLogger loginManangerLogger("LoginMananger");

const char* const LoginManangerPhoneLoginAddress = "phone_login";
const char* const SellerLoginAddress = "im/thrift/loginSeller";
const int PhonePassedProgress = 33;
}

const char* const LoginMananger::UnknownErrorText = "未知错误";
const char* const LoginMananger::NoSuchSellerText = "该账户不存在，请核实是否正确";

// The default callbacks only log, so Report and Succeeded can call theirs without a check. Setting
// an empty function would make those calls throw.
LoginMananger::LoginMananger()
    : loginCallback_([](LoginStatus, const wxAny&) { loginManangerLogger.Warn("Login report before a login callback was set."); })
    , httpLoginSuccessCallback_([] { loginManangerLogger.Warn("Seller login succeeded before a success callback was set."); })
{
}

LoginMananger::~LoginMananger() = default;

void LoginMananger::SetLoginCallback(LoginCallback callback)
{
    std::lock_guard<std::mutex> lock(lock_);
    loginCallback_ = std::move(callback);
}

void LoginMananger::SetHttpLoginSuccessCallback(SuccessCallback callback)
{
    std::lock_guard<std::mutex> lock(lock_);
    httpLoginSuccessCallback_ = std::move(callback);
}

void LoginMananger::Login(LoginUserInfo user)
{
    // The lookup runs before lock_ is taken, so no call into UserManager is made while holding it.
    const wxString cookie = UserManager::Instance()->GetLoginUserCookie(user);
    {
        std::lock_guard<std::mutex> lock(lock_);
        loginUser_ = user;
        // A cookie the caller put into user survives an empty lookup, but the phone login still
        // runs, because the choice below depends on the stored cookie alone.
        if (!cookie.empty())
            loginUser_.SetCookie(cookie);
    }
    if (!cookie.empty())
    {
        LoginHttp();
        return;
    }
    PostPhoneLogin(user.GetUserNameW(), user.GetPassword(), user.GetCaptcha(), user.GetCaptcha_keywords());
}

void LoginMananger::PostPhoneLogin(const wxString& userName, const wxString& password, const wxString& captcha,
                                   const wxString& captchaKeywords)
{
    auto* message = new HttpMessage(MSG_PHONE_LOGIN);
    message->SetServerType(SERVER_KORVEX);
    message->SetAddress(LoginManangerPhoneLoginAddress);
    message->AddParam("phone_number", userName, true);
    message->AddParam("password", password, true);
    message->AddParam("captcha", captcha, true);
    message->AddParam("captcha_keywords", captchaKeywords, true);
    message->SetMsgResult(new HttpResultPhoneLogin);
    message->UseProxy(useProxy_);
    message->SetTokenCheck(false);
    // The handler captures this, so the manager has to outlive the requests it has posted.
    IMClient::Instance()->PostHttpMsg(message, [this](IMsg* reply) { ProcessPhoneLogin(reply); });
}

void LoginMananger::ProcessPhoneLogin(IMsg* message)
{
    // The handler owns the message from here on, so every return frees it. The reply is reached
    // through the message and must not be used after this function.
    const std::unique_ptr<IMsg> owned(message);
    const auto* reply = dynamic_cast<const HttpResultPhoneLogin*>(message->GetMsgResult());
    if (reply == nullptr)
    {
        Report(LOGIN_FAILED, wxString::FromUTF8(UnknownErrorText));
        return;
    }
    if (!reply->IsHttpOk())
    {
        // The platform server may be unreachable from the merchant's network: one more try
        // through the IM server's proxy route, which every later phone login takes too.
        if (useProxy_.exchange(true))
        {
            // The exchange returned true, so the proxy route was already on before this failure. A
            // first failure gets false and goes on to the retry below, which keeps the retries
            // from looping.
            Report(LOGIN_FAILED, reply->GetErrorInfo());
            return;
        }
        // The values come from the failed message rather than loginUser_, so the retry repeats the
        // same request even if another Login has replaced the user meanwhile.
        PostPhoneLogin(message->GetParam("phone_number"), message->GetParam("password"), message->GetParam("captcha"),
                       message->GetParam("captcha_keywords"));
        return;
    }
    // An HTTP success can still carry a refusal, marked by status 0.
    if (reply->GetStatus() == 0)
    {
        ProcessPhoneLoginRefused(message);
        return;
    }
    Report(LOGIN_PHONE_PASSED, PhonePassedProgress);
    wxString cookie;
    {
        std::lock_guard<std::mutex> lock(lock_);
        loginUser_.SetCookie(reply->GetCookie());
        loginUser_.SetBindPhoneNum(reply->GetVerificationPhone());
        // The cookie is copied out under the same lock that stored it and reported after the
        // block: Report takes lock_ too, and locking a std::mutex twice on one thread would
        // deadlock.
        cookie = loginUser_.GetCookie();
    }
    Report(LOGIN_PHONE_DONE, cookie);
}

// Call this only from ProcessPhoneLogin, whose dynamic_cast has already proved the reply type that
// the static_cast relies on; the caller keeps ownership of the message. A locked account that
// needs a captcha yields LOGIN_NEED_CAPTCHA, then LOGIN_LOCKED, and LOGIN_CAPTCHA_IMAGE from the
// download's callback.
void LoginMananger::ProcessPhoneLoginRefused(IMsg* message)
{
    const auto* reply = static_cast<const HttpResultPhoneLogin*>(message->GetMsgResult());
    if (reply->GetNeedCaptcha())
        Report(LOGIN_NEED_CAPTCHA, reply->GetCaptchaKeywords());
    switch (reply->GetErrorKey())
    {
    case HttpResultPhoneLogin::ERROR_LOCKED:
        Report(LOGIN_LOCKED, reply->GetMessage());
        break;
    case HttpResultPhoneLogin::ERROR_SELLER_NOT_EXIST:
        Report(LOGIN_FAILED, wxString::FromUTF8(NoSuchSellerText));
        break;
    default:
        Report(LOGIN_FAILED, reply->GetMessage());
        break;
    }
    // Fetched only now, so that the picture always comes after the reason of the refusal.
    if (reply->GetNeedCaptcha())
        FileManager::Instance()->Download(reply->GetCaptchaUrl(), false, useProxy_,
                                          [this](DownloadStatus status, const wxAny& payload) {
                                              OnCaptchaImage(status, payload);
                                          });
}

void LoginMananger::OnCaptchaImage(DownloadStatus status, const wxAny& payload)
{
    // The picture travels as an image: GTK bitmaps may only be made on the UI thread.
    if (status != DownloadFinished || !payload.CheckType<wxInputStream*>())
    {
        // A failed download is reported as well, with a null image, so the receiver must test the
        // image before using it.
        Report(LOGIN_CAPTCHA_IMAGE, wxNullImage);
        return;
    }
    // The payload carries a raw pointer, and this function takes the stream over and deletes it;
    // nobody else may free it or read it later.
    const std::unique_ptr<wxInputStream> stream(payload.As<wxInputStream*>());
    wxImage image;
    // With wxBITMAP_TYPE_ANY the format is found by the registered image handlers, so the picture
    // loads only if a handler for its format was added.
    if (stream == nullptr || !image.LoadFile(*stream, wxBITMAP_TYPE_ANY, -1))
        image = wxNullImage;
    Report(LOGIN_CAPTCHA_IMAGE, image);
}

void LoginMananger::LoginHttp()
{
    auto* message = new HttpMessage(MSG_SELLER_LOGIN);
    message->SetAddress(SellerLoginAddress);
    message->AddParam("type", "2", true);
    message->SetMsgResult(new HttpResultHttpLogin);
    message->SetTokenCheck(false);
    IMClient::Instance()->PostHttpMsg(message, [this](IMsg* reply) { ProcessHttpLogin(reply); });
}

void LoginMananger::ProcessHttpLogin(IMsg* message)
{
    const std::unique_ptr<IMsg> owned(message);
    const auto* reply = dynamic_cast<const HttpResultHttpLogin*>(message->GetMsgResult());
    if (reply == nullptr)
    {
        Report(LOGIN_FAILED, wxString::FromUTF8(UnknownErrorText));
        return;
    }
    // Tested before the plain HTTP failure because only this outcome also drops the stored cookie;
    // the other failure keeps it for a later attempt.
    if (reply->EndedTheLogin())
    {
        Report(LOGIN_FAILED, reply->GetErrorInfo());
        ClearStoredCookie();
        return;
    }
    if (!reply->IsHttpOk())
    {
        Report(LOGIN_FAILED, reply->GetErrorInfo());
        return;
    }
    UserManager::Instance()->UpdateLastLoginUser(GetLoginUser());
    const HttpLoginUserInfo login = reply->GetHttpLoginUserInfo();
    {
        // Stored before either report below, so a callback that calls GetHttpLoginUser sees the
        // data of this login.
        std::lock_guard<std::mutex> lock(lock_);
        httpLoginUser_ = login;
    }
    // When this is true the success callback is not run from here; the login stops at the report.
    if (login.GetHasLogin())
        Report(LOGIN_ELSEWHERE, wxAny());
    else
        Succeeded();
}

void LoginMananger::ClearStoredCookie()
{
    // Only the stored cookie goes: the next login of the account starts with the phone login.
    LoginUserInfo user = GetLoginUser();
    // user is a copy, so loginUser_ keeps its cookie in memory and only the database is updated.
    user.SetCookie(wxString());
    if (user.GetUserId() > 0)
        DatabaseManager::Instance()->UpdateLoginUserCookie(user);
}

LoginUserInfo LoginMananger::GetLoginUser() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return loginUser_;
}

HttpLoginUserInfo LoginMananger::GetHttpLoginUser() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return httpLoginUser_;
}

void LoginMananger::SetHttpLoginUser(const HttpLoginUserInfo& login)
{
    std::lock_guard<std::mutex> lock(lock_);
    httpLoginUser_ = login;
}

// Changes the addresses and retry count and leaves the rest of the seller login data alone.
// ProcessHttpLogin replaces the whole object, so values set before a seller login succeeds are
// lost.
void LoginMananger::SetServerIps(const std::vector<wxString>& ips, int retryTimes)
{
    std::lock_guard<std::mutex> lock(lock_);
    httpLoginUser_.SetIps(ips);
    httpLoginUser_.SetRetryTimes(retryTimes);
}

// Copies the callback under the lock and calls it unlocked, so it may call Login or the getters
// without deadlock. It runs on the thread that reports.
void LoginMananger::Report(LoginStatus status, const wxAny& payload)
{
    LoginCallback callback;
    {
        std::lock_guard<std::mutex> lock(lock_);
        callback = loginCallback_;
    }
    callback(status, payload);
}

// Works as Report does. A callback replaced just after the copy is taken can therefore still run
// once.
void LoginMananger::Succeeded()
{
    SuccessCallback callback;
    {
        std::lock_guard<std::mutex> lock(lock_);
        callback = httpLoginSuccessCallback_;
    }
    callback();
}
