// Handing a buyer to a colleague: the explanation when the team has nobody who may take the
// buyer, the reason asked of the giver, the answer asked of the colleague, and the colleague's
// acceptance and refusal as the giver reads them.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "MessageEditCtrl.h"
#include "chat/conversation/ChatPanelTransfer.h"
#include "chat/flows/ChatTransferFlow.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/UserInputTitleNoModelDialog.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"

namespace
{
// Shows the boxes and dialogs of a transfer with fixed names and texts. The wording and setup come
// from the chat code's own helpers, ChatPanelTransfer and ChatTransferFlow, so the pictures follow
// the program when those change. The builders only create, fill and show a window. The show steps
// then wait until the embedded web page has text, since a grab made earlier could catch an empty
// page.
const wxSize TransferTipSize(470, 240);
const wxSize TransferInputSize(456, 255);

wxWindow* BuildRightsExplanation(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* box = new UserTipDialog(parent);
    box->SetMessage(ChatPanelTransfer::RightsExplanation(wxString::FromUTF8(
        "请创建子账号或对已有子账号授权IM售前或售后权限，授权后才可以使用转接功能转给相应的客服。")));
    box->SetFirstButtonLabel(wxString::FromUTF8("关闭"));
    box->Show();
    box->Move(0, 0);
    return box;
}

// Shared by acceptance and refusal, which differ only in the HTML passed in. The text goes to
// SetMessage, whose page the show step later polls.
UserTipDialog* BuildOutcomeBox(wxWindow* parent, const wxString& html)
{
    const GalleryArtFolder art;
    auto* box = new UserTipDialog(parent);
    box->SetMessage(html);
    box->SetFirstButtonLabel(wxString::FromUTF8("关闭"));
    box->Show();
    box->Move(0, 0);
    return box;
}

wxWindow* BuildAcceptedBox(wxWindow* parent)
{
    return BuildOutcomeBox(parent, ChatTransferFlow::AcceptedMessage(wxString::FromUTF8("小助手"),
                                                                      wxString::FromUTF8("好的，我来跟进这位买家")));
}

wxWindow* BuildRefusedBox(wxWindow* parent)
{
    return BuildOutcomeBox(parent, ChatTransferFlow::RefusedMessage(wxString::FromUTF8("小助手"),
                                                                     wxString::FromUTF8("我这边下班了")));
}

wxWindow* BuildReasonDialog(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new UserInputTitleDialog(parent);
    ChatPanelTransfer::PrepareReasonDialog(*dialog, wxString::FromUTF8("演示买家"), wxString::FromUTF8("小美"));
    // Typed in after PrepareReasonDialog, so the helper's setup of the dialog is complete before
    // the editor gets its text.
    dialog->m_editor->AddText(wxString::FromUTF8("请跟进 订单"));
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

wxWindow* BuildAnswerDialog(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new UserInputTitleNoModelDialog(parent);
    // The third argument contains tags and the last one a line break, so the picture also shows
    // how the helper treats markup and several lines.
    ChatTransferFlow::PrepareAnswerDialog(*dialog, wxString::FromUTF8("helper"), wxString::FromUTF8("<i>老顾客</i>"),
                                          wxString::FromUTF8("买家想改收货地址，\n我这边下班了。"));
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

// The pages load in a process of their own: each shot waits for its text.
bool TransferPageShown(WebPage* page)
{
    wxString text;
    // False for a missing page, a failed script or an empty text, so callers can simply poll it.
    // While the document has no body yet, the script yields an empty string instead of raising an
    // error, and the next round tries again.
    return page && page->RunScript("document.body ? document.body.innerText : ''", &text) && !text.empty();
}

void ShowExplanationPage(wxWindow* window)
{
    auto* box = static_cast<UserTipDialog*>(window);
    // The page is fetched anew in each round, so a page that does not exist at first is picked up
    // later.
    GalleryLoop::RunUntil([box] { return TransferPageShown(box->GetMessagePage()); });
    box->Raise();
}

void ShowInputPage(wxWindow* window)
{
    // The reason and the answer use different dialog classes; the cast goes to the base that holds
    // the prompt page, so one function serves both.
    auto* dialog = static_cast<UserInputTitleDialogGui*>(window);
    // Fitting comes before the wait, so the page loads and settles at the final size of the
    // dialog.
    dialog->Fit();
    dialog->Move(0, 0);
    GalleryLoop::RunUntil([dialog] { return TransferPageShown(dialog->GetPromptPage()); });
    dialog->Raise();
}

// The three message boxes share ShowExplanationPage, as each is a UserTipDialog; the two input
// dialogs go through ShowInputPage.
const GalleryShotRegistration rightsExplanation({"shopdesk-transfer", "no-colleague", TransferTipSize,
                                                 BuildRightsExplanation, ShowExplanationPage, GalleryScreen::GrabOver});
const GalleryShotRegistration acceptedBox({"shopdesk-transfer", "accepted", TransferTipSize, BuildAcceptedBox,
                                           ShowExplanationPage, GalleryScreen::GrabOver});
const GalleryShotRegistration refusedBox({"shopdesk-transfer", "refused", TransferTipSize, BuildRefusedBox,
                                          ShowExplanationPage, GalleryScreen::GrabOver});
const GalleryShotRegistration reasonDialog({"shopdesk-transfer", "reason", TransferInputSize, BuildReasonDialog,
                                            ShowInputPage, GalleryScreen::GrabOver});
const GalleryShotRegistration answerDialog({"shopdesk-transfer", "answer", TransferInputSize, BuildAnswerDialog,
                                            ShowInputPage, GalleryScreen::GrabOver});
} // namespace
