#pragma once

#include <wx/event.h>

// WebKit's libraries are opened (see WebViewLibrary) and its engine started (JavaScriptCore and
// the context of every view) when the program's first web view is made, in one block of the UI
// thread that is far longer than anything else the windows do. Done while the merchant waits
// anyway (for the login's answer), the engine is up before a buyer's first message makes the
// information column's first view, and no burst of messages waits for it. The GL driver the
// first view would start is started with it. Neither loads a page: no web or network process
// starts until a view exists.
class WebEngineWarmUp
{
public:
    WebEngineWarmUp() = default;
    ~WebEngineWarmUp();
    WebEngineWarmUp(const WebEngineWarmUp&) = delete;
    WebEngineWarmUp& operator=(const WebEngineWarmUp&) = delete;

    // Starts the engine at the application's next idle turn, once; the engine itself starts
    // only once per process.
    void StartAtNextIdle();

private:
    void OnIdle(wxIdleEvent& event);
    static void StartContext();
    static void StartGlDisplay();
    void StopWaiting();

    bool waiting_ = false;
};
