/*
 * Routes the answer carried by an HTTP parameter to the part of the chat window that keeps it.
 * Handle picks a handler by route; the handler casts the answer's result to the type it expects
 * and passes it to the information column or the history. A result of another type is dropped
 * without notice.
 */
#include "ChatHttpAnswers.h"

#include "ChatDialog.h"
#include "ChatHistory.h"
#include "ChatInfoColumn.h"
#include "HistoryPageCountResult.h"
#include "HistoryPageResult.h"
#include "IMsg.h"
#include "ServiceGetProductsInfoResult.h"
#include "ServiceGetServeInfoResult.h"
#include "UiParamHttp.h"

bool ChatHttpAnswers::Handle(ChatAnswerHandler handler, UiParamHttp& param)
{
    IMsg* answer = param.GetAnswer();
    // The handlers take a reference, so a missing answer has to stop here. The caller sees the
    // same false as for an unknown route.
    if (!answer)
        return false;
    switch (handler)
    {
    case ChatAnswerHandler::ServedInfo:
        OnServedInfo(*answer);
        // True says that the route was recognised, even when the handler dropped the result.
        return true;
    case ChatAnswerHandler::ProductsInfo:
        OnProductsInfo(*answer);
        return true;
    case ChatAnswerHandler::HistoryPageCount:
        OnHistoryPageCount(*answer);
        return true;
    case ChatAnswerHandler::HistoryPage:
        OnHistoryPage(*answer);
        return true;
    default:
        return false;
    }
}

void ChatHttpAnswers::OnServedInfo(IMsg& answer)
{
    auto* result = dynamic_cast<ServiceGetServeInfoResult*>(answer.GetMsgResult());
    if (!result)
        return;
    const ServiceServeInfo info = result->GetServeInfo();
    // The record is stored only while a panel exists under the user's jid; an answer for anyone
    // else is dropped.
    if (window_.GetPanels().count(info.GetUserJid()) > 0)
        window_.GetInfoColumn()->StoreServedInfo(info);
}

void ChatHttpAnswers::OnProductsInfo(IMsg& answer)
{
    auto* result = dynamic_cast<ServiceGetProductsInfoResult*>(answer.GetMsgResult());
    if (!result)
        return;
    const ServiceProductsInfo info = result->GetProductsInfo();
    if (window_.GetPanels().count(info.GetUserJid()) > 0)
        window_.GetInfoColumn()->StoreProductsInfo(info);
}

void ChatHttpAnswers::OnHistoryPageCount(IMsg& answer)
{
    if (auto* result = dynamic_cast<HistoryPageCountResult*>(answer.GetMsgResult()))
        window_.GetHistory()->OnPageCount(*result);
}

void ChatHttpAnswers::OnHistoryPage(IMsg& answer)
{
    if (auto* result = dynamic_cast<HistoryPageResult*>(answer.GetMsgResult()))
        window_.GetHistory()->OnPage(*result);
}
