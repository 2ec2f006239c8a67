#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace CoreXmpp
{
// A list of callbacks raised together. Slots are called in the order they were connected; a
// slot may connect or disconnect others while the signal is raised (the change applies to the
// next raise).
template <typename... Args>
class XmppSignal
{
public:
    using Slot = std::function<void(Args...)>;

    int Connect(Slot slot)
    {
        slots_.emplace_back(++lastId_, std::move(slot));
        return lastId_;
    }

    void Disconnect(int id)
    {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
        {
            if (it->first == id)
            {
                slots_.erase(it);
                return;
            }
        }
    }

    void DisconnectAll() { slots_.clear(); }

    void operator()(Args... args) const
    {
        const auto slots = slots_;
        for (const auto& slot : slots)
            slot.second(args...);
    }

private:
    std::vector<std::pair<int, Slot>> slots_;
    int lastId_ = 0;
};
}
