#pragma once

#include <functional>

#include <wx/string.h>

class ChatPanelDialogs;
class KorvexMsgDialog;
class IMsg;
class UserInputTitleDialog;
class wxWindow;

// A site message to the buyer from the conversation panel: the text is asked first, then
// shown as a preview that sends it; "上一步" in the preview goes back to the input with the
// text as typed. The send's answer reaches the open preview through the panel.
class ChatSiteMessage
{
public:
    static constexpr unsigned int TextLimit = 200;

    struct Host
    {
        wxWindow* dialogParent = nullptr;
        ChatPanelDialogs* dialogs = nullptr;
        std::function<wxString()> buyerJid;
        std::function<void()> finishClose;
    };

    explicit ChatSiteMessage(Host host);

    // The site-message button.
    void OnButtonClick();
    // Command 69: for this buyer, the answer goes to the open preview.
    void OnSendAnswered(IMsg& answer);

    // The input as the site message asks it, prefilled with `text`.
    static void PrepareInput(UserInputTitleDialog& dialog, const wxString& buyerNick, const wxString& text);

private:
    enum class Step
    {
        Done,
        Back,
        Closed
    };

    // The typed text, or nothing when the merchant gave up or the panel closed.
    bool AskText(wxString& text, bool& closed);
    Step Preview(const wxString& text);
    wxString BuyerNick() const;

    Host host_;
    KorvexMsgDialog* preview_ = nullptr;
};
