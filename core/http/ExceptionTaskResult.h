#pragma once

#include <exception>

#include <wx/string.h>

#include "UserTaskResultBase.h"

// The result of a task that failed: what went wrong, in the terms the engine turns into the
// user's error text.
class ExceptionTaskResult : public UserTaskResultBase
{
public:
    // `code` stands for the status when the exception carries none of its own.
    ExceptionTaskResult(const std::exception& error, int code);

    bool IsError() const override { return true; }

    const wxString& GetMessage() const { return message_; }
    bool IsTimedOut() const { return timedOut_; }
    bool IsDataError() const { return dataError_; }
    int GetStatus() const { return status_; }
    int GetHttpErrorCode() const { return httpErrorCode_; }

private:
    wxString message_;
    bool timedOut_ = false;
    bool dataError_ = false;
    int status_ = 0;
    int httpErrorCode_ = 0;
};
