#pragma once

#include <wx/event.h>

// Raised by an owner-drawn view that painted something moving (a loading animation, a picture
// that plays, a row that blinks). It travels up to the window that ticks the views' animations,
// which may have stopped ticking while nothing moved.
wxDECLARE_EVENT(VIEW_MOTION_SHOWN, wxCommandEvent);
