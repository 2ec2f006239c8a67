#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;

// The pointer's events as the toolkit delivers them to a window, for controls that draw
// themselves and read the mouse.

// One mouse event at a point of the window; the left button counts as held on its press.
void MouseAt(wxWindow* window, wxEventType type, const wxPoint& at);
// A press and a release of the left button at a point of the window.
void ClickAt(wxWindow* window, const wxPoint& at);
// The pointer arrives at the point, then clicks there: lists pick the row under the pointer
// as it moves.
void HoverAndClickAt(wxWindow* window, const wxPoint& at);

// A click in the middle of a drawn button: its own mouse handling decides what follows.
void ClickButton(wxWindow* button);
// The same click, given later from the event loop (inside a modal run).
void ClickButtonLater(wxWindow* button);

// The click event a button raises (wxEVT_BUTTON), for handlers that listen to that.
void PressButton(wxWindow* button);
// The same event, given later from the event loop (inside a modal run).
void PressButtonLater(wxWindow* button);
