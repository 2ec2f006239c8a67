#pragma once

class wxWindow;

// A key press as the toolkit hands it on: first to the top-level window's key hook, then, when
// the hook lets it go, down and up on the control that has the focus. For windows on the shared
// display, whose keyboard focus other tests move.
void PressKey(wxWindow* topLevel, int key);
