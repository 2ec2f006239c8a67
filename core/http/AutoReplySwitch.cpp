/*
 * Keeps one process-wide callback behind a mutex; Set passes its flag to the callback connected
 * last.
 */
#include "AutoReplySwitch.h"

#include <mutex>

namespace
{
std::mutex& AutoReplySwitchLock()
{
    static std::mutex lock;
    return lock;
}

AutoReplySwitch::Setter& Connected()
{
    static AutoReplySwitch::Setter setter;
    return setter;
}
}

void AutoReplySwitch::Connect(Setter setter)
{
    std::lock_guard<std::mutex> lock(AutoReplySwitchLock());
    Connected() = std::move(setter);
}

void AutoReplySwitch::Set(bool on)
{
    // Copied under the lock but called outside it, so a setter may itself call Connect or Set
    // without deadlock.
    Setter setter;
    {
        std::lock_guard<std::mutex> lock(AutoReplySwitchLock());
        setter = Connected();
    }
    if (setter)
        setter(on);
}
