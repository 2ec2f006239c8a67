#pragma once

#include <chrono>

#include "platform/IdleTime.h"

// The desktop's idle time from the X server's screen-saver extension, which counts input to
// every program; without it (another display server, no extension) the time since the last
// input event this program's own filter saw.
class DesktopIdleTime : public IdleTime
{
public:
    unsigned long Milliseconds() override;

    // Called by the application's event filter for every input event.
    static void NoteInput();

private:
    static unsigned long SinceNotedInput();
};
