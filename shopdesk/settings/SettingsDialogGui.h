#pragma once

#include <vector>

#include <wx/timer.h>

#include "BorderlessDialog.h"

class EqualSizeButtonGroup;
class GroupListBox;
class MessageEditCtrl;
class RoundedCornerButton;
class ScrolledPanel;
class ShapedCheckBox;
class ShapedRadioButton;
class VHeightListBox;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxGridBagSizer;
class wxGridSizer;
class wxPanel;
class wxScrolledWindow;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// The layout of the settings window: a navigation column and a page column (five pages, a
// spare phrase page that stays hidden and a bottom bar with "保存" and "取消") on a white
// content panel, and below it a loading panel with one centred label. It builds controls,
// sizers and two timers, binds 31 events to handlers whose defaults only skip, and decides
// nothing else: the window class fills, styles and switches. Members are public so that the
// window class and its tests reach every control.
class SettingsDialogGui : public BorderlessDialog
{
public:
    static constexpr int KeywordRowCount = 15;
    static constexpr int AskCommentFields = 5;

    SettingsDialogGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style);
    ~SettingsDialogGui() override;

    wxPanel* m_contentPanel;
    VHeightListBox* m_navigationList;
    wxBoxSizer* m_pageColumn;

    // Basic page.
    wxPanel* m_basicPage;
    wxBoxSizer* m_basicSizer;
    wxStaticText* m_statusHeading;
    ShapedCheckBox* m_autoStartCheck;
    wxFlexGridSizer* m_statusGrid;
    wxStaticText* m_logonStatusLabel;
    wxChoice* m_logonStatusChoice;
    wxStaticText* m_serviceTotalLabel;
    wxSpinCtrl* m_serviceTotalSpin;
    wxStaticText* m_serviceTotalAfter;
    ShapedCheckBox* m_busySettingCheck;
    wxChoice* m_busyMinutesChoice;
    wxStaticText* m_busyMinutesAfter;
    wxCheckBox* m_serviceLimitCheck;
    wxStaticText* m_personalHeading;
    wxStaticText* m_signatureLabel;
    wxTextCtrl* m_signatureText;
    wxStaticText* m_signatureCounter;
    wxBoxSizer* m_transferHeadingRow;
    wxStaticText* m_transferHeading;
    ShapedCheckBox* m_askAboutCheck;
    wxBoxSizer* m_shortcutHeadingRow;
    wxStaticText* m_shortcutHeading;
    ShapedCheckBox* m_escCloseCheck;

    // Reminder page.
    wxPanel* m_remindPage;
    wxScrolledWindow* m_remindScrolled;
    wxPanel* m_remindContent;
    ScrolledPanel* m_remindScrollBar;
    wxStaticText* m_remindHeading;
    wxBoxSizer* m_remindRow;
    wxStaticText* m_remindLabel;
    ShapedRadioButton* m_remindOnAccessRadio;
    ShapedRadioButton* m_remindOnMessageRadio;
    ShapedCheckBox* m_audioCheck;
    wxBoxSizer* m_noticeSection;
    wxBoxSizer* m_noticeHeadingRow;
    wxStaticText* m_noticeHeading;
    wxPanel* m_noticePanel;
    wxBoxSizer* m_noticeSizer;
    wxBoxSizer* m_shuntSection;
    wxStaticText* m_shuntHeading;
    ShapedCheckBox* m_shuntCheck;
    wxPanel* m_shuntPanel;
    wxGridSizer* m_shuntGrid;

    // Auto-reply page.
    wxPanel* m_replyPage;
    wxScrolledWindow* m_replyScrolled;
    wxPanel* m_replyContent;
    ScrolledPanel* m_replyScrollBar;
    wxStaticText* m_welcomeHeading;
    ShapedCheckBox* m_welcomeCheck;
    MessageEditCtrl* m_welcomeEditor;
    wxStaticText* m_welcomeCounter;
    wxStaticText* m_busyMsgHeading;
    ShapedCheckBox* m_busyMsgCheck;
    wxTextCtrl* m_busyMsgText;
    wxStaticText* m_busyMsgHint;
    wxStaticText* m_busyMsgCounter;
    wxStaticText* m_awayMsgHeading;
    ShapedCheckBox* m_awayMsgCheck;
    wxTextCtrl* m_awayMsgText;
    wxStaticText* m_awayMsgHint;
    wxStaticText* m_awayMsgCounter;
    wxStaticText* m_autoReplyHeading;
    ShapedCheckBox* m_autoReplyCheck;
    wxStaticText* m_autoReplyHint;
    wxGridBagSizer* m_keywordTable;
    std::vector<wxTextCtrl*> m_keywordTexts;
    std::vector<wxTextCtrl*> m_replyTexts;
    wxStaticText* m_askCommentHeading;
    wxCheckBox* m_askCommentCheck;
    std::vector<wxTextCtrl*> m_askCommentTexts;
    std::vector<wxStaticText*> m_askCommentCounters;

    // Spare phrase page, never shown.
    wxPanel* m_sparePhrasePage;
    EqualSizeButtonGroup* m_spareTabs;
    wxStaticText* m_spareStatusText;
    RoundedCornerButton* m_spareSyncButton;
    RoundedCornerButton* m_spareNewButton;
    std::vector<GroupListBox*> m_spareLists;

    wxPanel* m_phraseContainer;
    wxBoxSizer* m_phraseContainerSizer;
    wxPanel* m_usageContainer;
    wxBoxSizer* m_usageContainerSizer;

    wxStaticText* m_messageLabel;
    RoundedCornerButton* m_saveButton;
    RoundedCornerButton* m_cancelButton;

    wxPanel* m_loadingPanel;
    wxStaticText* m_loadingLabel;

    wxTimer m_firstTimer;
    wxTimer m_secondTimer;

protected:
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
    virtual void OnAutoStartChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnServiceTotalKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnBusySettingChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnServiceLimitChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSignatureSetFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnSignatureText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRemindPagePaint(wxPaintEvent& event) { event.Skip(); }
    virtual void OnRemindOnAccessSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRemindOnMessageSelected(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShuntChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnWelcomeChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBusyMsgChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBusyMsgSetFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnBusyMsgText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAwayMsgChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAwayMsgSetFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnAwayMsgText(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAutoReplyChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAskCommentChecked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAskCommentText1(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAskCommentText2(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAskCommentText3(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAskCommentText4(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAskCommentText5(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPhraseSyncClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPhraseNewClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSaveClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancelClicked(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTimer(wxTimerEvent& event) { event.Skip(); }

private:
    void BuildContentPanel(wxBoxSizer* windowSizer);
    void BuildBasicPage();
    void BuildStatusGrid();
    void BuildRemindPage();
    void BuildReplyPage();
    void BuildKeywordTable(wxWindow* parent, wxFlexGridSizer* grid);
    void BuildSparePhrasePage();
    void BuildBottomBar();
    void BuildLoadingPanel(wxBoxSizer* windowSizer);
    // The frame the reminder and auto-reply pages share: a scrolled window with its thin bar, and
    // in it the one panel that holds the page's fields.
    wxBoxSizer* BuildScrolledFrame(wxPanel* page, wxScrolledWindow*& scrolled, wxPanel*& content,
                                   ScrolledPanel*& bar);
    // The fields' column goes into the content panel, and the panel fills the scrolled window.
    static void FitScrolledContent(wxScrolledWindow* scrolled, wxPanel* content, wxSizer* column);
    // A horizontal box holding one heading.
    wxBoxSizer* HeadingRow(wxWindow* parent, const char* text, wxStaticText*& heading, int flags = 0, int border = 0);
    void Connect();
    void Disconnect();
    // The five ask-comment fields share one binding table.
    void BindAskComments(bool bind);
};
