#pragma once

#include <wx/webview.h>

// wx's web view brings WebKitGTK, JavaScriptCore, GStreamer, ICU and GL along: well over a
// hundred libraries, whose loading and relocation held the program's start longer than
// building the login window did. So the program does not link it: the library is opened on
// first need (the login's wait for the server, or the first page shown) and its few entry
// points the program uses are taken from it here. Everything else of wxWebView is virtual
// and reached through the views it makes. Whichever entry comes first opens the library; it
// throws std::runtime_error when the library cannot be opened.
class WebViewLibrary
{
public:
    // Opens the library now (any thread); the first entry asked for opens it otherwise.
    static void Open();
    // A borderless view on `parent` that loads `address` (none when empty).
    static wxWebView* NewView(wxWindow* parent, const wxString& address = wxString());
    // The empty page a view shows before it is given one.
    static wxString BlankPage();

    static wxEventTypeTag<wxWebViewEvent> Navigating();
    static wxEventTypeTag<wxWebViewEvent> Loaded();
    static wxEventTypeTag<wxWebViewEvent> Error();
    static wxEventTypeTag<wxWebViewEvent> NewWindow();
    static wxEventTypeTag<wxWebViewEvent> TitleChanged();
    static wxEventTypeTag<wxWebViewEvent> ScriptResult();

    // An entry point of WebKit itself, from the libraries the web view brought along.
    static void* WebKitEntry(const char* name);

private:
    struct Entries;
    static const Entries& Get();
};
