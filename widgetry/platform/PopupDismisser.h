#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>

class wxTopLevelWindow;
class wxWindow;

// Closes a popup the way a transient popup closes on Windows, without its input grab. On GTK
// a wxPopupTransientWindow grabs input: while it shows, the focused window gets neither
// characters nor pointer motion. A plain wxPopupWindow with this helper keeps them flowing and
// still closes on a press outside the popup's screen rectangle and when the popup's top-level
// window is deactivated.
class PopupDismisser : public wxEventFilter
{
public:
    // `dismiss` is called once per armed period, after which the helper disarms itself.
    PopupDismisser(wxWindow* popup, std::function<void()> dismiss);
    ~PopupDismisser() override;

    PopupDismisser(const PopupDismisser&) = delete;
    PopupDismisser& operator=(const PopupDismisser&) = delete;

    // Call when the popup is shown and when it is hidden by its owner.
    void Arm();
    void Disarm();
    bool IsArmed() const { return m_armed; }

    int FilterEvent(wxEvent& event) override;

private:
    bool IsPressOutside(wxEvent& event) const;
    void OnTopLevelActivate(wxActivateEvent& event);
    static bool HasToplevelFocus(wxWindow* window);
    void Fire();

    wxWindow* m_popup;
    std::function<void()> m_dismiss;
    wxWeakRef<wxTopLevelWindow> m_topLevel;
    bool m_armed = false;
    // Lets a deferred check find out whether the helper still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
