#include "KeyPresses.h"

#include <wx/event.h>
#include <wx/window.h>

namespace
{
bool Send(wxWindow* window, wxEventType type, int key)
{
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.SetEventObject(window);
    return window->ProcessWindowEvent(event);
}
}

void PressKey(wxWindow* topLevel, int key)
{
    if (Send(topLevel, wxEVT_CHAR_HOOK, key))
        return;
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != topLevel)
        return;
    Send(focus, wxEVT_KEY_DOWN, key);
    Send(focus, wxEVT_KEY_UP, key);
}
