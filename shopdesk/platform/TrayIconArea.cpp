/*
 * Walks this process's top-level GTK windows and joins the screen rectangles of the embedded plugs
 * among them; the result is empty when none of those is mapped.
 */
#include "platform/TrayIconArea.h"

#include <gtk/gtk.h>
#include <gtk/gtkx.h>

namespace
{
std::optional<wxRect> ScreenRectOf(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window || !gtk_widget_get_mapped(widget))
        return std::nullopt;
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}
} // namespace

std::optional<wxRect> TrayIconArea::Find()
{
    std::optional<wxRect> area;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
    {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (!GTK_IS_PLUG(widget) || !gtk_plug_get_embedded(GTK_PLUG(widget)))
            continue;
        // Plugs at (0, 0) and (24, 0), each 24 by 24, give one area of 48 by 24.
        if (const std::optional<wxRect> rect = ScreenRectOf(widget))
            area = area ? area->Union(*rect) : *rect;
    }
    // The list is ours to free, the widgets in it are not.
    g_list_free(windows);
    return area;
}
