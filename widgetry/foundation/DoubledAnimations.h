#pragma once

#include <wx/animate.h>

// The animation made at twice the pixels for one the theme gave out, where a player finds it
// from the animation it is handed (or any copy of it) and plays it on a doubled desktop.
class DoubledAnimations
{
public:
    static void Remember(const wxAnimation& single, const wxAnimation& doubled);
    // An invalid animation when none was remembered for `single`.
    static wxAnimation Find(const wxAnimation& single);
};
