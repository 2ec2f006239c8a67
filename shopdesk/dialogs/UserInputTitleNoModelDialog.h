#pragma once

#include "dialogs/UserInputTitleDialogGui.h"

class IShiftAnswerSender;

// The answer to a colleague's request to hand a buyer over, shown beside the chat window
// without a modal loop. Accepting sends status "1"; refusing, the skip link and every close
// request send "0" with the typed reason. Each dialog sends exactly one answer and then
// hides; without a sender it sends nothing and stays open, so the request is never taken
// for answered.
class UserInputTitleNoModelDialog : public UserInputTitleDialogGui
{
public:
    static const wxString Accepted;
    static const wxString Refused;

    explicit UserInputTitleNoModelDialog(wxWindow* parent);

    void SetTransferInfo(const wxString& serverJid, const wxString& oldServerJid, const wxString& servedJid,
                         const wxString& shiftGroupId, const wxString& shiftServeType);
    bool IsAnswered() const { return m_answered; }

    wxString m_serverJid;
    wxString m_oldServerJid;
    wxString m_servedJid;
    wxString m_shiftGroupId;
    wxString m_shiftServeType;
    // Not owned; set by the caller.
    IShiftAnswerSender* m_delegate = nullptr;

protected:
    void ProcessClose() override;
    void OnCancelButtonClick(wxCommandEvent& event) override;
    void OnOkButtonClick(wxCommandEvent& event) override;
    void OnSkipLinkUp(wxMouseEvent& event) override;

private:
    void OnCloseRequest(wxCloseEvent& event);
    void AnswerAndClose(const wxString& status);
    bool SendAnswer(const wxString& status);

    bool m_answered = false;
};
