#pragma once

class wxTopLevelWindow;

// Asks the desktop to draw the user's eye to a window (the urgency hint on X); tests put a
// recorder in its place.
class WindowAttention
{
public:
    using Request = void (*)(wxTopLevelWindow& window);

    static void Flash(wxTopLevelWindow& window);
    // Answers the request it replaced.
    static Request Replace(Request request);
    static void Desktop(wxTopLevelWindow& window);
};
