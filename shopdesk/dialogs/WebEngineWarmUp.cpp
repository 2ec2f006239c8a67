#include "dialogs/WebEngineWarmUp.h"

#include <gdk/gdkx.h>
#include <wx/app.h>

#include <cstdint>

#include "dialogs/WebViewLibrary.h"

void WebEngineWarmUp::StartAtNextIdle()
{
    if (waiting_ || !wxTheApp)
        return;
    wxTheApp->Bind(wxEVT_IDLE, &WebEngineWarmUp::OnIdle, this);
    waiting_ = true;
}

WebEngineWarmUp::~WebEngineWarmUp()
{
    StopWaiting();
}

void WebEngineWarmUp::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    StopWaiting();
    StartContext();
    StartGlDisplay();
}

// The web views take the default context; making it now is what their first one would do.
void WebEngineWarmUp::StartContext()
{
    using DefaultContextFunction = void* (*)();
    reinterpret_cast<DefaultContextFunction>(WebViewLibrary::WebKitEntry("webkit_web_context_get_default"))();
}

// The first view opens an EGL display on the program's X display, which loads and starts the GL
// driver (llvmpipe with LLVM where there is no GPU): about 100 ms of its making. EGL keeps one
// display per X display and counts its initialisations, so the one started here, and never
// ended, is the one the view finds ready.
void WebEngineWarmUp::StartGlDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    using GetDisplayFunction = void* (*)(void* nativeDisplay);
    using InitializeFunction = unsigned (*)(void* display, std::int32_t* major, std::int32_t* minor);
    const auto getDisplay = reinterpret_cast<GetDisplayFunction>(WebViewLibrary::WebKitEntry("eglGetDisplay"));
    const auto initialize = reinterpret_cast<InitializeFunction>(WebViewLibrary::WebKitEntry("eglInitialize"));
    void* glDisplay = getDisplay(gdk_x11_display_get_xdisplay(display));
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (glDisplay)
        initialize(glDisplay, &major, &minor);
}

void WebEngineWarmUp::StopWaiting()
{
    if (!waiting_ || !wxTheApp)
        return;
    wxTheApp->Unbind(wxEVT_IDLE, &WebEngineWarmUp::OnIdle, this);
    waiting_ = false;
}
