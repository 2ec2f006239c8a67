/*
 * Delivers keys in two ways: events built here go straight to a window's handlers, while a
 * simulated press passes through the X server.
 */
#include "KeyPresses.h"

#include <wx/uiaction.h>
#include <wx/window.h>

#include "PumpUntil.h"

bool SendKey(wxWindow* window, wxEventType type, int key)
{
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.SetEventObject(window);
    return window->ProcessWindowEvent(event);
}

void StrokeKey(wxWindow* control, int key)
{
    SendKey(control, wxEVT_KEY_DOWN, key);
    SendKey(control, wxEVT_KEY_UP, key);
}

void PressKey(wxWindow* topLevel, int key)
{
    if (SendKey(topLevel, wxEVT_CHAR_HOOK, key))
        return;
    // With no focus, or focus under another top-level window, the key is dropped rather than sent
    // to a window the caller did not name.
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != topLevel)
        return;
    StrokeKey(focus, key);
}

void PressRealKey(int key, int modifiers)
{
    wxUIActionSimulator().Char(key, modifiers);
}

bool FocusReaches(wxWindow* control)
{
    return PumpUntil([control] { return wxWindow::FindFocus() == control; });
}
