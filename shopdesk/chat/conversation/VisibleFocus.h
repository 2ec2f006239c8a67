#pragma once

class wxWindow;

// The keyboard goes only where the merchant looks. A conversation's editor that took the focus
// while its panel was hidden would take what is typed into the conversation on the screen and
// send it, later, to another buyer; so every path that focuses a conversation's control asks
// here first.
class VisibleFocus
{
public:
    // Whether the window would be seen with its top-level window: it and every parent up to
    // that window are shown. The top-level window itself may be hidden: a conversation shown
    // in the hidden chat window is the one the merchant meets when the window comes back.
    static bool IsShownInWindow(const wxWindow& window);
    // Focuses the window when it is shown that way and enabled; answers whether it did.
    static bool Give(wxWindow& window);
};
