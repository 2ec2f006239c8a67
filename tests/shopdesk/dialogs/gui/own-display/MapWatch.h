#pragma once

#include <map>
#include <optional>

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

// Where each top-level window stood when the X server mapped it, as the server reports it to a
// connection of its own: the program's view of its windows can run ahead of the screen.
class MapWatch
{
public:
    MapWatch() : display_(XOpenDisplay(nullptr))
    {
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~MapWatch() { XCloseDisplay(display_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    std::optional<wxPoint> PlaceWhenMapped(Window window)
    {
        while (XPending(display_) > 0)
            Take();
        const auto mapped = mapped_.find(window);
        return mapped == mapped_.end() ? std::nullopt : std::optional<wxPoint>(mapped->second);
    }

    // The X window of a shown top-level window; 0 before GTK made it.
    static Window XWindowOf(wxWindow& window)
    {
        GdkWindow* native = gtk_widget_get_window(window.GetHandle());
        return native != nullptr ? GDK_WINDOW_XID(native) : 0;
    }

private:
    void Take()
    {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == CreateNotify)
            places_[event.xcreatewindow.window] = wxPoint(event.xcreatewindow.x, event.xcreatewindow.y);
        else if (event.type == ConfigureNotify)
            places_[event.xconfigure.window] = wxPoint(event.xconfigure.x, event.xconfigure.y);
        else if (event.type == MapNotify && mapped_.count(event.xmap.window) == 0)
            mapped_[event.xmap.window] = places_[event.xmap.window];
    }

    Display* display_;
    std::map<Window, wxPoint> places_;
    std::map<Window, wxPoint> mapped_;
};
