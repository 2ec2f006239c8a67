#pragma once

class wxTopLevelWindow;

// Where a window stands among the desktop's windows: brought to the front, asked whether it
// is the one the user works in, kept above the others. The desktop decides the final order
// (focus-stealing rules, a bare X server has no stacking at all), so the program asks once
// here, and tests put recorders in place of the desktop.
class WindowStacking
{
public:
    struct Operations
    {
        void (*bringToFront)(wxTopLevelWindow& window);
        bool (*isForeground)(wxTopLevelWindow& window);
        void (*setTopmost)(wxTopLevelWindow& window, bool topmost);
    };

    static void BringToFront(wxTopLevelWindow& window);
    static bool IsForeground(wxTopLevelWindow& window);
    static void SetTopmost(wxTopLevelWindow& window, bool topmost);

    // Answers the operations it replaced.
    static Operations Replace(const Operations& operations);
    static Operations Desktop();
};
