#pragma once

class wxWindow;

// Keeps a tool button's tooltip away while what the button started is on screen: GTK leaves a
// shown tip drawn as long as the pointer stays, over the picture just inserted or the picker,
// dialog or popup that the press opened. The tip rests from a left press until the pointer
// leaves the button, then comes back with the text it had; a tip the program set meanwhile stays.
class ToolTipRest
{
public:
    static void AttachTo(wxWindow* control);
};
