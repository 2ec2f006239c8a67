#include "dialogs/FirstDrawHold.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace
{
// Long enough for a web process that is still starting on a busy machine; past it, the view
// draws as WebKit would, waiting for whatever is left.
constexpr unsigned LongestHoldMs = 300;
constexpr const char* HoldKey = "shopdesk-first-draw-hold";
}

void FirstDrawHold::Attach(wxWindow& view)
{
    GtkWidget* widget = view.GetHandle();
    auto* hold = new FirstDrawHold(widget);
    g_object_set_data_full(G_OBJECT(widget), HoldKey, hold, &FirstDrawHold::Destroy);
    g_signal_connect(widget, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* size, FirstDrawHold* held) {
                         if (size->width > 1 && size->height > 1)
                             held->OnSized();
                     }),
                     hold);
    // Connected before WebKit's own drawing, which runs last: returning TRUE skips it.
    g_signal_connect(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, FirstDrawHold* held) -> gboolean {
                         return held->SkipsDraw();
                     }),
                     hold);
}

FirstDrawHold::FirstDrawHold(void* widget) : widget_(widget) {}

FirstDrawHold::~FirstDrawHold()
{
    if (deadline_)
        g_source_remove(deadline_);
}

void FirstDrawHold::Destroy(void* hold)
{
    delete static_cast<FirstDrawHold*>(hold);
}

void FirstDrawHold::OnSized()
{
    if (stage_ != Stage::Unsized)
        return;
    stage_ = Stage::Sized;
    deadline_ = g_timeout_add(LongestHoldMs, +[](gpointer held) -> gboolean {
        auto* hold = static_cast<FirstDrawHold*>(held);
        hold->deadline_ = 0;
        hold->Release();
        gtk_widget_queue_draw(static_cast<GtkWidget*>(hold->widget_));
        return G_SOURCE_REMOVE;
    }, this);
}

// The draw that follows the new size is skipped; the next one comes when the web process's
// rendering arrives, or from the window around the view, and draws.
bool FirstDrawHold::SkipsDraw()
{
    switch (stage_)
    {
    case Stage::Sized:
        stage_ = Stage::FirstDrawSkipped;
        return true;
    case Stage::FirstDrawSkipped:
        Release();
        return false;
    default:
        return false;
    }
}

void FirstDrawHold::Release()
{
    stage_ = Stage::Released;
    if (deadline_)
    {
        g_source_remove(deadline_);
        deadline_ = 0;
    }
}
