// The login window in its states, its presence list and the phone verification window.
#include <wx/dcmemory.h>
#include <wx/timer.h>

#include "CustomComboBox.h"
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "RoundedCornerButton.h"
#include "ShapedCheckBox.h"
#include "dialogs/UserTipDialog.h"
#include "gallery/GalleryLoop.h"
#include "login/LoginDialog.h"
#include "login/LoginStatusEvent.h"
#include "login/PhoneVerifyDialog.h"
#include "widgets/PresenceStatusWindow.h"

namespace
{
const wxSize LoginShotSize(350, 400);
// 60 pixels taller than the other login shots, and used by the captcha shot alone.
const wxSize LoginCaptchaShotSize(350, 460);

// A picture like the platform's captchas: a few tilted letters on a light ground.
wxImage CaptchaPicture()
{
    wxBitmap bitmap(80, 30);
    {
        // The inner block ends the device context before the conversion below, since a bitmap
        // should not be read while still selected into one.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(240, 244, 248)));
        dc.Clear();
        dc.SetFont(wxFontInfo(14).Bold());
        const wxColour colours[] = {wxColour(40, 90, 160), wxColour(170, 60, 50), wxColour(30, 120, 70),
                                    wxColour(120, 60, 150)};
        const char letters[] = "x7k2";
        // Stops at four, the number of colours, which also leaves out the string's terminating
        // zero.
        for (int index = 0; index < 4; ++index)
        {
            dc.SetTextForeground(colours[index]);
            // Letters start at x 8, 25, 42 and 59. Even ones sit at y 5 turned by 10 degrees, odd
            // ones at y 9 turned by -12, so the row looks uneven.
            dc.DrawRotatedText(wxString(letters[index]), 8 + index * 17, 5 + (index % 2) * 4, (index % 2 ? -12 : 10));
        }
        dc.SetPen(wxPen(wxColour(150, 160, 180)));
        dc.DrawLine(4, 20, 76, 12);
    }
    return bitmap.ConvertToImage();
}

// Every login shot starts here, and the builders change the window only after it is shown. The art
// folder object is a local that lives until the return, so it covers both the construction and the
// first showing.
LoginDialog* MakeLoginShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* window = new LoginDialog(parent);
    window->Move(0, 0);
    window->Show();
    return window;
}

void FillLoginShot(LoginDialog* window)
{
    window->m_account->ChangeValue("demo");
    window->m_password->ChangeValue("demo1234");
    window->m_rememberPassword->SetValue(true);
    window->m_autoLogin->SetValue(true);
}

wxWindow* BuildEmptyShot(wxWindow* parent)
{
    return MakeLoginShot(parent);
}

wxWindow* BuildFilledShot(wxWindow* parent)
{
    LoginDialog* window = MakeLoginShot(parent);
    FillLoginShot(window);
    return window;
}

wxWindow* BuildErrorShot(wxWindow* parent)
{
    LoginDialog* window = MakeLoginShot(parent);
    window->m_account->ChangeValue("demo");
    // Runs the dialog's own login path with an account but no password filled in here, so the
    // message comes from the dialog. The configuration error below passes its text in instead.
    window->StartLogin();
    return window;
}

// The configuration error names the file: its descenders ("keys.cfg") show whole.
wxWindow* BuildConfigErrorShot(wxWindow* parent)
{
    LoginDialog* window = MakeLoginShot(parent);
    FillLoginShot(window);
    window->ShowMessage(wxString::FromUTF8("配置文件“keys.cfg”缺失或已损坏，无法登录"));
    return window;
}

wxWindow* BuildCaptchaShot(wxWindow* parent)
{
    LoginDialog* window = MakeLoginShot(parent);
    FillLoginShot(window);
    // The picture travels as a wxImage inside the wxAny, so the handler has to ask for that same
    // type. ProcessWindowEvent handles the event before it returns, which puts the captcha in
    // place ahead of the message.
    LoginStatusEvent captcha(LOGIN_CAPTCHA_IMAGE, wxAny(CaptchaPicture()));
    window->ProcessWindowEvent(captcha);
    window->ShowMessage(wxString::FromUTF8("请输入验证码"));
    // Brings the window back to the origin, whatever the event and the message did to its
    // position.
    window->Move(0, 0);
    return window;
}

wxWindow* BuildLoggingInShot(wxWindow* parent)
{
    LoginDialog* window = MakeLoginShot(parent);
    FillLoginShot(window);
    // The busy look is set directly through these two calls, without going through StartLogin.
    window->EnableInput(false, true);
    window->SetLoggingIn(true);
    return window;
}

wxWindow* BuildQuestionShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* question = new UserTipDialog(parent);
    question->SetSize(470, 240);
    // The second line is indented with 27 spaces; this wxString constructor takes the character
    // first and the count second.
    question->SetPlainMessage(wxString::FromUTF8("该账号已在其它设备登录，坚持登录将导致对方下线\n") + wxString(' ', 27) +
                              wxString::FromUTF8("确认登录吗？"));
    question->SetFirstButtonLabel(wxString::FromUTF8("登陆"));
    question->SetSecondButtonLabel(wxString::FromUTF8("取消"));
    question->Move(0, 0);
    // Shown without a modal loop, so the builder can return the window to be pictured.
    question->Show();
    return question;
}

// The same content as the filled shot; the popup is left to RaisePresenceShot, so that it opens
// over a window already raised.
wxWindow* BuildPresenceShot(wxWindow* parent)
{
    LoginDialog* window = MakeLoginShot(parent);
    FillLoginShot(window);
    return window;
}

void RaisePresenceShot(wxWindow* window)
{
    window->Raise();
    // The cast is checked: a window of another type is raised and nothing more.
    if (auto* login = dynamic_cast<LoginDialog*>(window))
        login->OpenPresencePopup();
}

wxWindow* BuildPhoneShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* phone = new PhoneVerifyDialog(parent, false);
    phone->SetPhoneNumber("138****8000");
    phone->SetCountdown(87, 60000);
    // The same four characters that CaptchaPicture draws.
    phone->m_captcha->ChangeValue("x7k2");
    phone->m_sendCodeButton->Hide();
    // Repeats the 87 given to SetCountdown above; change both together.
    phone->m_countdownButton->SetLabel("87");
    phone->m_countdownButton->Show();
    phone->m_submitButton->Enable();
    phone->m_cancelButton->Enable();
    // Hiding one button and showing another does not rearrange a sizer by itself, so the layout is
    // run again.
    phone->Layout();
    phone->Move(0, 0);
    phone->Show();
    return phone;
}

void RaiseShot(wxWindow* window)
{
    window->Raise();
}

// These objects are constructed during static initialisation, before any window can exist, so they
// carry functions to be called later. The size constants must stay above them: within one file,
// such objects are initialised in order of definition.
const GalleryShotRegistration loginEmpty({"shopdesk-login", "empty", LoginShotSize, BuildEmptyShot, RaiseShot});
const GalleryShotRegistration loginFilled({"shopdesk-login", "filled", LoginShotSize, BuildFilledShot, RaiseShot});
const GalleryShotRegistration loginError({"shopdesk-login", "error", LoginShotSize, BuildErrorShot, RaiseShot});
const GalleryShotRegistration loginConfigError({"shopdesk-login", "config-error", LoginShotSize, BuildConfigErrorShot,
                                                RaiseShot});
const GalleryShotRegistration loginCaptcha({"shopdesk-login", "captcha", LoginCaptchaShotSize, BuildCaptchaShot,
                                            RaiseShot});
const GalleryShotRegistration loginBusy({"shopdesk-login", "logging-in", LoginShotSize, BuildLoggingInShot,
                                         RaiseShot});
// The size repeats the one BuildQuestionShot sets on the dialog.
const GalleryShotRegistration loginQuestion({"shopdesk-login", "elsewhere-question", wxSize(470, 240),
                                             BuildQuestionShot, RaiseShot});
// The popup is a window of its own, outside the login window's content, so this shot names a
// grabber where the other login shots do not.
const GalleryShotRegistration loginPresence({"shopdesk-login", "presence-popup", LoginShotSize, BuildPresenceShot,
                                             RaisePresenceShot, GalleryScreen::GrabOver});
const GalleryShotRegistration phoneCountdown({"shopdesk-phone-verify", "countdown", wxSize(470, 360),
                                              BuildPhoneShot, RaiseShot});
}
