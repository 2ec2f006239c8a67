#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include "BorderlessDialog.h"

class BitmapToggleButton;
class CloseableButtonGroup;
class CustomComboBox;
class GroupListBox;
class MessageHistoryWindow;
class RoundedCornerButton;
class wxBitmapButton;
class wxBoxSizer;
class wxFlexGridSizer;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxSearchCtrl;
class wxStaticText;

// The chat window's fixed layout: a grid of a title row and a row of three columns with a
// separator between each, the history panel of the information column, the phrase area and
// the panel shown while no user is connected. Handlers are empty here; `ChatDialog` fills them.
class ChatDialogGui : public BorderlessDialog
{
public:
    static constexpr int MinimumWidth = 1024;
    static constexpr int MinimumHeight = 498;
    static constexpr int ColumnMinWidth = 330;

    explicit ChatDialogGui(wxWindow* parent, const wxString& title = wxEmptyString);
    ~ChatDialogGui() override;

protected:
    virtual void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnHistoryBack(wxHyperlinkEvent&) {}
    virtual void OnSearchText(wxCommandEvent&) {}
    virtual void OnSearchEnter(wxCommandEvent&) {}
    virtual void OnSearchButton(wxCommandEvent&) {}
    virtual void OnLastPage(wxCommandEvent&) {}
    virtual void OnNextPage(wxCommandEvent&) {}
    virtual void OnPreviousPage(wxCommandEvent&) {}
    virtual void OnFirstPage(wxCommandEvent&) {}
    virtual void OnTimer(wxTimerEvent&) {}

    wxBoxSizer* m_mainSizer;
    wxFlexGridSizer* m_gridSizer;
    wxBoxSizer* m_captionSizer;
    wxBoxSizer* m_leftSizer;
    wxBoxSizer* m_avatarSizer;
    wxBoxSizer* m_navigationSizer;
    wxBoxSizer* m_leftSeparatorSizer;
    wxBoxSizer* m_centreSizer;
    wxBoxSizer* m_rightSeparatorSizer;
    wxBoxSizer* m_rightSizer;
    wxPanel* m_placeholderPanel;

    wxPanel* m_infoPanel;
    // Created here, placed into the caption row by the window.
    CloseableButtonGroup* m_infoTabs;
    wxPanel* m_historyPanel;
    wxPanel* m_historyHeader;
    wxStaticText* m_historyCount;
    wxHyperlinkCtrl* m_historyBack;
    MessageHistoryWindow* m_historyView;
    wxBoxSizer* m_searchBarSizer;
    CustomComboBox* m_timeRange;
    wxSearchCtrl* m_searchField;
    RoundedCornerButton* m_searchButton;
    BitmapToggleButton* m_searchToggle;
    wxBitmapButton* m_pageButtons[4];

    wxPanel* m_phraseArea;
    wxPanel* m_noUserPanel;

    wxTimer m_tipTimer;
    wxTimer m_shakeTimer;

private:
    void BuildGrid();
    wxPanel* BuildHistoryPanel(wxWindow* parent);
    wxBoxSizer* BuildSearchBar(wxWindow* parent);
    wxBoxSizer* BuildPagingRow(wxWindow* parent);
    wxPanel* BuildPhraseArea();
    wxPanel* BuildNoUserPanel();
    void ConnectHandlers();

    wxDECLARE_EVENT_TABLE();
};
