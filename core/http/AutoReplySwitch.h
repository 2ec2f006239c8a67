#pragma once

#include <functional>

// Where replies turn the engine's keyword auto-reply on or off. The engine facade connects
// its keyword-reply manager here when it is built; until then switching does nothing.
class AutoReplySwitch
{
public:
    using Setter = std::function<void(bool on)>;

    static void Connect(Setter setter);
    static void Set(bool on);
};
