#pragma once

#include <memory>

#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BorderlessDialog.h"

class CustomComboBox;
class RoundedCornerButton;
class ShapedCheckBox;
class wxBitmapButton;

// The login window's controls: the banner, the account and password rows, the captcha row
// (hidden until the server asks for a captcha), the message line with its recovery link and
// help button, the login button and the two options. Handlers do nothing here; the window
// overrides them.
class LoginDialogGui : public BorderlessDialog
{
public:
    explicit LoginDialogGui(wxWindow* parent);
    ~LoginDialogGui() override;

    CustomComboBox* m_account = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxPanel* m_captchaRow = nullptr;
    wxTextCtrl* m_captcha = nullptr;
    wxStaticBitmap* m_captchaPicture = nullptr;
    wxPanel* m_messageRow = nullptr;
    wxStaticText* m_message = nullptr;
    wxHyperlinkCtrl* m_recoveryLink = nullptr;
    wxBitmapButton* m_helpButton = nullptr;
    RoundedCornerButton* m_loginButton = nullptr;
    ShapedCheckBox* m_autoLogin = nullptr;
    ShapedCheckBox* m_rememberPassword = nullptr;

protected:
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnActivate(wxActivateEvent& event) { event.Skip(); }
    virtual void OnAccountText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAccountSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAccountFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnAccountKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnPasswordKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnCaptchaKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnAutoLoginKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnAutoLoginChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRememberChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCaptchaPictureMouse(wxMouseEvent& event) { event.Skip(); }
    virtual void OnHelpClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRecoveryClicked(wxHyperlinkEvent& event) { event.Skip(); }
    virtual void OnLoginClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnEnterInField(wxCommandEvent& event) { event.Skip(); }

    // The close button over the banner's top-right corner.
    void PlaceCaptionClose();

    wxPanel* m_body = nullptr;

private:
    void BuildLayout();
    void OnSizeMoveClose(wxSizeEvent& event);

    // Holds the caption row the base class builds; the button itself floats over the banner.
    std::unique_ptr<wxSizer> m_captionHolder;
    wxSizer* BuildBanner();
    void BuildAccountRows(wxBoxSizer* column);
    void BuildCaptchaRow(wxBoxSizer* column);
    void BuildMessageRow(wxBoxSizer* column);
    void BuildButtonAndOptions(wxBoxSizer* column);
    wxPanel* AddLine(wxWindow* parent, wxBoxSizer* column);
    void BindHandlers();
};
