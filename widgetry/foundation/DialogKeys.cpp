/*
 * Routes Enter, Escape and the first focus of a top-level window to the controls chosen for them.
 * Attach hooks three events; the key and text handlers go through PressButton, which tells whether
 * anything was pressed, so that an unused Enter can travel on. The window is held by a plain
 * pointer and must still exist when an attached object is destroyed, while the initial and escape
 * controls are weak references that turn null when their windows go.
 */
#include "DialogKeys.h"

#include "DrawnButtonBase.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

DialogKeys::~DialogKeys()
{
    if (!m_window)
        return;
    m_window->Unbind(wxEVT_CHAR_HOOK, &DialogKeys::OnCharHook, this);
    m_window->Unbind(wxEVT_TEXT_ENTER, &DialogKeys::OnTextEnter, this);
    m_window->Unbind(wxEVT_INIT_DIALOG, &DialogKeys::OnInitDialog, this);
}

// Bound before the window's own classes bind theirs, so their handlers run first and may keep
// a key for themselves.
void DialogKeys::Attach(wxTopLevelWindow& window)
{
    // The destructor unbinds just the window kept here, so one object serves one window.
    m_window = &window;
    window.Bind(wxEVT_CHAR_HOOK, &DialogKeys::OnCharHook, this);
    window.Bind(wxEVT_TEXT_ENTER, &DialogKeys::OnTextEnter, this);
    window.Bind(wxEVT_INIT_DIALOG, &DialogKeys::OnInitDialog, this);
}

bool DialogKeys::PressButton(wxWindow* button)
{
    if (!button || !button->IsShown() || !button->IsEnabled())
        return false;
    if (auto* drawn = wxDynamicCast(button, DrawnButtonBase))
    {
        // A drawn button runs its own press code, which may act on the press instead of the click;
        // other windows are sent the click event below.
        drawn->Press();
        return true;
    }
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
    return true;
}

bool DialogKeys::TakesEnter(const wxWindow& control)
{
    if (auto* drawn = wxDynamicCast(&control, DrawnButtonBase))
        return drawn->PressesOnEnter();
    if (wxDynamicCast(&control, wxButton) ||
        wxDynamicCast(&control, wxHyperlinkCtrl) || wxDynamicCast(&control, wxChoice) ||
        wxDynamicCast(&control, wxComboBox) || control.HasFlag(wxWANTS_CHARS))
        return true;
    // A single-line field without wxTE_PROCESS_ENTER leaves Enter to the default button.
    if (auto* text = wxDynamicCast(&control, wxTextCtrl))
        return text->IsMultiLine() || text->HasFlag(wxTE_PROCESS_ENTER);
    return false;
}

wxWindow* DialogKeys::FocusInside() const
{
    wxWindow* focus = wxWindow::FindFocus();
    // Focus in another top-level window counts as none.
    return focus && wxGetTopLevelParent(focus) == m_window ? focus : nullptr;
}

void DialogKeys::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && m_escapeButton && !event.HasAnyModifiers())
    {
        // The result is ignored: once an escape button is set, a plain Escape is used up even
        // while that button is hidden or disabled.
        PressButton(m_escapeButton);
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers())
    {
        // No control of the window holds the focus: the window itself has the keyboard.
        wxWindow* focus = FocusInside();
        if ((!focus || !TakesEnter(*focus)) && PressButton(m_window->GetDefaultItem()))
            return;
    }
    // Without Skip the hook would swallow the key and the focused control would get no key down.
    event.Skip();
}

// A field that processes Enter and whose owner left it to the window.
void DialogKeys::OnTextEnter(wxCommandEvent& event)
{
    if (!PressButton(m_window->GetDefaultItem()))
        event.Skip();
}

void DialogKeys::OnInitDialog(wxInitDialogEvent& event)
{
    // Skip only marks the event, so wx's own dialog initialisation still runs after this handler
    // returns.
    event.Skip();
    FocusInitial();
}

void DialogKeys::FocusInitial()
{
    // IsShownOnScreen looks at the parents too, so a field on a hidden page is not focused.
    if (m_initialFocus && m_initialFocus->IsShownOnScreen() && m_initialFocus->IsEnabled())
        m_initialFocus->SetFocus();
}
