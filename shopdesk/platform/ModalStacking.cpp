#include "platform/ModalStacking.h"

#include <gtk/gtk.h>

namespace
{
// Every window the program maps passes here; a modal one asks the desktop to keep it above.
gboolean KeepModalAbove(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count == 0)
        return TRUE;
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (object && GTK_IS_WINDOW(object) && gtk_window_get_modal(GTK_WINDOW(object)))
        gtk_window_set_keep_above(GTK_WINDOW(object), TRUE);
    return TRUE;  // stays installed
}
} // namespace

void ModalStacking::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The class must exist before its signal can be looked up.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, KeepModalAbove, nullptr, nullptr);
}
