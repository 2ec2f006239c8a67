#pragma once

#include "ArtRow.h"

#include <wx/anidecod.h>
#include <wx/image.h>

// The frames of the animated recipes: "spinner" (a ring of dots whose largest one travels
// round) and "typing" (three dots rising in turn, then resting).
class AnimationFrames
{
public:
    // The frames' colour when a row names none.
    static inline const wxColour DefaultForeground{153, 153, 153};

    static bool IsAnimationRecipe(const wxString& recipe);
    static bool Render(const ArtRow& row, wxImageArray& frames, wxString& error);

private:
    static wxImage SpinnerFrame(const wxSize& size, const wxColour& colour, int frame, int frameCount);
    static wxImage TypingFrame(const wxSize& size, const wxColour& colour, int frame);
};
