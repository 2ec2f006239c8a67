#pragma once

#include <wx/panel.h>

class EqualSizeButtonGroup;
class GroupListBox;
class RoundedCornerButton;
class wxBoxSizer;
class wxStaticText;

// The layout of the shortcut-phrase panel: a tab strip with a status row, the team, personal
// and (never shown) import lists, and a row of buttons at the bottom. Members are public so
// that the panel and its tests reach the controls.
class ShortcutPhrasePanelGui : public wxPanel
{
public:
    explicit ShortcutPhrasePanelGui(wxWindow* parent, const wxSize& size = wxSize(358, 150));
    ~ShortcutPhrasePanelGui() override;

    wxPanel* m_innerPanel;
    wxBoxSizer* m_innerSizer;
    wxBoxSizer* m_topRow;
    EqualSizeButtonGroup* m_tabs;
    wxBoxSizer* m_statusRow;
    wxStaticText* m_statusText;
    RoundedCornerButton* m_statusSyncButton;
    RoundedCornerButton* m_statusNewButton;
    wxBoxSizer* m_teamBox;
    GroupListBox* m_teamList;
    wxBoxSizer* m_personalBox;
    GroupListBox* m_personalList;
    wxBoxSizer* m_importBox;
    GroupListBox* m_importList;
    wxBoxSizer* m_bottomRow;
    RoundedCornerButton* m_exportButton;
    RoundedCornerButton* m_importButton;
    RoundedCornerButton* m_syncButton;
    RoundedCornerButton* m_newButton;

protected:
    virtual void OnSyncClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnNewPhraseClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExportClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImportClick(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildTopRow();
    void BuildSeparator();
    GroupListBox* BuildList(wxBoxSizer*& box);
    void BuildBottomRow();
    RoundedCornerButton* BottomButton(const char* label);
    void ConnectButtons();
    void DisconnectButtons();
};
