#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

class HttpUserTaskBase;
class IMsg;

// A posted request on its way back to its requester, who frees it. It hands the message back
// exactly once: through the dispatch, or, when the engine stops before the dispatch ran, as it
// is dropped, with its request cancelled and the text of a missing result.
class PendingHttpMsg
{
public:
    using Completion = std::function<void(IMsg*)>;

    // Written into the reply parser when the request ended without any result.
    static const char* const NoResultText;

    // `task` may be null for a message that is only handed back.
    PendingHttpMsg(std::shared_ptr<HttpUserTaskBase> task, IMsg* message, Completion completion);
    ~PendingHttpMsg();
    PendingHttpMsg(const PendingHttpMsg&) = delete;
    PendingHttpMsg& operator=(const PendingHttpMsg&) = delete;

    HttpUserTaskBase* GetTask() const { return task_.get(); }
    IMsg* GetMessage() const { return message_; }
    // Writes the text when the message has a reply parser.
    void SetErrorText(const wxString& text);
    void HandBack();

private:
    std::shared_ptr<HttpUserTaskBase> task_;
    IMsg* message_;
    Completion completion_;
    bool handedBack_ = false;
};
