#pragma once

#include <wx/colour.h>
#include <wx/font.h>

class RoundedCornerButton;

// The look every message and input box shares: the system's GUI face at pixel heights, the
// text greys and the two kinds of button (the affirmative one in the theme's colours).
class DialogLook
{
public:
    // The system GUI face, `pixelHeight` pixels high, antialiased.
    static wxFont Font(int pixelHeight, bool bold);
    static void StyleAffirmativeButton(RoundedCornerButton& button);
    static void StyleOtherButton(RoundedCornerButton& button);
};
