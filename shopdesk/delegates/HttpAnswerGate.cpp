#include "delegates/HttpAnswerGate.h"

#include "delegates/HttpUiDelegate.h"

void HttpAnswerGate::PassMessage(IMsg* message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (target_)
        target_->HttpMessageCallback(message);
    else
        delete message;
}

void HttpAnswerGate::PassFile(IHttpFile* file)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (target_)
    {
        target_->HttpFileCallback(file);
        return;
    }
    // Only an ended transfer is handed over for good; earlier reports leave it to the engine.
    const std::shared_ptr<IHttpFileResult> result = file->GetResult();
    if (result && result->GetStatus() == IHttpFileResult::Ended)
        delete file;
}

void HttpAnswerGate::Close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = nullptr;
}
