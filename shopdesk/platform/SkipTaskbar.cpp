/*
 * Sets the hint on the window's GTK widget; a null or not yet created window is left alone.
 */
#include "platform/SkipTaskbar.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void SkipTaskbar(wxTopLevelWindow* window, bool skip)
{
    if (auto* widget = window ? window->GetHandle() : nullptr; widget && GTK_IS_WINDOW(widget))
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(widget), skip ? TRUE : FALSE);
}
