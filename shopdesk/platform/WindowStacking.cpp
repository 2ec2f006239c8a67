/*
 * Sends each stacking request through one program-wide table of three function pointers, which
 * starts as the desktop's and is swapped whole by Replace. The pointers are called without a
 * check, so a replacement must fill all three.
 */
#include "platform/WindowStacking.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace
{
void PresentOnDesktop(wxTopLevelWindow& window)
{
    window.Raise();
    // Raise alone only restacks; presenting also asks the window manager for the focus and
    // de-iconifies, as bringing a window to the foreground does elsewhere.
    if (GtkWidget* widget = window.GetHandle())
        gtk_window_present(GTK_WINDOW(widget));
}

bool ActiveOnDesktop(wxTopLevelWindow& window)
{
    return window.IsActive();
}

void KeepAboveOnDesktop(wxTopLevelWindow& window, bool topmost)
{
    const long style = window.GetWindowStyleFlag();
    // Only this one bit changes; the window's other style flags survive.
    window.SetWindowStyleFlag(topmost ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

WindowStacking::Operations& CurrentStacking()
{
    // Made on first use, so it is ready even for a call during static initialisation.
    static WindowStacking::Operations operations = WindowStacking::Desktop();
    return operations;
}
} // namespace

void WindowStacking::BringToFront(wxTopLevelWindow& window)
{
    CurrentStacking().bringToFront(window);
}

bool WindowStacking::IsForeground(wxTopLevelWindow& window)
{
    return CurrentStacking().isForeground(window);
}

void WindowStacking::SetTopmost(wxTopLevelWindow& window, bool topmost)
{
    CurrentStacking().setTopmost(window, topmost);
}

WindowStacking::Operations WindowStacking::Replace(const Operations& operations)
{
    // A copy, not a reference, because the next line overwrites the table that a reference would
    // show.
    const Operations previous = CurrentStacking();
    CurrentStacking() = operations;
    return previous;
}

WindowStacking::Operations WindowStacking::Desktop()
{
    return {&PresentOnDesktop, &ActiveOnDesktop, &KeepAboveOnDesktop};
}
