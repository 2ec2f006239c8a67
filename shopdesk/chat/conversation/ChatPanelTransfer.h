#pragma once

#include <functional>

#include <wx/string.h>

#include "chat/model/TransferMenuModel.h"
#include "chat/model/TransferRights.h"

class ChatPanelDialogs;
class HttpTranscationDelegate;
class IMsg;
class UserInputTitleDialog;
class wxMenu;
class wxWindow;

// The conversation panel's transfer button and the upload protection it shares with the
// end-service button: the buyer must be present, a running upload is cancelled only when the
// merchant agrees, and the colleague menu opens only when the team has someone who may take
// the buyer. Choosing a colleague asks for a reason and registers the transfer with the server;
// once registered, the colleague receives the request message.
class ChatPanelTransfer
{
public:
    // What the panel lends: its dialogs' parent (the chat window) and holders, the window's
    // request builder, and the panel's own state and close.
    struct Host
    {
        wxWindow* dialogParent = nullptr;
        ChatPanelDialogs* dialogs = nullptr;
        std::function<HttpTranscationDelegate*()> requests;
        std::function<wxString()> buyerJid;
        std::function<bool()> isUploading;
        std::function<void()> cancelUpload;
        // The panel closed while one of these dialogs was open: destroy it now.
        std::function<void()> finishClose;
        // Pops the built menu up under the transfer button.
        std::function<void(wxMenu&)> popupMenu;
    };

    explicit ChatPanelTransfer(Host host);

    // The transfer button.
    void OnTransferButton();
    // The question both buttons ask while a file goes up: true when the merchant chose to
    // leave, with the upload cancelled.
    bool ConfirmLeavingUpload();
    // Reads the team's rights; true when it refused the transfer and explained why.
    bool CheckTransferRights();
    void ShowNoPreSaleRightsTip();
    void ShowNoAfterSaleRightsTip();

    // The colleague menu of the last press, built into `menu`; its items call OnTransferMenu.
    void BuildTransferMenu(wxMenu& menu);
    void OnTransferMenu(int id);
    static bool HandlesMenuId(int id) { return id >= TransferMenuModel::FirstId && id <= TransferMenuModel::LastId; }
    const TransferMenuModel& GetMenuModel() const { return menu_; }
    const TransferRights& GetRights() const { return rights_; }

    // Command 59: the server registered a transfer; for this buyer, the colleague is asked.
    void OnTransferRegistered(IMsg& request);

    // The reason dialog as a transfer to a colleague asks it; the names are shown as text.
    static void PrepareReasonDialog(UserInputTitleDialog& dialog, const wxString& buyerNick,
                                    const wxString& colleagueNick);
    // The rights explanation with its link to the merchant site's sub-account page.
    static wxString RightsExplanation(const wxString& text);

private:
    // The box's answer, or ClosedMeanwhile after the panel's close was finished.
    int RunMessageBox(const wxString& text, bool html, const wxString& first, const wxString& second);
    void ShowExplanation(const char* text);
    void ShowTransferMenu();
    void AskReasonAndPutUp(const TransferMenuModel::Colleague& colleague);

    Host host_;
    TransferRights rights_;
    TransferMenuModel menu_;
};
