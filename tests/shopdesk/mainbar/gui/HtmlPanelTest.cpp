/*
 * Runs an HtmlPanel in a real frame and judges it by what scripts read back from the loaded page.
 * SetUp swaps in a browser launcher that only notes addresses, then writes the links page to the
 * temporary folder and waits until the view shows it, so a case starts on a loaded page. Loading,
 * scrolling and new windows finish later than the call that starts them, so the cases pump events
 * until the result appears. TearDown puts the previous launcher back for whatever runs next in the
 * process.
 */
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../delegates/gui/AnswerRecorder.h"
#include "BrowserLauncher.h"
#include "TestFolders.h"
#include "dialogs/WebPage.h"
#include "widgets/HtmlPanel.h"

namespace
{
// The list lives outside the fixture because RecordLaunch is a free function with no fixture to
// reach. It outlasts each case, so SetUp has to empty it.
std::vector<wxString>& Launched()
{
    static std::vector<wxString> addresses;
    return addresses;
}

void RecordLaunch(const wxString& address)
{
    Launched().push_back(address);
}

// A tall page with links that ask for new windows.
const char* const LinksPage =
    "<!doctype html><html><head><meta charset='utf-8'></head><body id='links'>"
    "<a id='file' target='_blank' href='file:///etc/passwd'>file</a>"
    "<a id='scheme' target='_blank' href='korveximseller:x'>scheme</a>"
    "<a id='web' target='_blank' href='https://example.com/'>web</a>"
    "<div style='height:5000px'>说明</div></body></html>";

class HtmlPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Launched().clear();
        previous = ReplaceBrowserLauncher(&RecordLaunch);
        Show();
    }

    // A frame with the panel, showing the links page.
    void Show()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "readme", wxPoint(0, 0), wxSize(400, 300));
        panel = new HtmlPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // The blank in the file name is needed: the first case checks the address made from this
        // path.
        const std::string path = TestFolders::Temp() + "/links page.html";
        TestFolders::WriteFile(path, LinksPage);
        panel->LoadPage(wxString::FromUTF8(path.c_str()));
        ASSERT_TRUE(panel->GetView()->IsShown());
        // The body may not exist yet while the page loads, so the script gives an empty text until
        // then, and only this page has the id "links".
        ASSERT_TRUE(PumpUntil([this] { return Value("document.body ? document.body.id : ''") == "links"; },
                              std::chrono::seconds(20)));
    }

    void TearDown() override
    {
        // A weak reference reads as null once its frame is deleted, so a case may destroy the
        // frame itself.
        if (frame)
            frame->Destroy();
        ReplaceBrowserLauncher(previous);
    }

    // The value is that of the script's last expression, which is why scripts that only act end in
    // a literal such as 'clicked'.
    wxString Value(const wxString& script)
    {
        wxString value;
        panel->GetPage()->RunScript(script, &value);
        return value;
    }

    BrowserLauncherFunction previous = nullptr;
    wxWeakRef<wxFrame> frame;
    HtmlPanel* panel = nullptr;
};
} // namespace

TEST_F(HtmlPanelTest, APathWithABlankLoadsAsAProperFileAddress)
{
    EXPECT_TRUE(panel->GetView()->GetCurrentURL().StartsWith("file:///")) << panel->GetView()->GetCurrentURL();
    EXPECT_FALSE(panel->GetView()->GetCurrentURL().StartsWith("file:////"));
    EXPECT_TRUE(panel->GetPage()->ShowsTrustedPage());
}

TEST_F(HtmlPanelTest, OnlyAWebAddressOfANewWindowReachesTheBrowserAndThePanelKeepsItsPage)
{
    const wxString shown = panel->GetView()->GetCurrentURL();
    // The refused ones first: the web address after them marks that all were handled.
    Value("document.getElementById('file').click(); document.getElementById('scheme').click(); "
          "document.getElementById('web').click(); 'clicked'");
    ASSERT_TRUE(PumpUntil([] { return !Launched().empty(); }, std::chrono::seconds(20)));
    // Comparing the whole list also shows that the file and korveximseller links launched nothing.
    EXPECT_EQ(Launched(), (std::vector<wxString>{"https://example.com/"}));
    EXPECT_EQ(panel->GetView()->GetCurrentURL(), shown);
    EXPECT_EQ(Value("document.body.id"), "links");
}

TEST_F(HtmlPanelTest, ResetViewReturnsToTheTopOfThePage)
{
    Value("window.scrollTo(0, 1200); 'scrolled'");
    // Without this wait the check for 0 below could pass on a page that had not scrolled yet.
    ASSERT_TRUE(PumpUntil([this] { return Value("String(window.scrollY)") != "0"; }, std::chrono::seconds(20)));
    panel->ResetView();
    EXPECT_TRUE(PumpUntil([this] { return Value("String(window.scrollY)") == "0"; }, std::chrono::seconds(20)));
}

// The settings window resets its usage page as it shows it, and may close at once: the reset's
// result must not arrive at a view that is gone. Showing another page gives it time to.
TEST_F(HtmlPanelTest, APanelClosedRightAfterItsResetLeavesNothingOnItsWay)
{
    panel->ResetView();
    frame->Destroy();
    // Destroy only schedules the deletion of a top-level window; the weak reference turns null
    // when it has happened. Only then is the new frame built, which TearDown will destroy.
    ASSERT_TRUE(PumpUntil([this] { return !frame; }));
    Show();
    EXPECT_EQ(Value("document.body.id"), "links");
}
