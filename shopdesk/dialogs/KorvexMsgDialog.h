#pragma once

#include <memory>

#include "dialogs/KorvexMsgDialogGui.h"

class IMsgResult;
class WebPage;

// The preview step of a message a merchant sends to a buyer's platform inbox: the message
// as a page under the receiver's name, "上一步" back to the input (5106) and a send button.
// Sending posts the request for the chat window, which hands the reply back through its
// conversation panel to `OnSendResult`: success ends the dialog with OK, anything else
// shows the failure and gives both buttons back.
class KorvexMsgDialog : public KorvexMsgDialogGui
{
public:
    static constexpr int BackResult = 5106;

    explicit KorvexMsgDialog(wxWindow* parent);
    ~KorvexMsgDialog() override;

    // The conversation panel's preview of `text` for the buyer `nickName`: both are shown
    // literally, whatever markup they hold.
    static wxString PreviewFragment(const wxString& nickName, const wxString& text);
    // Title, size, button labels, page and the three request fields as the conversation
    // panel sets them.
    void PrepareFor(const wxString& nickName, const wxString& senderJid, const wxString& accepterJid,
                    const wxString& text);

    void SetPreviewPage(const wxString& fragment);
    void SetSenderJid(const wxString& jid) { senderJid_ = jid; }
    void SetAccepterJid(const wxString& jid) { accepterJid_ = jid; }
    void SetMessage(const wxString& text) { message_ = text; }
    const wxString& GetMessage() const { return message_; }

    // The reply's parser, null when the reply had none.
    void OnSendResult(IMsgResult* result);

    // Styled, fitted and placed in the middle of the screen before it maps, so that it shows
    // where it stays.
    bool Show(bool show = true) override;

    WebPage* GetPreviewPage() const { return page_.get(); }
    static wxString PreviewPage(const wxString& background, const wxString& fragment);

protected:
    void OnBack(wxCommandEvent& event) override;
    void OnSend(wxCommandEvent& event) override;
    void ProcessClose() override;

private:
    void StyleButtons();
    void EnableButtons(bool enable);
    void EndWith(int result);
    void LayoutParent();

    std::unique_ptr<WebPage> page_;
    wxString senderJid_;
    wxString accepterJid_;
    wxString message_;
};
