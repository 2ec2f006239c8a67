#pragma once

#include <wx/panel.h>

class CustomSearchCtrl;
class wxBitmapButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// The layout of the merchant's header: avatar, presence button and name on top, the signature
// (a label, or its edit in the same place) below, then the contact search field and the
// add-contact button. Its handlers do nothing; `AvatarPanel` gives them their work.
class AvatarPanelGui : public wxPanel
{
public:
    explicit AvatarPanelGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~AvatarPanelGui() override;

protected:
    virtual void OnAvatarLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnStatusButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSignatureLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnSignatureChar(wxKeyEvent& event) { event.Skip(); }
    virtual void OnSignatureKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnSearchText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAddContactClick(wxCommandEvent& event) { event.Skip(); }

    wxPanel* m_inner;
    wxStaticBitmap* m_avatar;
    wxBitmapButton* m_statusButton;
    wxStaticText* m_nameLabel;
    wxStaticText* m_signatureLabel;
    wxTextCtrl* m_signatureEdit;
    CustomSearchCtrl* m_searchField;
    wxBitmapButton* m_addContactButton;

private:
    void BindHandlers();
};
