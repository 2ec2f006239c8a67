#pragma once

#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "BorderlessDialog.h"

class RoundedCornerButton;
class wxBoxSizer;
class wxHyperlinkCtrl;
class wxPanel;

// The phone verification window's controls: the notice, step 1 (picture captcha and the SMS
// request with its countdown button), the request's message line, step 2 (the SMS code and
// its check line) and the submit and cancel buttons.
class PhoneVerifyDialogGui : public BorderlessDialog
{
public:
    explicit PhoneVerifyDialogGui(wxWindow* parent);
    ~PhoneVerifyDialogGui() override;

    wxStaticText* m_phoneNumber = nullptr;
    wxTextCtrl* m_captcha = nullptr;
    wxStaticBitmap* m_captchaPicture = nullptr;
    RoundedCornerButton* m_sendCodeButton = nullptr;
    RoundedCornerButton* m_countdownButton = nullptr;
    wxPanel* m_messageRow = nullptr;
    wxStaticBitmap* m_messageIcon = nullptr;
    wxStaticText* m_message = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxStaticBitmap* m_codeIcon = nullptr;
    wxStaticText* m_codeMessage = nullptr;
    RoundedCornerButton* m_submitButton = nullptr;
    RoundedCornerButton* m_cancelButton = nullptr;
    wxTimer m_countdownTimer;

protected:
    wxBoxSizer* m_captchaRowSizer = nullptr;

private:
    void BuildLayout();
    wxPanel* BuildBanner();
    void BuildNotice(wxBoxSizer* column);
    void BuildStepOne(wxBoxSizer* column);
    void BuildStepTwo(wxBoxSizer* column);
    void BuildButtons(wxBoxSizer* column);
    wxBoxSizer* FieldWithLine(wxTextCtrl* field);
};
