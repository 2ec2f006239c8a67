/*
 * Turns every way out of the hand-over dialog into one TakeShift call on m_delegate. The buttons,
 * the link and the caption's close go through AnswerAndClose, a close request through
 * OnCloseRequest, and both rely on SendAnswer, which sets m_answered. SetTransferInfo and
 * m_delegate have to be set before the user can answer.
 */
#include "dialogs/UserInputTitleNoModelDialog.h"

#include "EncryptedLogger.h"
#include "MessageEditCtrl.h"
#include "dialogs/IShiftAnswerSender.h"

const wxString UserInputTitleNoModelDialog::Accepted = "1";
const wxString UserInputTitleNoModelDialog::Refused = "0";

UserInputTitleNoModelDialog::UserInputTitleNoModelDialog(wxWindow* parent) : UserInputTitleDialogGui(parent)
{
    Bind(wxEVT_CLOSE_WINDOW, &UserInputTitleNoModelDialog::OnCloseRequest, this);
}

void UserInputTitleNoModelDialog::SetTransferInfo(const wxString& serverJid, const wxString& oldServerJid,
                                                  const wxString& servedJid, const wxString& shiftGroupId,
                                                  const wxString& shiftServeType)
{
    m_serverJid = serverJid;
    m_oldServerJid = oldServerJid;
    m_servedJid = servedJid;
    m_shiftGroupId = shiftGroupId;
    m_shiftServeType = shiftServeType;
}

void UserInputTitleNoModelDialog::OnOkButtonClick(wxCommandEvent&)
{
    // Only accepting demands text: the refusals skip RefuseEmptyInput, so a reason may stay empty.
    if (!m_answered && !RefuseEmptyInput())
        AnswerAndClose(Accepted);
}

void UserInputTitleNoModelDialog::OnCancelButtonClick(wxCommandEvent&)
{
    AnswerAndClose(Refused);
}

void UserInputTitleNoModelDialog::OnSkipLinkUp(wxMouseEvent&)
{
    AnswerAndClose(Refused);
}

void UserInputTitleNoModelDialog::ProcessClose()
{
    AnswerAndClose(Refused);
}

// A close from the window manager refuses as the caption's close button does: hiding the
// dialog unanswered would leave the colleague waiting.
void UserInputTitleNoModelDialog::OnCloseRequest(wxCloseEvent& event)
{
    // Without a sender the close is vetoed, if it can be. The Close(false) of AnswerAndClose also
    // arrives here, finds m_answered set and passes on to the default handling.
    if (!m_answered && !SendAnswer(Refused) && event.CanVeto())
    {
        event.Veto();
        return;
    }
    event.Skip();
}

void UserInputTitleNoModelDialog::AnswerAndClose(const wxString& status)
{
    if (m_answered || !SendAnswer(status))
        return;
    if (wxWindow* parent = GetParent())
        parent->Layout();
    Close(false);
}

bool UserInputTitleNoModelDialog::SendAnswer(const wxString& status)
{
    if (!m_delegate)
    {
        EncryptedLogger("UserInputTitleNoModelDialog").Error("a transfer answer has no sender; the dialog stays open");
        return false;
    }
    wxString text = m_editor->GetContent().GetAsMessageText();
    // The pair goes first: "a\r\nb" becomes "a b", while replacing "\n" first would leave the "\r"
    // behind.
    text.Replace("\r\n", " ");
    text.Replace("\n", " ");
    // Set before the call, so that a close request arriving during TakeShift sends no second
    // answer.
    m_answered = true;
    // The serve type comes before the group here, the reverse of SetTransferInfo; all are strings,
    // so a swap would still compile.
    m_delegate->TakeShift(m_serverJid, m_oldServerJid, m_servedJid, text, m_shiftServeType, m_shiftGroupId, status);
    return true;
}
