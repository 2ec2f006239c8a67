#pragma once

#include <mutex>

class HttpUiDelegate;
class IHttpFile;
class IMsg;

// Stands between the engine's threads and the HTTP delegate. Requests still queued in the
// engine when the program ends are handed back after the delegate has gone; once the gate is
// closed such answers are freed here instead of reaching freed memory.
class HttpAnswerGate
{
public:
    explicit HttpAnswerGate(HttpUiDelegate* target) : target_(target) {}

    // Any thread: passes the answer on while the delegate lives, else frees it.
    void PassMessage(IMsg* message);
    void PassFile(IHttpFile* file);
    // The delegate's destructor: nothing passes afterwards.
    void Close();

private:
    std::mutex mutex_;
    HttpUiDelegate* target_;
};
