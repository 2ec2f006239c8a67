/*
 * The explicit hand-back and the destructor share one flag, so the completion runs at most once. A
 * request dropped unfinished is cancelled and ended before its message goes back.
 */
#include "PendingHttpMsg.h"

#include "HttpUserTaskBase.h"
#include "IMsg.h"
#include "IMsgResult.h"

const char* const PendingHttpMsg::NoResultText = "未知错误";

PendingHttpMsg::PendingHttpMsg(std::shared_ptr<HttpUserTaskBase> task, IMsg* message, Completion completion)
    : task_(std::move(task))
    , message_(message)
    , completion_(std::move(completion))
{
}

PendingHttpMsg::~PendingHttpMsg()
{
    if (handedBack_)
        return;
    if (task_)
    {
        // The request's continuations refer to the task: it must have ended before it goes.
        task_->Cancel();
        task_->End();
    }
    SetErrorText(wxString::FromUTF8(NoResultText));
    HandBack();
}

void PendingHttpMsg::SetErrorText(const wxString& text)
{
    if (IMsgResult* parser = message_->GetMsgResult())
        parser->SetErrorInfo(text);
}

void PendingHttpMsg::HandBack()
{
    if (handedBack_)
        return;
    // Set before the completion runs, so a completion that leads back here does not run twice.
    handedBack_ = true;
    if (completion_)
        completion_(message_);
}
