#include "dialogs/WebEngineWarmUp.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <wx/app.h>
#include <wx/module.h>

#include <cstdint>
#include <exception>

#include "dialogs/RelatedWebViews.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
using GetDisplayFunction = void* (*)(void* nativeDisplay);
using InitializeFunction = unsigned (*)(void* display, std::int32_t* major, std::int32_t* minor);
using TerminateFunction = unsigned (*)(void* display);

// EGL keeps one display per native display and counts its initialisations.
void* InitializedGlDisplay(void* nativeDisplay)
{
    const auto getDisplay = reinterpret_cast<GetDisplayFunction>(WebViewLibrary::WebKitEntry("eglGetDisplay"));
    const auto initialize = reinterpret_cast<InitializeFunction>(WebViewLibrary::WebKitEntry("eglInitialize"));
    void* glDisplay = getDisplay(nativeDisplay);
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (glDisplay && !initialize(glDisplay, &major, &minor))
        return nullptr;
    return glDisplay;
}

// The toolkit's end waits for a loading still under way: a library opened while the toolkit's
// own tables go away would register with them.
class WebEngineLoaderEnd : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override { WebEngineWarmUp::Instance().JoinLoader(); }

private:
    wxDECLARE_DYNAMIC_CLASS(WebEngineLoaderEnd);
};
wxIMPLEMENT_DYNAMIC_CLASS(WebEngineLoaderEnd, wxModule);
} // namespace

WebEngineWarmUp& WebEngineWarmUp::Instance()
{
    static WebEngineWarmUp warmUp;
    return warmUp;
}

WebEngineWarmUp::~WebEngineWarmUp()
{
    JoinLoader();
}

void WebEngineWarmUp::JoinLoader()
{
    if (loader_.joinable())
        loader_.join();
}

void WebEngineWarmUp::StartLoading()
{
    if (loader_.joinable() || loaded_)
        return;
    loader_ = std::thread([this, display = XDisplayName()] { Load(display); });
}

// Empty where the program does not draw on X.
std::string WebEngineWarmUp::XDisplayName()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return std::string();
    return gdk_display_get_name(display);
}

void WebEngineWarmUp::Load(const std::string& xDisplayName)
{
    try
    {
        WebViewLibrary::Open();
        LoadGlDriver(xDisplayName);
    }
    catch (const std::exception&)
    {
        // The first page says why the library cannot be opened, on the UI thread.
    }
    loaded_ = true;
    g_idle_add(&WebEngineWarmUp::WakeLoop, nullptr);
}

// The driver loads with the first EGL display of the process, on an X connection of the
// loader's own: GTK's connection belongs to the UI thread. The display stays initialised until
// the program's own holds the driver, so that it is not unloaded in between.
void WebEngineWarmUp::LoadGlDriver(const std::string& xDisplayName)
{
    if (xDisplayName.empty())
        return;
    Display* own = XOpenDisplay(xDisplayName.c_str());
    if (!own)
        return;
    ownXDisplay_ = own;
    ownGlDisplay_ = InitializedGlDisplay(own);
}

// Run by GLib on the UI thread, where wx's idle processing may be woken.
int WebEngineWarmUp::WakeLoop(void*)
{
    wxWakeUpIdle();
    return G_SOURCE_REMOVE;
}

void WebEngineWarmUp::StartEngineWhenIdle()
{
    StartLoading();
    if (waiting_ || engineStarted_ || !wxTheApp)
        return;
    wxTheApp->Bind(wxEVT_IDLE, &WebEngineWarmUp::OnIdle, this);
    waiting_ = true;
}

void WebEngineWarmUp::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!loaded_ || wxTheApp->HasPendingEvents())
        return;
    StopWaiting();
    StartEngine();
}

void WebEngineWarmUp::StartEngine()
{
    JoinLoader();
    try
    {
        StartContext();
        StartGlDisplay();
        DropOwnGlDisplay();
        RelatedWebViews::MakeAnchor();
        engineStarted_ = true;
    }
    catch (const std::exception&)
    {
        // Without the library the program shows no page; the first one says why.
    }
}

// The web views take the default context; making it now is what their first one would do.
void WebEngineWarmUp::StartContext()
{
    using DefaultContextFunction = void* (*)();
    reinterpret_cast<DefaultContextFunction>(WebViewLibrary::WebKitEntry("webkit_web_context_get_default"))();
}

// The first view opens an EGL display on the program's X display; the one started here, and
// never ended, is the one the view finds ready.
void WebEngineWarmUp::StartGlDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display))
        InitializedGlDisplay(gdk_x11_display_get_xdisplay(display));
}

void WebEngineWarmUp::DropOwnGlDisplay()
{
    if (ownGlDisplay_)
        reinterpret_cast<TerminateFunction>(WebViewLibrary::WebKitEntry("eglTerminate"))(ownGlDisplay_);
    if (ownXDisplay_)
        XCloseDisplay(static_cast<Display*>(ownXDisplay_));
    ownGlDisplay_ = nullptr;
    ownXDisplay_ = nullptr;
}

void WebEngineWarmUp::StopWaiting()
{
    if (!waiting_ || !wxTheApp)
        return;
    wxTheApp->Unbind(wxEVT_IDLE, &WebEngineWarmUp::OnIdle, this);
    waiting_ = false;
}
