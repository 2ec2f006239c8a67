/*
 * Builds wxWidgets mouse and button events by hand and runs them through the window's handlers
 * before returning; the real pointer does not move. The Later forms queue the same call for the
 * event loop.
 */
#include "Clicks.h"

#include <wx/window.h>

void MouseAt(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(window);
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
    window->ProcessWindowEvent(event);
}

void ClickAt(wxWindow* window, const wxPoint& at)
{
    MouseAt(window, wxEVT_LEFT_DOWN, at);
    MouseAt(window, wxEVT_LEFT_UP, at);
}

void HoverAndClickAt(wxWindow* window, const wxPoint& at)
{
    MouseAt(window, wxEVT_MOTION, at);
    ClickAt(window, at);
}

void ClickButton(wxWindow* button)
{
    ClickAt(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
}

void ClickButtonLater(wxWindow* button)
{
    // Queued on the button itself, so the click is dropped if the button is destroyed first.
    button->CallAfter([button] { ClickButton(button); });
}

void PressButton(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void PressButtonLater(wxWindow* button)
{
    button->CallAfter([button] { PressButton(button); });
}
