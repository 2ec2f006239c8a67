#pragma once

#include <wx/weakref.h>

#include "HttpMessage.h"
#include "LoginUserInfo.h"
#include "delegates/EventTargetHandle.h"
#include "login/PhoneVerifyDialogGui.h"

class PhoneAnswerEvent;

// Proves that the merchant holds the phone bound to the account: a picture captcha unlocks an
// SMS code, and the platform checks the code. Ends with wxID_OK once the platform accepted the
// code, wxID_CANCEL from "取消". Its requests go straight to the platform's login server with the
// login cookie of the platform login; answers that arrive after it closed are dropped.
class PhoneVerifyDialog : public PhoneVerifyDialogGui
{
public:
    static constexpr int DefaultCountdown = 120;
    static constexpr int DefaultTickMs = 1000;

    PhoneVerifyDialog(wxWindow* parent, bool useProxy);
    ~PhoneVerifyDialog() override;

    void SetPhoneNumber(const wxString& phone);
    void SetCookie(const wxString& cookie) { cookie_ = cookie; }
    void SetUseProxy(bool useProxy) { useProxy_ = useProxy; }
    void SetLoginUser(const LoginUserInfo& user) { loginUser_ = user; }
    // Tests run the countdown in milliseconds.
    void SetCountdown(int seconds, int tickMs);

    void RequestCaptcha();
    void SendCode();
    void Verify();
    int GetCountdown() const { return countdown_; }
    wxString GetCaptchaKeywords() const { return captchaKeywords_; }

private:
    void Post(MSG_TYPE type, const wxString& address, IMsgResult* parser,
              const std::vector<std::pair<wxString, wxString>>& params);
    void OnAnswer(PhoneAnswerEvent& event);
    void OnCaptchaAnswer(IMsg* answer);
    void OnSendCodeAnswer(IMsg* answer);
    void OnVerifyAnswer(IMsg* answer);
    void OnCaptchaPicture(PhoneAnswerEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCodeFocus(wxFocusEvent& event);
    void OnCodeKillFocus(wxFocusEvent& event);
    void OnCaptchaPictureMouse(wxMouseEvent& event);
    void SetBusy(bool busy, bool sendButtonToo);
    // Whether one of the window's controls has the keyboard focus.
    bool HoldsFocus() const;
    void ShowRequestMessage(bool success, const wxString& text);
    void ShowCodeMessage(bool success, const wxString& text);
    void EndWith(int result);

    int countdownLength_ = DefaultCountdown;
    int tickMs_ = DefaultTickMs;
    int countdown_ = -1;
    wxString cookie_;
    bool useProxy_;
    wxString captchaKeywords_;
    LoginUserInfo loginUser_;
    wxWeakRef<wxWindow> focusBeforeBusy_;
    EventTargetHandle events_;
};
