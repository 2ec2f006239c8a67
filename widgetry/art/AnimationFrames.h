#pragma once

#include "ArtRow.h"

#include <wx/anidecod.h>
#include <wx/graphics.h>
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
    static wxImage RenderFrame(const ArtRow& row, const wxColour& colour, int frame, int frameCount);
    // `size` in the window's units, which the context maps to the frame's pixels.
    static void DrawSpinnerFrame(wxGraphicsContext& context, const wxSize& size, int frame, int frameCount);
    static void DrawTypingFrame(wxGraphicsContext& context, const wxSize& size, int frame);
};
