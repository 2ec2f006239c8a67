#pragma once

#include <wx/string.h>

class ChatConversations;
class ChatHttpAnswers;
class ChatIncomingMessages;
class ChatPhraseFiles;
class ChatTransferFlow;
class IChatWindowControl;
class UiParam;
class UiParamHttp;
class UiUpdateBase;
class VariantUiParam;

// The chat window's bus messages: each command goes to the part of the window that handles
// it, then the same message goes on to the header, the navigation column, the phrase panel
// (phrase refreshes only) and the conversation it is for, found by its buyer's jid.
class ChatBusDispatcher
{
public:
    struct Parts
    {
        IChatWindowControl& window;
        ChatConversations& conversations;
        ChatIncomingMessages& incoming;
        ChatTransferFlow& transfers;
        ChatPhraseFiles& phraseFiles;
        ChatHttpAnswers& answers;
    };
    // Who sees a message after the window's own handler; tests put recorders here.
    struct ForwardTargets
    {
        UiUpdateBase* avatar = nullptr;
        UiUpdateBase* navigation = nullptr;
        UiUpdateBase* phrase = nullptr;
    };

    ChatBusDispatcher(const Parts& parts, const ForwardTargets& targets);

    void Dispatch(UiParam* param);
    void SetForwardTargets(const ForwardTargets& targets) { forward_ = targets; }

private:
    void RunHandler(UiParam* param);
    void Forward(UiParam* param);
    void ForwardToConversations(UiParam* param);
    void OnHttpResult(UiParamHttp& param);
    void OnUserChanged(const wxString& jid);
    void OnUserInfo(const wxString& jid);
    void AddPhraseToEditor(VariantUiParam& param);

    Parts parts_;
    ForwardTargets forward_;
};
