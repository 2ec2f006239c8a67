/*
 * Takes each command of the chat window's bus through two steps. RunHandler picks the part that
 * does the work, such as incoming messages, phrase files, transfers or the window itself; Forward
 * then hands the same param to the header, the navigation, the phrase panel and the conversations.
 * HTTP answers are sorted a second time, by message type, through ChatAnswerRoute. The class does
 * little work of its own and mostly decides who gets what.
 */
#include "chat/window/ChatBusDispatcher.h"

#include "IMsg.h"
#include "IQNotice.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/ChatCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "bus/UiParamXmpp.h"
#include "bus/UiParamXmppIqNotice.h"
#include "bus/UploadQueryPayload.h"
#include "bus/UserPayload.h"
#include "bus/UiUpdateBase.h"
#include "bus/VariantUiParam.h"
#include "chat/flows/ChatAnswerRoute.h"
#include "chat/window/ChatConversations.h"
#include "chat/window/ConversationCommandRoute.h"
#include "chat/flows/ChatHttpAnswers.h"
#include "chat/flows/ChatIncomingMessages.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/flows/ChatPhraseFiles.h"
#include "chat/flows/ChatTransferFlow.h"
#include "chat/model/IChatWindowControl.h"
#include "dialogs/SuggestionDialog.h"

ChatBusDispatcher::ChatBusDispatcher(const Parts& parts, const ForwardTargets& targets)
    : parts_(parts), forward_(targets)
{
}

void ChatBusDispatcher::Dispatch(UiParam* param)
{
    // The window's own handling comes first, so the panels receive the param after the parts have
    // acted on it, with whatever a handler wrote into it.
    RunHandler(param);
    Forward(param);
}

void ChatBusDispatcher::RunHandler(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_HTTP_ANSWER:
        // The command alone doesn't prove the param's class. Here and in the cases like it, a
        // param of another class is left unhandled instead of being misread.
        if (auto* http = dynamic_cast<UiParamHttp*>(param))
            OnHttpResult(*http);
        break;
    case UI_CMD_FILE_ANSWER:
        if (auto* file = dynamic_cast<UiParamHttpFile*>(param))
            parts_.phraseFiles.OnFileAnswer(*file);
        break;
    case UI_CMD_USER_CHANGED:
        OnUserChanged(UserPayload::ReadFrom(*param).jid);
        break;
    case UI_CMD_NEW_MESSAGE:
        if (auto* chat = dynamic_cast<UiParamXmpp*>(param))
            parts_.incoming.OnNewMessage(*chat);
        break;
    case UI_CMD_SERVER_NOTICE:
        // The notice may be absent, so it is checked before its type is read. Other kinds of
        // notice get no handling here but are still forwarded.
        if (auto* notice = dynamic_cast<UiParamXmppIqNotice*>(param);
            notice && notice->GetNotice() && notice->GetNotice()->GetType() == IQNotice::NOTICENAME_MESSAGE_SYNC)
            parts_.incoming.OnMessageSync(*notice->GetNotice());
        break;
    case UI_CMD_USER_INFO:
        OnUserInfo(UserPayload::ReadFrom(*param).jid);
        break;
    case UI_CMD_LOGGED_IN:
        parts_.window.OnLoggedIn();
        break;
    case UI_CMD_CLOSE:
        parts_.window.Close();
        break;
    case UI_CMD_LOGGED_OUT:
        parts_.window.OnLoggedOut();
        break;
    case CHAT_CMD_SHOW:
        parts_.window.ShowChatWindow();
        break;
    case CHAT_CMD_UPLOAD_QUERY:
        // The reply goes into the param itself, so whoever sent the query can read it there after
        // the dispatch.
        UploadQueryPayload{parts_.conversations.IsAnyUploading()}.WriteTo(*param);
        break;
    case UI_CMD_PHRASE_INSERT:
        if (auto* variant = dynamic_cast<VariantUiParam*>(param))
            AddPhraseToEditor(*variant);
        break;
    case UI_CMD_PHRASE_EXPORT:
        parts_.phraseFiles.ExportPhrases(*param);
        break;
    case UI_CMD_PHRASE_IMPORT:
        parts_.phraseFiles.ShowPhraseImport();
        break;
    case UI_CMD_PHRASE_UPLOAD:
        parts_.phraseFiles.UploadPhraseFile(*param);
        break;
    case UI_CMD_PHRASE_QUERY_ANSWER:
        if (auto* answer = dynamic_cast<UiParamHttp*>(param))
            parts_.phraseFiles.OnPhraseQueryResult(*answer);
        break;
    // A command without a case isn't lost: Forward still passes it on.
    default:
        break;
    }
}

void ChatBusDispatcher::Forward(UiParam* param)
{
    // A target may be null and is then left out. The header and the navigation get every command
    // and sort out for themselves what concerns them.
    if (forward_.avatar)
        forward_.avatar->Update(param);
    if (forward_.navigation)
        forward_.navigation->Update(param);
    // Here the phrase panel gets only the refresh command; its HTTP answers reach it through
    // OnHttpResult.
    if (param->GetCommand() == UI_CMD_PHRASE_REFRESH && forward_.phrase)
        forward_.phrase->Update(param);
    ForwardToConversations(param);
}

// A buyer's command goes to that buyer's conversation alone, found by its jid, instead of to
// every panel to sort out which one it was for.
void ChatBusDispatcher::ForwardToConversations(UiParam* param)
{
    const ConversationCommandRoute route = ConversationCommandRoute::For(*param);
    // A route that is neither Every nor One reaches no conversation panel.
    if (route.reach == ConversationCommandRoute::Reach::Every)
        parts_.conversations.ForwardToPanels(param);
    else if (route.reach == ConversationCommandRoute::Reach::One)
        parts_.conversations.ForwardToConversation(route.jid, param);
}

void ChatBusDispatcher::OnHttpResult(UiParamHttp& param)
{
    IMsg* answer = param.GetAnswer();
    // A param without an answer has no message type to route by, so no handler runs for it.
    if (!answer)
        return;
    switch (ChatAnswerRoute::For(answer->GetMsgType()))
    {
    case ChatAnswerHandler::PhrasePanel:
        if (forward_.phrase)
            forward_.phrase->Update(&param);
        break;
    case ChatAnswerHandler::LatestMessages:
        parts_.incoming.OnLatestMessages(param);
        break;
    case ChatAnswerHandler::MoreMessages:
        parts_.incoming.OnMoreMessages(param);
        break;
    case ChatAnswerHandler::MissingMessages:
        parts_.incoming.OnMissingMessages(param);
        break;
    case ChatAnswerHandler::PutShiftResult:
        parts_.transfers.OnPutShiftResult(*answer);
        break;
    case ChatAnswerHandler::TakeShiftResult:
        parts_.transfers.OnTakeShiftResult(*answer);
        break;
    case ChatAnswerHandler::ContactSearch:
        parts_.window.TakeContactSearchAnswer(answer);
        break;
    case ChatAnswerHandler::SuggestionSent:
        SuggestionDialog::TakeAnswer(answer);
        break;
    default:
        // Kinds without a case above go to the general handler, along with the kind itself so that
        // it can tell them apart.
        parts_.answers.Handle(ChatAnswerRoute::For(answer->GetMsgType()), param);
        break;
    }
}

void ChatBusDispatcher::OnUserChanged(const wxString& jid)
{
    // For a jid the user manager doesn't know, the conversation keeps the user it has.
    if (const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid))
        parts_.conversations.UpdateConversationUser(jid, user);
}

void ChatBusDispatcher::OnUserInfo(const wxString& jid)
{
    // Only a known user leads to the query for missed messages and the unread notice.
    if (!UserManager::Instance()->GetUser(jid))
        return;
    parts_.conversations.QueryMissedMessages(jid);
    parts_.conversations.NotifyUnread(jid);
}

void ChatBusDispatcher::AddPhraseToEditor(VariantUiParam& param)
{
    // With no current chat panel there is no editor to take the phrase, and it is dropped.
    if (ChatPanel* panel = parts_.conversations.CurrentChatPanel())
        panel->AddTextWithEmoji(param.GetValueString());
}
