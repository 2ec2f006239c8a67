#include "LateMapGuard.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

void LateMapGuard::Attach(wxTopLevelWindow& window)
{
    window.Bind(wxEVT_SHOW, [&window](wxShowEvent& event) {
        event.Skip();
        // A show the program asked for has made the widget visible before its event; a late
        // map of a hidden window reaches wx while GTK keeps the widget hidden.
        if (event.IsShown() && !gtk_widget_get_visible(window.GetHandle()))
            window.Hide();
    });
}
