#include "dialogs/WebViewLibrary.h"

#include <gmodule.h>

#include <stdexcept>
#include <string>

// The file name is the library's soname, found when the program was configured.
#ifndef SHOPDESK_WEBVIEW_LIBRARY
#error "SHOPDESK_WEBVIEW_LIBRARY names wx's web view library"
#endif

namespace
{
using NewViewFunction = wxWebView* (*)(wxWindow*, wxWindowID, const wxString&, const wxPoint&, const wxSize&,
                                       const wxString&, long, const wxString&);
using EventTag = wxEventTypeTag<wxWebViewEvent>;

// Opened through GModule, as GTK opens its own modules, so that GModule's lock is taken before
// the loader's in every thread. Opened with dlopen on the warm-up thread, the loader's lock came
// first and the library's start-up code (libsoup's) then asked for GModule's, while the UI thread
// held GModule's in a module scan of GTK and waited for the loader's: both waited for good.
GModule* OpenLibrary()
{
    GModule* library = g_module_open(SHOPDESK_WEBVIEW_LIBRARY, G_MODULE_BIND_LOCAL);
    if (!library)
        throw std::runtime_error(std::string("the web view library cannot be opened: ") + g_module_error());
    return library;
}

void* Entry(GModule* library, const char* name)
{
    gpointer entry = nullptr;
    if (!g_module_symbol(library, name, &entry) || !entry)
        throw std::runtime_error(std::string("the web view library lacks ") + name);
    return entry;
}

// The library's event types are numbered by its own initialisation, when it is opened.
EventTag EventOf(GModule* library, const char* name)
{
    return *static_cast<const EventTag*>(Entry(library, name));
}

const char* TextOf(GModule* library, const char* name)
{
    return static_cast<const char*>(Entry(library, name));
}
} // namespace

struct WebViewLibrary::Entries
{
    GModule* library = OpenLibrary();
    NewViewFunction newView = reinterpret_cast<NewViewFunction>(
        Entry(library, "_ZN9wxWebView3NewEP8wxWindowiRK8wxStringRK7wxPointRK6wxSizeS4_lS4_"));
    wxString defaultBackend = TextOf(library, "wxWebViewBackendDefault");
    wxString blankPage = TextOf(library, "wxWebViewDefaultURLStr");
    wxString viewName = TextOf(library, "wxWebViewNameStr");
    EventTag navigating = EventOf(library, "wxEVT_WEBVIEW_NAVIGATING");
    EventTag loaded = EventOf(library, "wxEVT_WEBVIEW_LOADED");
    EventTag error = EventOf(library, "wxEVT_WEBVIEW_ERROR");
    EventTag newWindow = EventOf(library, "wxEVT_WEBVIEW_NEWWINDOW");
    EventTag titleChanged = EventOf(library, "wxEVT_WEBVIEW_TITLE_CHANGED");
    EventTag scriptResult = EventOf(library, "wxEVT_WEBVIEW_SCRIPT_RESULT");
};

const WebViewLibrary::Entries& WebViewLibrary::Get()
{
    static const Entries entries;
    return entries;
}

void WebViewLibrary::Open()
{
    Get();
}

wxWebView* WebViewLibrary::NewView(wxWindow* parent, const wxString& address)
{
    const Entries& entries = Get();
    return entries.newView(parent, wxID_ANY, address, wxDefaultPosition, wxDefaultSize, entries.defaultBackend,
                           wxBORDER_NONE, entries.viewName);
}

wxString WebViewLibrary::BlankPage()
{
    return Get().blankPage;
}

wxEventTypeTag<wxWebViewEvent> WebViewLibrary::Navigating()
{
    return Get().navigating;
}

wxEventTypeTag<wxWebViewEvent> WebViewLibrary::Loaded()
{
    return Get().loaded;
}

wxEventTypeTag<wxWebViewEvent> WebViewLibrary::Error()
{
    return Get().error;
}

wxEventTypeTag<wxWebViewEvent> WebViewLibrary::NewWindow()
{
    return Get().newWindow;
}

wxEventTypeTag<wxWebViewEvent> WebViewLibrary::TitleChanged()
{
    return Get().titleChanged;
}

wxEventTypeTag<wxWebViewEvent> WebViewLibrary::ScriptResult()
{
    return Get().scriptResult;
}

void* WebViewLibrary::WebKitEntry(const char* name)
{
    return Entry(Get().library, name);
}
