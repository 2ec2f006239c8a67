/*
 * Checks what the WebPage helper lets pages do in a live web view: open addresses in the desktop's
 * browser, send commands through their title and receive script calls. A test writes a page to a
 * temporary file, a local test server or straight into the view, then pumps events until a script
 * result, a title or a launched address shows that the page got there. Launched addresses go to a
 * static list through a replaced launcher, which the fixture clears and later puts back. The
 * fixture keeps the commands the helper accepted apart from all titles the view reported, so a
 * test can tell a refused command from one that never arrived.
 */
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <memory>

#include "BrowserLauncher.h"
#include "DialogTestSupport.h"
#include "HttpTestServer.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
// Static because the launcher is a plain function with no fixture to reach; the list therefore
// outlives a test and has to be cleared by the next one.
std::vector<wxString>& LaunchedAddresses()
{
    static std::vector<wxString> addresses;
    return addresses;
}

void RecordLaunch(const wxString& address)
{
    LaunchedAddresses().push_back(address);
}

// The links ask for a new window by their target, the button by script. The button's address
// differs from the web link's, so the recorded address tells which of them was used.
const char* const NewWindowLinks =
    "<a id='file' target='_blank' href='file:///etc/passwd'>file</a>"
    "<a id='scheme' target='_blank' href='korveximseller:x'>scheme</a>"
    "<a id='web' target='_blank' href='https://example.com/'>web</a>"
    "<button id='open' onclick=\"window.open('https://example.com/opened')\">open</button>";

// A page whose body may open with its own tag (the parser merges it into the one here).
std::string PageWith(const std::string& head, const std::string& body)
{
    return "<!doctype html><html><head><meta charset='utf-8'>" + head + "</head><body>" + body + "</body></html>";
}

// A web view in a shown frame with the page helper on it; the desktop's browser recorded.
class WebPageTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        LaunchedAddresses().clear();
        // The former launcher is kept for TearDown, or later tests in the same process would go on
        // recording here.
        previousLauncher = ReplaceBrowserLauncher(&RecordLaunch);
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(0, 0), wxSize(400, 300));
        view = WebViewLibrary::NewView(frame, WebViewLibrary::BlankPage());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        page = std::make_unique<WebPage>(view);
        page->SetCommandHandler([this](const wxString& title) { commands.push_back(title); });
        view->Bind(WebViewLibrary::TitleChanged(), [this](wxWebViewEvent& event) {
            // wx calls the handler bound last first and stops there unless it skips, so without
            // this the handlers bound earlier would miss the title.
            event.Skip();
            titles.push_back(event.GetString());
        });
    }

    void TearDown() override
    {
        // The helper goes before the frame, which takes the view the helper was given down with
        // it.
        page.reset();
        frame->Destroy();
        ReplaceBrowserLauncher(previousLauncher);
        DialogTest::TearDown();
    }

    wxString LocalFile(const std::string& name, const std::string& html)
    {
        const std::string path = TestFolders::Temp() + "/" + name;
        TestFolders::WriteFile(path, html);
        return wxString::FromUTF8(path.c_str());
    }

    // Registers the answer before handing out the address, so the page can be loaded at once;
    // callers may add a query to the address.
    static std::string ServerPage(HttpTestServer& server, const std::string& path, const std::string& html)
    {
        server.Answer(path, CannedReply::Raw(200, html, "text/html; charset=utf-8"));
        return server.GetAddress() + "/" + path;
    }

    wxString Value(const wxString& script)
    {
        wxString value;
        // The result of the run is not looked at: a script that leaves `value` untouched gives an
        // empty string, which the waiting loops read as "not yet".
        page->RunScript(script, &value);
        return value;
    }

    // Waits until the view shows a page whose body carries `marker` as its id.
    void WaitForBody(const wxString& marker)
    {
        // document.body is null while the head is still being parsed, hence the test for it. The
        // marker has to differ from the id of the page shown before, or the wait ends on the old
        // page.
        ASSERT_TRUE(PumpUntil([&] { return Value("document.body ? document.body.id : ''") == marker; })) << marker;
    }

    // Titles pile up over the whole test, so one that came before this call counts too; each wait
    // needs a title not used earlier in the test.
    void WaitForTitle(const wxString& title)
    {
        ASSERT_TRUE(PumpUntil([&] { return std::find(titles.begin(), titles.end(), title) != titles.end(); }))
            << title;
    }

    BrowserLauncherFunction previousLauncher = nullptr;
    wxFrame* frame = nullptr;
    wxWebView* view = nullptr;
    std::unique_ptr<WebPage> page;
    // Holds what the helper passed on as commands, while `titles` holds every title change the
    // view reported.
    std::vector<wxString> commands;
    std::vector<wxString> titles;
};
} // namespace

TEST_F(WebPageTest, NewWindowRequestsReachTheBrowserOnlyForWebAddresses)
{
    HttpTestServer server("im");
    const wxString local = LocalFile("links.html", PageWith("", NewWindowLinks));
    const std::string remote = ServerPage(server, "links.html", PageWith("", NewWindowLinks));
    for (int source = 0; source < 2; ++source)
    {
        // Each round starts empty, or the address launched in the first would end the second
        // round's wait at once.
        LaunchedAddresses().clear();
        if (source == 0)
            page->LoadLocalFile(local);
        else
            page->LoadServerPage(remote);
        ASSERT_TRUE(PumpUntil([&] { return Value("document.getElementById('web') ? 'ready' : ''") == "ready"; }));
        // The refused ones first: the web address after them marks that all were handled.
        Value("document.getElementById('file').click(); document.getElementById('scheme').click(); "
              "document.getElementById('web').click(); 'clicked'");
        ASSERT_TRUE(PumpUntil([] { return !LaunchedAddresses().empty(); })) << source;
        // The whole list is compared, so a launch of the file or the custom scheme address fails
        // the test as well.
        EXPECT_EQ(LaunchedAddresses(), (std::vector<wxString>{"https://example.com/"})) << source;
    }
}

TEST_F(WebPageTest, APageCallingWindowOpenOnAClickAsksForANewWindowAndTheProgramRuns)
{
    page->LoadLocalFile(LocalFile("open.html", PageWith("", NewWindowLinks)));
    ASSERT_TRUE(PumpUntil([&] { return Value("document.getElementById('open') ? 'ready' : ''") == "ready"; }));
    // The trailing string gives the script a plain value to return, whatever the click itself
    // yields.
    Value("document.getElementById('open').click(); 'clicked'");
    ASSERT_TRUE(PumpUntil([] { return !LaunchedAddresses().empty(); }));
    EXPECT_EQ(LaunchedAddresses(), (std::vector<wxString>{"https://example.com/opened"}));
    // An answer from the page after the call shows that its engine is still alive.
    EXPECT_EQ(Value("'still running'"), "still running");
}

// The engine ends the process on a window.open it lets through; in a page's head the call
// comes before any load event, so only the early script can have replaced it. The engine then
// treats the link as a popup nobody asked for and opens nothing.
TEST_F(WebPageTest, APageCallingWindowOpenInlineInItsHeadMeetsTheReplacementAndTheProgramRuns)
{
    // The text of a built-in function shows only "[native code]", so finding '_blank' in it means
    // the replacement was in place before this script ran. The flag is stored on the window to be
    // read after loading.
    const std::string head = "<script>window.replacedEarly = String(window.open).indexOf('_blank') >= 0;"
                             "window.open('https://example.com/head');</script>";
    page->LoadLocalFile(LocalFile("head.html", PageWith(head, std::string("<body id='head'>") + NewWindowLinks)));
    WaitForBody("head");
    EXPECT_EQ(Value("String(window.replacedEarly)"), "true");
    Value("document.getElementById('open').click(); 'clicked'");
    ASSERT_TRUE(PumpUntil([] { return !LaunchedAddresses().empty(); }));
    // Only the button's address is there; the call made in the head launched nothing.
    EXPECT_EQ(LaunchedAddresses(), (std::vector<wxString>{"https://example.com/opened"}));
}

// A frame's window has an open of its own; a page could reach the engine's through it.
TEST_F(WebPageTest, AFramesWindowOpenIsReplacedToo)
{
    // An iframe without a source holds a blank page of the same origin, so the outer page's script
    // may reach its window.
    page->LoadLocalFile(LocalFile("frame.html", PageWith("", "<body id='frame'><iframe id='inner'></iframe>")));
    WaitForBody("frame");
    Value("document.getElementById('inner').contentWindow.open('https://example.com/framed'); 'opened'");
    ASSERT_TRUE(PumpUntil([] { return !LaunchedAddresses().empty(); }));
    EXPECT_EQ(LaunchedAddresses(), (std::vector<wxString>{"https://example.com/framed"}));
}

TEST_F(WebPageTest, CommandsCountOnlyFromThePagesTheProgramLoaded)
{
    HttpTestServer server("im");
    // A second server has an address of its own, so the same path "tip.html" on it is still a
    // foreign page.
    HttpTestServer foreign("elsewhere");
    // Stands after the body tag, so the id is there when the title is built: the body 'tip' gives
    // "ImProtocol:tip".
    const std::string signal = "<script>document.title = 'ImProtocol:' + document.body.id;</script>";
    const std::string tip = ServerPage(server, "tip.html", PageWith("", "<body id='tip'>" + signal));
    const std::string other = ServerPage(server, "other.html", PageWith("", "<body id='other'>" + signal));
    const std::string away = ServerPage(foreign, "tip.html", PageWith("", "<body id='away'>" + signal));
    const wxString local = LocalFile("local.html", PageWith("", "<body id='local'>" + signal));

    page->LoadLocalFile(local);
    WaitForTitle("ImProtocol:local");
    // Loaded with a query, the page still has to count as one the program loaded.
    page->LoadServerPage(tip + "?noticeId=7");
    WaitForTitle("ImProtocol:tip");
    // Pages reached from ours, elsewhere on the same server or on another one.
    for (const std::string& address : {other, away})
    {
        // The page moves on by itself here, without LoadServerPage, and that is the only
        // difference from the pages whose commands count.
        Value("location.href = '" + wxString::FromUTF8(address.c_str()) + "'; 'going'");
        WaitForTitle("ImProtocol:" + wxString(address == other ? "other" : "away"));
    }
    // The titles of the other two pages were waited for above, so their absence here is a refusal
    // and not a delay.
    EXPECT_EQ(commands, (std::vector<wxString>{"ImProtocol:local", "ImProtocol:tip"}));
    // The view now shows the foreign page, so the call is refused and the token is not handed to
    // it.
    EXPECT_FALSE(page->CallScript("Tip.init", {"token"}));
}

TEST_F(WebPageTest, ScriptArgumentsArriveWholeAndOnlyOnOurPages)
{
    // Gathers what could break out of a script literal: both quotes, a backslash, a line break, a
    // closing script tag and U+2028, which older JavaScript took for a line end inside a string.
    const wxString nasty = wxString::FromUTF8("it's \"quoted\" \\ back\nline </script> ") + wxUniChar(0x2028) + "end";
    page->LoadLocalFile(LocalFile("init.html", PageWith("<script>function take(a, b) { window.got = a + '|' + b; }</script>",
                                                        "<body id='init'>")));
    WaitForBody("init");
    ASSERT_TRUE(page->CallScript("take", {nasty, wxString::FromUTF8("买家")}));
    // String() turns a value not yet set into the text "undefined", so the wait ends once `take`
    // has run.
    ASSERT_TRUE(PumpUntil([&] { return Value("String(window.got)") != "undefined"; }));
    EXPECT_EQ(Value("String(window.got)"), nasty + wxString::FromUTF8("|买家"));

    page->ShowInline(PageWith("<script>function take(a) { window.got = a; }</script>", "<body id='inline'>"));
    WaitForBody("inline");
    // The inline page defines `take` as well, so the call fails because of where the page came
    // from and not for want of the function.
    EXPECT_FALSE(page->CallScript("take", {"token"}));
}
