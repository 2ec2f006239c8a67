#pragma once

#include "ChatAnswerRoute.h"

class ChatDialog;
class IMsg;
class UiParamHttp;

// What the chat window does with the answers to its requests: user records and lists, short
// notices, IQ notices to the account's other terminals, the information column and its
// history, or the answer posted again for the conversation panels.
class ChatHttpAnswers
{
public:
    explicit ChatHttpAnswers(ChatDialog& window) : window_(window) {}

    // Answers whether the route is one of these handlers.
    bool Handle(ChatAnswerHandler handler, UiParamHttp& param);

private:
    void OnServedInfo(IMsg& answer);
    void OnProductsInfo(IMsg& answer);
    void OnHistoryPageCount(IMsg& answer);
    void OnHistoryPage(IMsg& answer);

    ChatDialog& window_;
};
