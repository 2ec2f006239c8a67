#pragma once

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include <functional>
#include <vector>

// The one way the program shows web pages. It keeps three rules for every web view:
// - a page's request for a new window opens in the desktop's browser only when the link rule
//   of the history view lets the address out (web and ftp addresses);
// - a page's commands (a title beginning "ImProtocol:") and the program's script calls (which
//   may carry the session token) count only while the view shows a page the program loaded
//   itself: a local file, or a server page with the same scheme, host, port and path;
// - `window.open`, which ends the whole process on this WebKitGTK, is replaced by a link
//   that asks for a new window, before any page script runs and again after every load.
class WebPage
{
public:
    using CommandHandler = std::function<void(const wxString& title)>;
    // Answers true when it took a new-window request of one of our pages.
    using NewWindowHandler = std::function<bool(const wxString& address)>;

    static const wxString CommandPrefix;

    explicit WebPage(wxWebView* view);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    wxWebView* GetView() const { return m_view.get(); }

    // A page built by the program: no address, so it can raise no command.
    void ShowInline(const wxString& html);
    void LoadLocalFile(const wxString& path);
    void LoadServerPage(const wxString& address);
    // A page the program assembled, whose relative addresses resolve against `baseAddress`;
    // it counts as ours.
    void ShowOwnPage(const wxString& html, const wxString& baseAddress);

    // Gets every command title a trusted page raises, as the page wrote it.
    void SetCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }
    // Gets the new-window requests of our pages first; what it leaves goes by the link rule.
    void SetNewWindowHandler(NewWindowHandler handler) { m_newWindowHandler = std::move(handler); }
    // Runs `function(arguments...)` in the page when it is one of ours; the arguments go in
    // as JSON strings, so any text arrives whole. Answers whether the call was made.
    bool CallScript(const wxString& function, const std::vector<wxString>& arguments);
    // Runs a script of the program's own in the page when it is one of ours.
    bool RunOwnPageScript(const wxString& script);
    bool ShowsTrustedPage() const;
    // The toolkit's synchronous run takes the first script result that arrives, whichever
    // script it belongs to: this waits for the page's own calls to answer first.
    bool RunScript(const wxString& script, wxString* output);

    static wxString ScriptCall(const wxString& function, const std::vector<wxString>& arguments);
    static wxString JsonString(const wxString& text);
    // Same scheme, host, port (the scheme's default when absent) and path.
    static bool SamePage(const wxString& address, const wxString& other);
    static const wxString& WindowOpenGuard();

private:
    void OnNewWindow(wxWebViewEvent& event);
    void OnTitleChanged(wxWebViewEvent& event);
    void OnLoaded(wxWebViewEvent& event);
    void OnScriptResult(wxWebViewEvent& event);
    void RunOwnScript(const wxString& script);
    void WaitForOwnScripts();
    void Trust(const wxString& address);

    static constexpr long PendingScriptsWaitMs = 2000;

    wxWeakRef<wxWebView> m_view;
    std::vector<wxString> m_trustedPages;
    CommandHandler m_commandHandler;
    NewWindowHandler m_newWindowHandler;
    // Script calls of this page whose results have not come back; also the calls' marker.
    int m_pendingScripts = 0;
};
