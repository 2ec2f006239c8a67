#pragma once

#include <wx/window.h>

#include <gtk/gtk.h>

#include <vector>

// What the window manager and the screen would see of a window, asked of GTK directly.
class NativeWindowProbe
{
public:
    // The close a window manager sends for Alt+F4 or its title bar's close button.
    static void SendWindowManagerClose(wxWindow* window)
    {
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->GetHandle())));
        event->any.send_event = TRUE;
        gtk_main_do_event(event);
        gdk_event_free(event);
    }

    // The pixels of a native control as GTK draws it now, off the screen.
    static std::vector<unsigned char> Draw(wxWindow* control)
    {
        GtkWidget* widget = control->GetHandle();
        const int width = gtk_widget_get_allocated_width(widget);
        const int height = gtk_widget_get_allocated_height(widget);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        gtk_widget_draw(widget, cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        std::vector<unsigned char> pixels(data, data + cairo_image_surface_get_stride(surface) * height);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return pixels;
    }
};
