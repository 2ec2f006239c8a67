#pragma once

#include "BorderlessDialog.h"

class CustomComboBox;
class RoundedCornerButton;
class wxPanel;
class wxSearchCtrl;
class wxStaticText;
class wxWebView;

// The layout of the contact search: the mode row, the search row, a red message line and the
// results panel (a web view over the start and close buttons), on a white main panel.
class SearchContactDialogGui : public BorderlessDialog
{
public:
    static constexpr int SearchMaxLength = 50;

    explicit SearchContactDialogGui(wxWindow* parent);
    ~SearchContactDialogGui() override;

    wxPanel* m_mainPanel;
    wxStaticText* m_modeLabel;
    wxPanel* m_modeFrame;
    CustomComboBox* m_mode;
    wxSearchCtrl* m_searchField;
    RoundedCornerButton* m_findButton;
    wxStaticText* m_message;
    wxPanel* m_resultsPanel;
    wxWebView* m_results;
    RoundedCornerButton* m_startButton;
    RoundedCornerButton* m_closeButton;

protected:
    virtual void OnCloseRequest(wxCloseEvent& event) { event.Skip(); }
    virtual void OnSearchEnter(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFind(wxCommandEvent& event) { event.Skip(); }
    virtual void OnStartChat(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCloseButton(wxCommandEvent& event) { event.Skip(); }
    virtual void OnModeSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnModeListOpened(wxCommandEvent& event) { event.Skip(); }
    virtual void OnModeListClosed(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildLayout();
    void BuildModeRow(wxSizer* column);
    void BuildSearchRow(wxSizer* column);
    void BuildResults(wxSizer* column);
    void BindHandlers();
    void UnbindHandlers();
};
