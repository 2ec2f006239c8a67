#include "platform/WindowAttention.h"

#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

namespace
{
WindowAttention::Request attentionRequest = &WindowAttention::Desktop;
}

void WindowAttention::Flash(wxTopLevelWindow& window)
{
    attentionRequest(window);
}

WindowAttention::Request WindowAttention::Replace(Request request)
{
    const Request previous = attentionRequest;
    attentionRequest = request;
    return previous;
}

void WindowAttention::Desktop(wxTopLevelWindow& window)
{
    // GTK has no desktop window to mark before the first show: asking then crashes in the
    // toolkit. A hidden window has nothing to flash; the tray blinks for it. The request also
    // yields the running event loop first: a window drawn before the loop runs asks nothing.
    if (window.IsShown() && window.GetHandle() && gtk_widget_get_window(window.GetHandle()) &&
        wxEventLoopBase::GetActive())
        window.RequestUserAttention(wxUSER_ATTENTION_INFO);
}
