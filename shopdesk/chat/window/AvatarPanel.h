#pragma once

#include <map>
#include <vector>

#include <wx/bitmap.h>

#include "bus/UiUpdateBase.h"
#include "chat/window/AvatarPanelGui.h"

class HttpTranscationDelegate;
class IChatWindowLink;
class PresenceStatusWindow;

// The merchant's header above the navigation column: avatar, name, the own presence with
// its popup, the signature edited in place, the contact search field and the add-contact
// button. It sees every message of the chat window's bus after the window's own handler and
// tells the window what its search field and add-contact button do.
class AvatarPanel : public AvatarPanelGui, public UiUpdateBase
{
public:
    static const wxString SignatureHint;

    explicit AvatarPanel(wxWindow* parent);
    ~AvatarPanel() override;

    // The chat window the part reports to; none once the window closes.
    void SetOwner(IChatWindowLink* owner) { owner_ = owner; }
    void SetTranscationDelegate(HttpTranscationDelegate* delegate) { transcation_ = delegate; }

    bool Update(UiParam* param) override;
    // A child of the chat window: it goes with the window.
    void Close() override;

    // Starts (true) or ends (false) editing the signature; ending sends a changed one.
    void EditSignature(bool start);
    bool IsEditingSignature() const;
    // A press outside the signature being edited ends the editing.
    void EndEditingOutsidePointer();
    bool IsSearchFocused() const;
    void OnPresenceChosen(int choice);

    // For the chat window and tests.
    wxStaticText* GetNameLabel() const { return m_nameLabel; }
    wxStaticText* GetSignatureLabel() const { return m_signatureLabel; }
    wxTextCtrl* GetSignatureEdit() const { return m_signatureEdit; }
    CustomSearchCtrl* GetSearchField() const { return m_searchField; }
    wxTextCtrl* GetSearchTextBox() const { return searchText_; }
    wxBitmapButton* GetStatusButton() const { return m_statusButton; }
    wxBitmapButton* GetAddContactButton() const { return m_addContactButton; }
    PresenceStatusWindow* GetPresencePopup() const { return presencePopup_; }
    const std::map<int, wxBitmap>& GetStatusIcons() const { return statusIcons_; }
    // The icon the status button shows now.
    wxBitmap GetShownStatusIcon() const { return shownStatus_; }

private:
    void SetUpControls();
    void SetUpSearchField();
    void FillStatusIcons(bool connected);
    void ShowOwnStatus();
    void RefreshOwnTexts();
    void SendSignature(const wxString& signature);

    void OnAvatarLeftDown(wxMouseEvent& event) override;
    void OnStatusButtonClick(wxCommandEvent& event) override;
    void OnSignatureLeftDown(wxMouseEvent& event) override;
    void OnSignatureChar(wxKeyEvent& event) override;
    void OnSignatureKillFocus(wxFocusEvent& event) override;
    void OnSearchText(wxCommandEvent& event) override;
    void OnSearchSetFocus(wxFocusEvent& event);
    void OnAddContactClick(wxCommandEvent& event) override;

    wxTextCtrl* searchText_ = nullptr;
    std::vector<wxTextCtrl*> searchTexts_;
    PresenceStatusWindow* presencePopup_ = nullptr;

    std::map<int, wxBitmap> statusIcons_;
    wxBitmap shownStatus_;
    IChatWindowLink* owner_ = nullptr;
    HttpTranscationDelegate* transcation_ = nullptr;
};
