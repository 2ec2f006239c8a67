/*
 * Leads the user through phone verification: it fetches a picture captcha, sends its solution to
 * get an SMS code, then submits that code with the phone number. Requests go out through Post,
 * whose callback only queues an event; OnAnswer later passes the answer to the handler for its
 * message type. SetBusy switches the buttons off before a request and on again when it ends.
 * captchaKeywords_ ties the steps together: it arrives with a captcha, goes out with the request
 * for a code and is cleared once that code is sent.
 */
#include "login/PhoneVerifyDialog.h"

#include <wx/mstream.h>

#include "IMClient.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "login/CaptchaCursor.h"
#include "login/LoginFieldChecks.h"
#include "login/PhoneAnswerEvent.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultGetCaptcha.h"
#include "protocol/HttpResultPhoneVerifyByPhoneNum.h"
#include "protocol/HttpResultPhoneVerifySendConfirmCode.h"

#include "widgets/EllipsizedLabel.h"

namespace
{

// Takes over the stream in the payload and deletes it on each path, also when the download failed.
// On failure the returned image is not Ok, which OnCaptchaPicture answers with the placeholder. It
// stays a wxImage because the bitmap is made later, in the window's handler.
wxImage ReadPicture(DownloadStatus status, const wxAny& payload)
{
    wxImage picture;
    wxInputStream* stream = nullptr;
    if (payload.CheckType<wxInputStream*>())
        payload.GetAs(&stream);
    if (status == DownloadFinished && stream)
    {
        // Keeps wxWidgets from reporting an undecodable picture to the user in a log window.
        wxLogNull quiet;
        picture.LoadFile(*stream, wxBITMAP_TYPE_ANY);
    }
    delete stream;
    return picture;
}
}

PhoneVerifyDialog::PhoneVerifyDialog(wxWindow* parent, bool useProxy)
    : PhoneVerifyDialogGui(parent), useProxy_(useProxy), events_(this)
{
    Bind(PHONE_HTTP_ANSWER_EVENT, &PhoneVerifyDialog::OnAnswer, this);
    Bind(PHONE_CAPTCHA_PICTURE_EVENT, &PhoneVerifyDialog::OnCaptchaPicture, this);
    Bind(wxEVT_TIMER, &PhoneVerifyDialog::OnTimer, this, m_countdownTimer.GetId());
    m_code->Bind(wxEVT_SET_FOCUS, &PhoneVerifyDialog::OnCodeFocus, this);
    m_code->Bind(wxEVT_KILL_FOCUS, &PhoneVerifyDialog::OnCodeKillFocus, this);
    m_captchaPicture->Bind(wxEVT_ENTER_WINDOW, &PhoneVerifyDialog::OnCaptchaPictureMouse, this);
    m_captchaPicture->Bind(wxEVT_LEAVE_WINDOW, &PhoneVerifyDialog::OnCaptchaPictureMouse, this);
    m_captchaPicture->Bind(wxEVT_LEFT_DOWN, &PhoneVerifyDialog::OnCaptchaPictureMouse, this);
    m_captchaPicture->Bind(wxEVT_LEFT_UP, &PhoneVerifyDialog::OnCaptchaPictureMouse, this);
    m_sendCodeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendCode(); });
    m_submitButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Verify(); });
    m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(wxID_CANCEL); });
    RequestCaptcha();
}

PhoneVerifyDialog::~PhoneVerifyDialog()
{
    // Callbacks still under way hold copies of this handle and not the window's pointer. Detaching
    // it comes first, so that they stop addressing a window that is going away.
    events_.Detach();
    m_countdownTimer.Stop();
}

void PhoneVerifyDialog::SetPhoneNumber(const wxString& phone)
{
    m_phoneNumber->SetLabelText(phone);
    Layout();
}

// The values are used at the next code that is sent; a countdown already running keeps its timer
// interval. The number shown drops by one per tick, so it counts seconds only when tickMs is 1000.
void PhoneVerifyDialog::SetCountdown(int seconds, int tickMs)
{
    countdownLength_ = seconds;
    tickMs_ = tickMs;
}

// Builds and sends one request: the caller's parameters first, then the three that each request of
// this window carries. The parser must be of the type that the handler for this message type casts
// to, or the answer is treated as failed.
void PhoneVerifyDialog::Post(MSG_TYPE type, const wxString& address, IMsgResult* parser,
                             const std::vector<std::pair<wxString, wxString>>& params)
{
    auto* request = new HttpMessage(type);
    request->SetServerType(SERVER_KORVEX);
    request->SetAddress(address);
    for (const auto& [key, value] : params)
        request->AddParam(key, value, true);
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"for_type", "im"}, {"device", "win"}, {"v", "1"}})
        request->AddParam(key, value, true);
    request->UseProxy(useProxy_);
    request->SetMsgResult(parser);
    // The callback captures this copy and not the window, because an answer may come after the
    // window has closed.
    const EventTargetHandle events = events_;
    IMClient::Instance()->PostHttpMsg(request, [events](IMsg* answer) {
        auto* event = new PhoneAnswerEvent(PHONE_HTTP_ANSWER_EVENT);
        event->SetAnswer(answer);
        events.Queue(event);
    }, cookie_);
}

// GTK takes the focus from a control it disables: the control pressed from the keyboard gets
// it back when the request is answered, so the merchant can go on typing.
void PhoneVerifyDialog::SetBusy(bool busy, bool sendButtonToo)
{
    // The focus is read before the buttons are disabled, since afterwards it may already be lost.
    // If no control here holds it, the one remembered earlier is kept.
    if (busy && HoldsFocus())
        focusBeforeBusy_ = wxWindow::FindFocus();
    // Loading a captcha leaves the send button as it is; sending a code and verifying also switch
    // it.
    if (sendButtonToo)
        m_sendCodeButton->Enable(!busy);
    m_submitButton->Enable(!busy);
    m_cancelButton->Enable(!busy);
    Layout();
    Refresh();
    // The focus goes back only if no other control of the window has taken it meanwhile, and only
    // to a control that can still receive it.
    if (!busy && !HoldsFocus() && focusBeforeBusy_ && focusBeforeBusy_->IsShown() && focusBeforeBusy_->IsEnabled())
        focusBeforeBusy_->SetFocus();
}

bool PhoneVerifyDialog::HoldsFocus() const
{
    wxWindow* focus = wxWindow::FindFocus();
    // Focus on the dialog itself counts as none, so SetBusy can still hand it back to a control.
    return focus && focus != this && wxGetTopLevelParent(focus) == this;
}

void PhoneVerifyDialog::RequestCaptcha()
{
    // This busy state ends in OnCaptchaAnswer when the request fails, otherwise in
    // OnCaptchaPicture once the download is over.
    SetBusy(true, false);
    Post(MSG_PHONE_CAPTCHA, "image_captcha/generate", new HttpResultGetCaptcha,
         {{"captcha", loginUser_.GetCaptcha()}, {"captcha_keywords", loginUser_.GetCaptcha_keywords()}});
}

void PhoneVerifyDialog::OnAnswer(PhoneAnswerEvent& event)
{
    // The event keeps ownership of the answer, so the handlers may use the pointer only during
    // this call.
    IMsg* answer = event.GetAnswer();
    if (!answer)
        return;
    switch (static_cast<int>(answer->GetMsgType()))
    {
    case MSG_PHONE_VERIFY:
        OnVerifyAnswer(answer);
        break;
    case MSG_PHONE_CAPTCHA:
        OnCaptchaAnswer(answer);
        break;
    case MSG_SEND_PHONE_CODE:
        OnSendCodeAnswer(answer);
        break;
    default:
        break;
    }
}

void PhoneVerifyDialog::OnCaptchaAnswer(IMsg* answer)
{
    auto* reply = dynamic_cast<HttpResultGetCaptcha*>(answer->GetMsgResult());
    // Both the keywords and the picture's address are needed, as a picture without its keywords
    // could not be checked by the server.
    if (!reply || !reply->IsHttpOk() || reply->GetCaptchaKeywords().empty() || reply->GetCaptchaImageUrl().empty())
    {
        SetBusy(false, false);
        m_captchaPicture->SetBitmap(ThemeProvider::Instance()->GetBitmapBundle(ThemeBitmap::CaptchaPlaceholder));
        return;
    }
    captchaKeywords_ = reply->GetCaptchaKeywords();
    const EventTargetHandle events = events_;
    IMClient::Instance()->DownloadImage(reply->GetCaptchaImageUrl(), false,
                                        [events](DownloadStatus status, const wxAny& payload) {
                                            auto* event = new PhoneAnswerEvent(PHONE_CAPTCHA_PICTURE_EVENT);
                                            // The stream is decoded within the callback, so the
                                            // event carries a finished image and no stream that
                                            // someone must still free.
                                            event->SetPicture(ReadPicture(status, payload));
                                            events.Queue(event);
                                        },
                                        false);
}

void PhoneVerifyDialog::OnCaptchaPicture(PhoneAnswerEvent& event)
{
    // The buttons come back even when the picture could not be read, and a click on the
    // placeholder can then ask for another one.
    SetBusy(false, false);
    const wxImage& picture = event.GetPicture();
    m_captchaPicture->SetBitmap(picture.IsOk() ? wxBitmap(picture)
                                               : ThemeProvider::Instance()->GetBitmap(ThemeBitmap::CaptchaPlaceholder));
    Layout();
}

void PhoneVerifyDialog::ShowRequestMessage(bool success, const wxString& text)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_messageIcon->SetBitmap(theme->GetBitmapBundle(success ? ThemeBitmap::CheckPassed : ThemeBitmap::CheckFailed));
    m_messageIcon->Show();
    m_message->SetForegroundColour(theme->GetColor(success ? ThemeColour::SuccessGreen : ThemeColour::NoticeRed));
    m_message->SetLabelText(text);
    m_messageRow->Layout();
    // The text gets what the icon leaves of the row, less 5 pixels: a row of 300 with an icon of
    // 16 leaves 279. The layout above must run first so that these sizes are current.
    SetEllipsizedLabel(m_message, m_messageRow->GetClientSize().x - m_messageIcon->GetSize().x - 5, "...");
    m_messageRow->Refresh();
}

void PhoneVerifyDialog::SendCode()
{
    if (countdown_ > 0)
        return;
    const LoginFieldChecks::Verdict verdict =
        LoginFieldChecks::BeforeSendingPhoneCode(m_captcha->GetValue(), captchaKeywords_);
    // The message and the verdict are tested apart. An empty captcha shows its text and stops,
    // while missing keywords show a warning and the request still goes out.
    if (!verdict.message.empty())
        ShowRequestMessage(false, verdict.message);
    if (!verdict.valid)
        return;
    SetBusy(true, true);
    Post(MSG_SEND_PHONE_CODE, "send_phone_code_for_im", new HttpResultPhoneVerifySendConfirmCode,
         {{"keywords", captchaKeywords_}, {"content", m_captcha->GetValue()}});
}

void PhoneVerifyDialog::OnSendCodeAnswer(IMsg* answer)
{
    SetBusy(false, true);
    auto* reply = dynamic_cast<HttpResultPhoneVerifySendConfirmCode*>(answer->GetMsgResult());
    if (reply && reply->IsHttpOk() && reply->GetStatus() == 1)
    {
        // A captcha serves for one code, so a new one is requested at once. Its answer arrives as
        // a later event, so clearing the old keywords below cannot wipe the new ones.
        RequestCaptcha();
        ShowRequestMessage(true, wxString::FromUTF8("验证码发送成功"));
        captchaKeywords_.clear();
        countdown_ = countdownLength_;
        // The next step: the code the message brings.
        if (focusBeforeBusy_ == m_sendCodeButton)
            m_code->SetFocus();
        m_sendCodeButton->Hide();
        // While the picture is disabled, OnCaptchaPictureMouse requests no new captcha, so it
        // stays the same during the countdown.
        m_captchaPicture->Disable();
        m_countdownButton->SetLabel(wxString::Format("%d", countdown_));
        m_countdownButton->Show();
        m_countdownButton->Refresh();
        Layout();
        m_countdownTimer.Start(tickMs_);
        return;
    }
    // When HTTP worked but the status is not 1, the server's own error is shown. Otherwise the
    // transport's error text is used, or nothing when there is no reply object.
    const wxString reason = reply && reply->IsHttpOk()
                                ? wxString::FromUTF8("获取验证码失败：") + reply->GetError()
                                : wxString::FromUTF8("获取验证码失败，") + (reply ? reply->GetErrorInfo() : wxString());
    ShowRequestMessage(false, reason);
}

void PhoneVerifyDialog::OnTimer(wxTimerEvent&)
{
    --countdown_;
    // With a length of 3 the button starts at 3, shows 2, 1 and 0, and the fourth tick brings -1,
    // which restores the send button. The counter stays at -1, so the guard in SendCode lets the
    // next request through.
    if (countdown_ < 0)
    {
        m_countdownTimer.Stop();
        m_countdownButton->SetLabel(wxString());
        m_countdownButton->Hide();
        m_sendCodeButton->Show();
        m_captchaPicture->Enable();
        m_captchaPicture->Refresh();
        Layout();
        return;
    }
    m_countdownButton->SetLabel(wxString::Format("%d", countdown_));
    m_countdownButton->Refresh();
}

void PhoneVerifyDialog::ShowCodeMessage(bool success, const wxString& text)
{
    m_codeIcon->SetBitmap(
        ThemeProvider::Instance()->GetBitmap(success ? ThemeBitmap::CheckPassed : ThemeBitmap::CheckFailed));
    m_codeIcon->Show();
    m_codeMessage->SetLabelText(text);
    Layout();
}

void PhoneVerifyDialog::OnCodeKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // The form is judged only when the field is left, and OnCodeFocus clears the result on return,
    // so no error shows while the user is typing.
    const LoginFieldChecks::Verdict verdict = LoginFieldChecks::PhoneCode(m_code->GetValue());
    ShowCodeMessage(verdict.valid, verdict.message);
}

void PhoneVerifyDialog::OnCodeFocus(wxFocusEvent& event)
{
    event.Skip();
    m_codeIcon->Hide();
    m_codeMessage->SetLabelText(wxString());
    Layout();
}

void PhoneVerifyDialog::Verify()
{
    SetBusy(true, true);
    // The code is sent as typed; the verdict shown when the field loses focus does not hold the
    // request back.
    Post(MSG_PHONE_VERIFY, "auth_by_phone_number_for_im", new HttpResultPhoneVerifyByPhoneNum,
         {{"phone_number", m_phoneNumber->GetLabelText()}, {"phone_confirm_code", m_code->GetValue()}});
}

void PhoneVerifyDialog::OnVerifyAnswer(IMsg* answer)
{
    SetBusy(false, true);
    auto* reply = dynamic_cast<HttpResultPhoneVerifyByPhoneNum*>(answer->GetMsgResult());
    if (reply && reply->IsHttpOk() && reply->GetStatus() == 1)
    {
        EndWith(wxID_OK);
        return;
    }
    // An answer that came through with another status than 1 is shown as a wrong code. A failed
    // request shows the transport's error text instead.
    ShowCodeMessage(false, reply && reply->IsHttpOk() ? wxString::FromUTF8("验证码错误!")
                                                      : (reply ? reply->GetErrorInfo() : wxString()));
}

void PhoneVerifyDialog::OnCaptchaPictureMouse(wxMouseEvent& event)
{
    event.Skip();
    // Follow is called first in the condition, so it sees each mouse event even while the picture
    // is disabled.
    if (CaptchaCursor::Follow(*m_captchaPicture, event) && m_captchaPicture->IsEnabled())
        RequestCaptcha();
}

void PhoneVerifyDialog::EndWith(int result)
{
    m_countdownTimer.Stop();
    // EndModal is valid only while the dialog runs modally. Otherwise the result is just stored
    // for whoever reads the return code.
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
    if (wxWindow* parent = GetParent())
    {
        parent->Raise();
        parent->Refresh();
    }
}
