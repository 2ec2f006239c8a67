#include "AutoReplySwitch.h"

#include <mutex>

namespace
{
std::mutex& LockInAutoReplySwitch()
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
    std::lock_guard<std::mutex> lock(LockInAutoReplySwitch());
    Connected() = std::move(setter);
}

void AutoReplySwitch::Set(bool on)
{
    Setter setter;
    {
        std::lock_guard<std::mutex> lock(LockInAutoReplySwitch());
        setter = Connected();
    }
    if (setter)
        setter(on);
}
