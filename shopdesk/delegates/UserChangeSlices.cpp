/*
 * Queues the ids of changed users on the adding thread and passes them one by one to the handler.
 */
#include "delegates/UserChangeSlices.h"

UserChangeSlices::UserChangeSlices(Handler handler, std::chrono::milliseconds slice)
    : SlicedHandOver(slice), handler_(std::move(handler))
{
}

void UserChangeSlices::Add(const wxString& jid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (queued_.insert(jid).second)
        waiting_.push_back(jid);
    WakeUnlessAwake();
}

bool UserChangeSlices::TakeNext(wxString& jid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.empty())
    {
        // Still under the lock that found the queue empty, so no Add can slip in between and go
        // without a wake.
        FallAsleep();
        return false;
    }
    jid = waiting_.front();
    waiting_.pop_front();
    // Erased before the handler runs, so a change reported meanwhile queues the user again.
    queued_.erase(jid);
    return true;
}

bool UserChangeSlices::HandOverNext()
{
    wxString jid;
    if (!TakeNext(jid))
        return false;
    handler_(jid);
    return true;
}
