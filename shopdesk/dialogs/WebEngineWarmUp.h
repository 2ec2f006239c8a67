#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <wx/event.h>

// WebKit's first view costs seconds of a loaded machine: opening its libraries (see
// WebViewLibrary), loading the GL driver (llvmpipe with LLVM where there is no GPU), starting
// the engine (JavaScriptCore, the context every view takes, the EGL display on the program's X
// display) and the first view itself. The merchant must wait for none of it: the libraries and
// the GL driver load on a thread of their own while the login waits for the server; what only the
// UI thread may do runs in one block once the merchant is served (after the login, the main bar
// drawn) at an idle moment with nothing queued, and makes the anchor view every later view is
// related to (see RelatedWebViews), so that a page shown later costs its view alone. None of it
// loads a page: no web or network process starts until a page does.
class WebEngineWarmUp
{
public:
    static WebEngineWarmUp& Instance();
    ~WebEngineWarmUp();
    WebEngineWarmUp(const WebEngineWarmUp&) = delete;
    WebEngineWarmUp& operator=(const WebEngineWarmUp&) = delete;

    // Starts loading the libraries and the GL driver off the UI thread, once per process.
    void StartLoading();
    // Starts the engine on the UI thread at the first idle moment with nothing queued once the
    // loading is through (starting it when it has not started).
    void StartEngineWhenIdle();
    // Waits for the loading, when under way; the program's end waits for it.
    void JoinLoader();

private:
    WebEngineWarmUp() = default;

    void Load(const std::string& xDisplayName);
    void LoadGlDriver(const std::string& xDisplayName);
    static std::string XDisplayName();
    static int WakeLoop(void* unused);
    void OnIdle(wxIdleEvent& event);
    void StartEngine();
    static void StartContext();
    static void StartGlDisplay();
    void DropOwnGlDisplay();
    void StopWaiting();

    std::thread loader_;
    std::atomic<bool> loaded_{false};
    bool waiting_ = false;
    bool engineStarted_ = false;
    // The loader's own X connection and EGL display, through which the GL driver was loaded;
    // dropped once the program's display holds the driver.
    void* ownXDisplay_ = nullptr;
    void* ownGlDisplay_ = nullptr;
};
