#include "ModalStacking.h"

#include <gtk/gtk.h>

namespace
{
// A window turns modal before it is shown, so the desktop sees the hint from the start; it
// goes back among the others once it is no longer modal.
gboolean FollowModal(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count == 0)
        return TRUE;
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (object && GTK_IS_WINDOW(object))
        gtk_window_set_keep_above(GTK_WINDOW(object), gtk_window_get_modal(GTK_WINDOW(object)));
    return TRUE;  // stays installed
}
} // namespace

void ModalStacking::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("notify", G_TYPE_OBJECT), g_quark_from_static_string("modal"),
                               FollowModal, nullptr, nullptr);
}
