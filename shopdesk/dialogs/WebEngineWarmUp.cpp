#include "dialogs/WebEngineWarmUp.h"

#include <wx/app.h>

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

// The web views take the default context; making it now is what their first one would do.
void WebEngineWarmUp::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    StopWaiting();
    using DefaultContextFunction = void* (*)();
    reinterpret_cast<DefaultContextFunction>(WebViewLibrary::WebKitEntry("webkit_web_context_get_default"))();
}

void WebEngineWarmUp::StopWaiting()
{
    if (!waiting_ || !wxTheApp)
        return;
    wxTheApp->Unbind(wxEVT_IDLE, &WebEngineWarmUp::OnIdle, this);
    waiting_ = false;
}
