/*
 * Keeps one process-wide set of functions behind a mutex. Each call copies the set under the lock
 * and runs its function after the lock is released, so that function may call in here again.
 */
#include "UserQueryDispatch.h"

#include <mutex>

#include "IMsg.h"

namespace
{
std::mutex& UserQueryDispatchLock()
{
    static std::mutex lock;
    return lock;
}

// The caller holds the lock; the reference is not to be kept beyond it.
UserQueryDispatch::Functions& Stored()
{
    static UserQueryDispatch::Functions functions;
    return functions;
}
}

void UserQueryDispatch::Connect(Functions functions)
{
    std::lock_guard<std::mutex> lock(UserQueryDispatchLock());
    Stored() = std::move(functions);
}

UserQueryDispatch::Functions UserQueryDispatch::Connected()
{
    std::lock_guard<std::mutex> lock(UserQueryDispatchLock());
    return Stored();
}

void UserQueryDispatch::PostHttpMsg(IMsg* message, Completion completion)
{
    // With no function connected the message is freed here, and the completion does not run.
    const auto post = Connected().postHttpMsg;
    if (post)
        post(message, std::move(completion));
    else
        delete message;
}

bool UserQueryDispatch::ProcessResponseCode(IMHttpUserTaskResultBase* result)
{
    const auto process = Connected().processResponseCode;
    return process && process(result);
}

void UserQueryDispatch::QueryUserInfo(const wxString& jid)
{
    const auto query = Connected().queryUserInfo;
    if (query)
        query(jid);
}
