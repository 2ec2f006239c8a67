/*
 * Wraps one web view and controls what passes between its page and the program. Addresses the
 * program loads are kept in a trusted list, and script calls, title commands and the new-window
 * handler work only while the view's current address matches an entry. Scripts run asynchronously;
 * a counter tracks the results still due, and both the synchronous run and the destructor wait on
 * it. The view is held by a weak reference that turns null when the view is destroyed first.
 */
#include "dialogs/WebPage.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/uri.h>
#include <wx/utils.h>

#include "BrowserLauncher.h"
#include "EncryptedLogger.h"
#include "HistoryLinkAddress.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
const EncryptedLogger& WebPageLogger()
{
    static const EncryptedLogger logger("WebPage");
    return logger;
}

// Lets an address without a port match one that spells out the default: https alone and https with
// port 443 both compare as 443. Other schemes, such as file, give an empty port.
wxString DefaultPortOf(const wxString& scheme)
{
    if (scheme == "http")
        return "80";
    if (scheme == "https")
        return "443";
    if (scheme == "ftp")
        return "21";
    return wxString();
}

struct WebPageAddress
{
    wxString scheme;
    wxString host;
    wxString port;
    wxString path;
};

// Scheme and host are lowered because their case carries no meaning; the path keeps its case.
// Query and fragment are left out, so a page stays the same page when only those change.
WebPageAddress WebPageAddressOf(const wxString& address)
{
    const wxURI uri(address);
    WebPageAddress parts;
    parts.scheme = uri.GetScheme().Lower();
    parts.host = uri.GetServer().Lower();
    parts.port = uri.HasPort() ? uri.GetPort() : DefaultPortOf(parts.scheme);
    parts.path = uri.GetPath();
    return parts;
}

wxString JsonEscapeOf(wxUniChar c)
{
    switch (c.GetValue())
    {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    // Line separators end a script line in older engines; "<" keeps "</script>" harmless
    // should the call ever be written into a page.
    case 0x2028: return "\\u2028";
    case 0x2029: return "\\u2029";
    case '<': return "\\u003c";
    default: break;
    }
    if (c.GetValue() < 0x20)
        return wxString::Format("\\u%04x", static_cast<unsigned>(c.GetValue()));
    return wxString(c);
}
} // namespace

const wxString WebPage::CommandPrefix = "ImProtocol:";

WebPage::WebPage(wxWebView* view) : m_view(view)
{
    // The guard is registered before this object loads anything, so it is in place at the start of
    // the first document.
    view->AddUserScript(WindowOpenGuard(), wxWEBVIEW_INJECT_AT_DOCUMENT_START);
    view->Bind(WebViewLibrary::NewWindow(), &WebPage::OnNewWindow, this);
    view->Bind(WebViewLibrary::TitleChanged(), &WebPage::OnTitleChanged, this);
    view->Bind(WebViewLibrary::Loaded(), &WebPage::OnLoaded, this);
    view->Bind(WebViewLibrary::ScriptResult(), &WebPage::OnScriptResult, this);
}

WebPage::~WebPage()
{
    if (!m_view)
        return;
    // This must come before the unbinding: OnScriptResult counts the results down, and without it
    // the wait would run to its full bound whenever a script is pending.
    WaitForOwnScripts();
    m_view->Unbind(WebViewLibrary::NewWindow(), &WebPage::OnNewWindow, this);
    m_view->Unbind(WebViewLibrary::TitleChanged(), &WebPage::OnTitleChanged, this);
    m_view->Unbind(WebViewLibrary::Loaded(), &WebPage::OnLoaded, this);
    m_view->Unbind(WebViewLibrary::ScriptResult(), &WebPage::OnScriptResult, this);
}

void WebPage::ShowInline(const wxString& html)
{
    if (m_view)
        m_view->SetPage(html, wxString());
}

void WebPage::LoadLocalFile(const wxString& path)
{
    const wxString address = wxFileName::FileNameToURL(wxFileName(path));
    // Trusted before the load starts, so an event raised during loading already finds the entry.
    // The entry is the same URL the view is given, not the file path.
    Trust(address);
    if (m_view)
        m_view->LoadURL(address);
}

void WebPage::LoadServerPage(const wxString& address)
{
    Trust(address);
    if (m_view)
        m_view->LoadURL(address);
}

void WebPage::ShowOwnPage(const wxString& html, const wxString& baseAddress)
{
    Trust(baseAddress);
    if (m_view)
        m_view->SetPage(html, baseAddress);
}

void WebPage::Trust(const wxString& address)
{
    // A view that loads the same page again and again (a notice tip) keeps one entry for it.
    if (std::find(m_trustedPages.begin(), m_trustedPages.end(), address) == m_trustedPages.end())
        m_trustedPages.push_back(address);
}

// Judges the address the view shows now, not the last one requested. Entries stay in the list, so
// going back to an earlier page of the program's makes it trusted again. A true answer also means
// the view exists, which the script calls rely on.
bool WebPage::ShowsTrustedPage() const
{
    if (!m_view)
        return false;
    const wxString current = m_view->GetCurrentURL();
    for (const wxString& page : m_trustedPages)
    {
        if (SamePage(current, page))
            return true;
    }
    return false;
}

bool WebPage::CallScript(const wxString& function, const std::vector<wxString>& arguments)
{
    if (!ShowsTrustedPage())
    {
        // Only the function name is logged, since the arguments may carry the session token.
        WebPageLogger().Warn("a script call to a page the program did not load was dropped: " + function);
        return false;
    }
    RunOwnScript(ScriptCall(function, arguments));
    return true;
}

bool WebPage::RunOwnPageScript(const wxString& script)
{
    if (!ShowsTrustedPage())
        return false;
    RunOwnScript(script);
    return true;
}

bool WebPage::RunScript(const wxString& script, wxString* output)
{
    while (m_view && m_pendingScripts > 0)
    {
        // Yielding lets OnScriptResult run and lower the counter. The argument makes a nested
        // yield return quietly instead of asserting. Events handled here may also destroy the
        // view, so it is tested again on each round and before the run.
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return m_view && m_view->RunScript(script, output);
}

void WebPage::WaitForOwnScripts()
{
    // WebKit hands a script's result to the view that ran it, and the toolkit's view does not
    // survive its destruction with a result on its way: the page's owner is going, the view goes
    // after it, so the results are taken in now. Only the toolkit's thread events are let through
    // meanwhile, not input or paints for the window being destroyed; a page that never answers
    // is given up after a bound.
    wxStopWatch clock;
    while (m_view && m_pendingScripts > 0 && clock.Time() < PendingScriptsWaitMs)
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->YieldFor(wxEVT_CATEGORY_THREAD);
        else
        {
            // YieldFor needs an event loop, and none is active before the main loop starts or
            // after it ends, so a temporary one is made active for this round.
            wxEventLoop temporary;
            wxEventLoopActivator active(&temporary);
            temporary.YieldFor(wxEVT_CATEGORY_THREAD);
        }
        wxMilliSleep(1);
    }
}

// Callers make sure the view exists. The script is counted before it is started, so its result
// cannot arrive uncounted. The counter's address travels as client data and comes back with the
// result.
void WebPage::RunOwnScript(const wxString& script)
{
    ++m_pendingScripts;
    m_view->RunScriptAsync(script, &m_pendingScripts);
}

void WebPage::OnScriptResult(wxWebViewEvent& event)
{
    // Results with other client data belong to someone else's script and are passed on; this
    // page's own are consumed here.
    if (event.GetClientData() != &m_pendingScripts)
    {
        event.Skip();
        return;
    }
    if (m_pendingScripts > 0)
        --m_pendingScripts;
}

// Function f with the arguments a and b gives f("a", "b"); and without arguments f();. The
// function name goes in unescaped, so it must already be valid script.
wxString WebPage::ScriptCall(const wxString& function, const std::vector<wxString>& arguments)
{
    wxString call = function + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
        call += (i ? ", " : "") + JsonString(arguments[i]);
    return call + ");";
}

wxString WebPage::JsonString(const wxString& text)
{
    wxString json = "\"";
    json.reserve(text.length() + 2);
    for (const wxUniChar c : text)
        json += JsonEscapeOf(c);
    return json + "\"";
}

bool WebPage::SamePage(const wxString& address, const wxString& other)
{
    const WebPageAddress a = WebPageAddressOf(address);
    const WebPageAddress b = WebPageAddressOf(other);
    // An address without a scheme matches nothing, so two empty addresses are not the same page.
    return !a.scheme.empty() && a.scheme == b.scheme && a.host == b.host && a.port == b.port && a.path == b.path;
}

// Clicking a temporary link with target _blank turns window.open into a new-window request, which
// arrives in OnNewWindow; the page's script gets null back. Before the body exists the link hangs
// on the document element. On a second run defineProperty throws because the property is frozen,
// and the assignment in the catch is ignored in non-strict script.
const wxString& WebPage::WindowOpenGuard()
{
    static const wxString guard =
        "(function () {"
        "  var openAsLink = function (address) {"
        "    var link = document.createElement('a');"
        "    link.href = String(address);"
        "    link.target = '_blank';"
        "    link.rel = 'noopener';"
        "    var holder = document.body || document.documentElement;"
        "    if (holder) holder.appendChild(link);"
        "    link.click();"
        "    if (holder) holder.removeChild(link);"
        "    return null;"
        "  };"
        "  try {"
        "    Object.defineProperty(window, 'open', {value: openAsLink, writable: false, configurable: false});"
        "  } catch (e) {"
        "    window.open = openAsLink;"
        "  }"
        "})();";
    return guard;
}

void WebPage::OnNewWindow(wxWebViewEvent& event)
{
    // A handler that answers true ends the request here. Otherwise, and for pages that are not
    // trusted, the address must pass HistoryLinkAddress, whose empty result means it is not
    // opened.
    if (m_newWindowHandler && ShowsTrustedPage() && m_newWindowHandler(event.GetURL()))
        return;
    const wxString address = HistoryLinkAddress(event.GetURL());
    if (address.empty())
    {
        WebPageLogger().Warn("a page asked for a new window on an address that is not opened");
        return;
    }
    LaunchBrowser(address);
}

void WebPage::OnTitleChanged(wxWebViewEvent& event)
{
    event.Skip();
    const wxString title = event.GetString();
    // The prefix is tested before the trust, so ordinary titles of foreign pages write no warning.
    if (!title.StartsWith(CommandPrefix) || !m_commandHandler)
        return;
    if (!ShowsTrustedPage())
    {
        WebPageLogger().Warn("a command from a page the program did not load was ignored");
        return;
    }
    m_commandHandler(title);
}

void WebPage::OnLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // Documents the engine makes itself may have missed the early script; where it took,
    // the frozen property makes this second run a no-op.
    if (m_view)
        RunOwnScript(WindowOpenGuard());
}
