#pragma once

#include <functional>

#include <wx/datetime.h>
#include <wx/string.h>

class ChatPanelDialogs;
class HttpTranscationDelegate;
class Message;
class wxWindow;

// How the conversation panel ends a service and invites the buyer to rate it. The end of
// service is confirmed first and then told to the buyer and to the IM server. Invitations to one
// buyer are at least two hours apart; each attempt leaves a line in the conversation that says
// truthfully whether an invitation went out.
class ChatServiceEnd
{
public:
    static constexpr int InvitationGapMinutes = 120;

    // What the panel lends.
    struct Host
    {
        wxWindow* dialogParent = nullptr;
        ChatPanelDialogs* dialogs = nullptr;
        std::function<HttpTranscationDelegate*()> requests;
        std::function<wxString()> buyerJid;
        wxWindow* endServiceButton = nullptr;
        // Renders a message into the conversation and scrolls to it; nothing is sent.
        std::function<void(const Message&)> render;
        // The navigation column's rows: the buyer's last message.
        std::function<void(const wxString& jid, const Message&)> updateRecent;
        // The panel closed while the confirmation was open: destroy it now.
        std::function<void()> finishClose;
        std::function<wxDateTime()> now = [] { return wxDateTime::Now(); };
    };

    explicit ChatServiceEnd(Host host);

    // The end-service button once no upload is in the way: false when nothing was ended.
    bool ConfirmEndService();
    // Tells the buyer and the server; the window hands the server's answer to the panel.
    void EndService();
    // The invitation button.
    void OnAskCommentClick();

private:
    Message EndServiceMessage() const;
    Message OwnMessage(const wxString& text, const wxString& subject) const;
    // The outcome of one invitation attempt.
    wxString Invite();
    void EnableEndService(bool enable);

    Host host_;
};
