#pragma once

#include <wx/event.h>
#include <wx/defs.h>

class wxWindow;

// One key event handed to `window` as the toolkit would; true when a handler took it.
bool SendKey(wxWindow* window, wxEventType type, int key);

// A press and release on the control itself, past its window's key hook: what a focused
// control receives.
void StrokeKey(wxWindow* control, int key);

// A key press as the toolkit hands it on: first to the top-level window's key hook, then, when
// the hook lets it go, down and up on the control that has the focus. For windows on the shared
// display, whose keyboard focus other tests move.
void PressKey(wxWindow* topLevel, int key);

// One real press of the key through the X server, with the modifiers given: the keyboard focus
// belongs to the whole display, so only cases on a display of their own use it.
void PressRealKey(int key, int modifiers = wxMOD_NONE);

// Whether the keyboard focus reaches `control` while the loop runs.
bool FocusReaches(wxWindow* control);
