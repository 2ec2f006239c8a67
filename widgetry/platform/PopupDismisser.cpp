#include "PopupDismisser.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

PopupDismisser::PopupDismisser(wxWindow* popup, std::function<void()> dismiss)
    : m_popup(popup), m_dismiss(std::move(dismiss))
{
    // Installed for the helper's whole life and only consulted while armed: removing a
    // filter from inside FilterEvent would cut the toolkit's walk over the filter list.
    wxEvtHandler::AddFilter(this);
}

PopupDismisser::~PopupDismisser()
{
    Disarm();
    wxEvtHandler::RemoveFilter(this);
}

void PopupDismisser::Arm()
{
    if (m_armed)
        return;
    m_armed = true;
    wxWindow* parent = m_popup->GetParent();
    m_topLevel = parent ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent)) : nullptr;
    if (m_topLevel)
        m_topLevel->Bind(wxEVT_ACTIVATE, &PopupDismisser::OnTopLevelActivate, this);
}

void PopupDismisser::Disarm()
{
    if (!m_armed)
        return;
    m_armed = false;
    if (m_topLevel)
        m_topLevel->Unbind(wxEVT_ACTIVATE, &PopupDismisser::OnTopLevelActivate, this);
    m_topLevel = nullptr;
}

int PopupDismisser::FilterEvent(wxEvent& event)
{
    if (m_armed && IsPressOutside(event))
        Fire();
    // The press still goes where it was aimed.
    return Event_Skip;
}

bool PopupDismisser::IsPressOutside(wxEvent& event) const
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
        return false;
    wxWindow* target = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!target)
        return false;
    const wxPoint onScreen = target->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
    return !m_popup->GetScreenRect().Contains(onScreen);
}

void PopupDismisser::OnTopLevelActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive() || !m_topLevel)
        return;
    // Without a window manager GTK gives the focus to the popup when it is mapped, and the
    // window reports a deactivation while typed keys still reach its editor. Only a focus
    // that left both, once the queued events are handled, means the user went elsewhere.
    std::weak_ptr<bool> alive = m_alive;
    m_topLevel->CallAfter([this, alive] {
        if (!alive.expired() && m_armed && m_topLevel && !HasToplevelFocus(m_topLevel) && !HasToplevelFocus(m_popup))
            Fire();
    });
}

bool PopupDismisser::HasToplevelFocus(wxWindow* window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget && GTK_IS_WINDOW(widget) && gtk_window_has_toplevel_focus(GTK_WINDOW(widget));
}

void PopupDismisser::Fire()
{
    Disarm();
    if (m_dismiss)
        m_dismiss();
}
