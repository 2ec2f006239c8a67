#pragma once

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxTopLevelWindow;

// GTK's keyboard habits for a window whose buttons are drawn, which wx's own dialog keys do
// not reach (it presses native buttons only). Enter presses the window's default item
// (wxTopLevelWindow::SetDefaultItem) unless the focused control takes Enter itself; Escape
// presses the escape button, and does nothing where none is set; each showing gives the
// initial control the focus, so that typing goes to the first field.
class DialogKeys
{
public:
    DialogKeys() = default;
    ~DialogKeys();
    DialogKeys(const DialogKeys&) = delete;
    DialogKeys& operator=(const DialogKeys&) = delete;

    void Attach(wxTopLevelWindow& window);
    void SetInitialFocus(wxWindow* control) { m_initialFocus = control; }
    void SetEscapeButton(wxWindow* button) { m_escapeButton = button; }
    wxWindow* GetEscapeButton() const { return m_escapeButton; }
    // Gives the initial control the focus when it shows; for windows whose fields appear after
    // the window (a loading page first).
    void FocusInitial();

    // Presses a drawn or native button as a click does; false when it is missing, hidden or
    // disabled.
    static bool PressButton(wxWindow* button);
    // Whether the control handles Enter itself: buttons and links press themselves, lists of
    // choices open, editors break lines, fields that process Enter tell their owners. Drawn
    // check boxes and radio buttons do not: Enter there is the default button's.
    static bool TakesEnter(const wxWindow& control);

private:
    void OnCharHook(wxKeyEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);
    wxWindow* FocusInside() const;

    wxTopLevelWindow* m_window = nullptr;
    wxWeakRef<wxWindow> m_initialFocus;
    wxWeakRef<wxWindow> m_escapeButton;
};
