/*
 * Declares the base class that creates and lays out the conversation panel's widgets and leaves
 * their behaviour to a derived class through protected virtual handlers. The widget pointers and
 * timers are protected too, so the derived class works on them directly.
 */
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

class BitmapToggleButton;
class MarqueeText;
class MessageEditCtrl;
class MessageHistoryWindow;
class RoundedCornerButton;
class wxBitmapButton;
class wxStaticText;

// The conversation panel's fixed layout, top to bottom: the history, a separator line, the
// toolbar, the editor and the bottom row (tips, counter, end-service, send and send-mode
// buttons). Handlers are empty here; `ChatPanel` fills them.
class ChatPanelGui : public wxPanel
{
public:
    // Leaves the panel hidden, with its children laid out and its timers idle.
    explicit ChatPanelGui(wxWindow* parent);
    ~ChatPanelGui() override;

protected:
    // An override needs no Bind of its own for the events that ConnectHandlers binds; binding it
    // again would run it twice if the event is skipped.
    virtual void OnButtonSendImageClick(wxCommandEvent&) {}
    virtual void OnButtonEmojiClick(wxCommandEvent&) {}
    virtual void OnButtonSendFileClick(wxCommandEvent&) {}
    virtual void OnButtonForwardClick(wxCommandEvent&) {}
    virtual void OnButtonAskCommentClick(wxCommandEvent&) {}
    virtual void OnButtonSuggestionClick(wxCommandEvent&) {}
    virtual void OnButtonBackOfficeClick(wxCommandEvent&) {}
    virtual void OnButtonSiteMessageClick(wxCommandEvent&) {}
    virtual void OnButtonEndServiceClick(wxCommandEvent&) {}
    virtual void OnButtonSendClick(wxCommandEvent&) {}
    virtual void OnButtonSendModeClick(wxCommandEvent&) {}
    // Serves the four timers below; an override has to look at the event's timer or id to know
    // which one fired.
    virtual void OnTimer(wxTimerEvent&) {}

    // The child pointers are set in the constructor and owned by the wxWidgets parent, so they
    // must not be deleted by hand.
    MessageHistoryWindow* m_historyView;
    wxPanel* m_separator;
    wxBitmapButton* m_sendImageButton;
    wxBitmapButton* m_emojiButton;
    wxBitmapButton* m_sendFileButton;
    wxBitmapButton* m_transferButton;
    BitmapToggleButton* m_screenshotToggle;
    wxBitmapButton* m_askCommentButton;
    wxBitmapButton* m_suggestionButton;
    wxBitmapButton* m_backOfficeButton;
    BitmapToggleButton* m_addFriendToggle;
    BitmapToggleButton* m_removeFriendToggle;
    wxBitmapButton* m_siteMessageButton;
    BitmapToggleButton* m_workOrderToggle;
    BitmapToggleButton* m_phraseToggle;
    BitmapToggleButton* m_historyToggle;
    MessageEditCtrl* m_editor;
    MarqueeText* m_tips;
    wxStaticText* m_counter;
    RoundedCornerButton* m_endServiceButton;
    RoundedCornerButton* m_sendButton;
    RoundedCornerButton* m_sendModeButton;

    // Members rather than heap objects: they end with the panel, which is also their owner.
    wxTimer m_hintTimer;
    wxTimer m_tipTimer;
    wxTimer m_phraseTipTimer;
    wxTimer m_uploadTimer;

private:
    wxSizer* BuildToolbar();
    wxSizer* BuildBottomRow();
    // Both helpers add the new child to `row` and return it for the caller to store.
    wxBitmapButton* AddToolButton(wxSizer* row, const wxString& tooltip, int side);
    BitmapToggleButton* AddToolToggle(wxSizer* row, const wxString& tooltip, int side);
    void ConnectHandlers();
    void DisconnectHandlers();
};
