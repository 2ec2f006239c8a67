#pragma once

class wxWindow;

// Tells the input method where the caret stands (client coordinates), so its candidate window
// opens beside it.
void SetImeCaret(wxWindow* window, int x, int y, int height);

// Tests record the calls instead; answers the setter it replaced.
using ImeCaretSetter = void (*)(wxWindow* window, int x, int y, int height);
ImeCaretSetter ReplaceImeCaretSetter(ImeCaretSetter setter);
