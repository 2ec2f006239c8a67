#pragma once

#include <set>
#include <utility>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "dialogs/IShiftAnswerSender.h"

class ConversationDirectory;
class IChatWindow;
class HttpTranscationDelegate;
class IMsg;
class Message;
class QueryIsServingEvent;
class UserInfo;
class UserInputTitleNoModelDialog;

// The chat window's side of handing a buyer between colleagues. As the receiver it answers a
// colleague's offer, at once or through the answer dialog; as the giver it remembers which
// buyer it offered to which colleague (from the server's put-up answer) and completes or drops
// the hand-over when that colleague answers. An answer nobody here asked for is ignored: a
// forged acceptance must not take a buyer away.
class ChatTransferFlow : public IShiftAnswerSender
{
public:
    ChatTransferFlow(IChatWindow& window, const ConversationDirectory& conversations, HttpTranscationDelegate& requests);

    // True when the message is one of the three transfer messages, after it was handled.
    bool HandleShiftMessage(const Message& message);

    // Answer 63: remembered, and handed to the conversation of its buyer.
    void OnPutShiftResult(IMsg& answer);
    // Answer 64: a take-over the server accepted sends the answer message to the giver.
    void OnTakeShiftResult(IMsg& answer);
    // The offers of a session that ended: no later answer completes them.
    void ForgetOffers() { awaited_.clear(); }
    // The queued completion of an accepted hand-over.
    void OnQueryIsServing(QueryIsServingEvent& event);

    // The answer dialog as a colleague's offer shows it.
    static void PrepareAnswerDialog(UserInputTitleNoModelDialog& dialog, const wxString& account,
                                    const wxString& buyerNick, const wxString& note);
    // The boxes that tell the giver how the colleague answered, with the colleague's note.
    static wxString AcceptedMessage(const wxString& colleague, const wxString& note);
    static wxString RefusedMessage(const wxString& colleague, const wxString& note);

    // The answer dialog's requests go out through the window's request builder.
    void TakeShift(const wxString& serverJid, const wxString& oldServerJid, const wxString& servedJid,
                   const wxString& inputText, const wxString& extendShiftServeType,
                   const wxString& extendShiftGroupId, const wxString& status) override;

private:
    void OnShiftRequest(const Message& message);
    void OnShiftAccepted(const Message& message);
    void OnShiftRefused(const Message& message);
    void AskAboutRequest(const Message& message, const UserInfo& sender, const wxString& buyerJid,
                         const wxString& buyerNick);
    bool TakeAwaitedAnswer(const Message& message);
    void SendTakeShiftAnswer(IMsg& request);
    void SendHandOver(const QueryIsServingEvent& event);
    static wxString OutcomeMessage(const wxString& html);
    void ShowTip(const wxString& html, const wxString& button, const wxSize& size = wxDefaultSize);

    IChatWindow& window_;
    const ConversationDirectory& conversations_;
    HttpTranscationDelegate& requests_;
    // (buyer, colleague) of every offer the server registered and no answer has closed yet.
    std::set<std::pair<wxString, wxString>> awaited_;
};
