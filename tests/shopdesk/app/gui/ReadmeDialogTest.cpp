/*
 * Checks when the readme window appears, how it can be closed, and that the version is stored once
 * it has been shown. ShowOncePerVersion blocks in a modal loop, so each test first sets up a
 * watcher timer, which finds the open window from inside that loop and acts on it. The stored
 * version in the global database decides whether the window is due, and it is what most tests
 * inspect afterwards. The last two tests use the window and its panel directly, without the
 * start-up step.
 */
#include <gtk/gtk.h>

#include <functional>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "../../delegates/gui/AnswerRecorder.h"
#include "AppFolders.h"
#include "BorderlessDialog.h"
#include "Clicks.h"
#include "KeyPresses.h"
#include "DatabaseManager.h"
#include "RoundedCornerButton.h"
#include "TestFolders.h"
#include "dialogs/WebPage.h"
#include "protocol/ShopdeskVersion.h"
#include "widgets/HtmlPanel.h"
#include "widgets/ReadmeDialog.h"
#include "widgets/ReadmePanel.h"

namespace
{
// Looks for the readme window while the start-up step runs it modally, then acts on it.
class ReadmeWatcher : public wxTimer
{
public:
    using Action = std::function<void(ReadmeDialog&)>;

    // Polling starts at construction, so the watcher has to exist before the blocking call that
    // opens the window.
    explicit ReadmeWatcher(Action action) : action_(std::move(action)) { Start(10); }

    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* readme = dynamic_cast<ReadmeDialog*>(window);
            if (readme && readme->IsModal() && !readme->IsBeingDeleted())
            {
                // Counted and stopped before the action runs: the action may handle further
                // events, and another tick would then act on the same window twice. The return
                // afterwards matters too, since the action may change the list being walked.
                ++seen;
                Stop();
                action_(*readme);
                return;
            }
        }
    }

    // Stays 0 when no readme appeared, which is how the tests prove that nothing was shown.
    int seen = 0;

private:
    Action action_;
};

// Searches exactly one level below the window's direct children and returns the first match, or
// null when there is none.
RoundedCornerButton* KnownButton(ReadmeDialog& readme)
{
    for (wxWindow* child : readme.GetChildren())
        for (wxWindow* inner : child->GetChildren())
            if (auto* button = dynamic_cast<RoundedCornerButton*>(inner))
                return button;
    return nullptr;
}

class ReadmeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
        AppFolders::Ensure(AppFolders::MiscFolder());
        DatabaseManager::Instance()->OpenGlobalDatabase();
        page = wxString::FromUTF8((TestFolders::Temp() + "/readme-page.html").c_str());
        TestFolders::WriteFile(page.utf8_string(), "<!doctype html><html><body id='readme'><p>新功能</p></body></html>");
    }

    void TearDown() override { DatabaseManager::Finalize(); }

    static wxString Stored() { return DatabaseManager::Instance()->getVersion(); }

    wxString page;
    const wxString version = ShopdeskVersion::Version();
};
} // namespace

TEST_F(ReadmeDialogTest, ShownOnceOnAFreshDatabaseAndTheVersionIsKeptWhenTheCaptionClosesIt)
{
    ASSERT_TRUE(Stored().empty());
    ReadmeWatcher closeByCaption([](ReadmeDialog& readme) { PressButton(readme.GetCloseButton()); });
    EXPECT_TRUE(ReadmeDialog::ShowOncePerVersion(version, page));
    EXPECT_EQ(closeByCaption.seen, 1);
    EXPECT_EQ(Stored(), version);

    // No window is expected here. Should one appear, ending it keeps the test from hanging in the
    // modal loop, and seen reports it.
    ReadmeWatcher notExpected([](ReadmeDialog& readme) { readme.EndModal(0); });
    EXPECT_FALSE(ReadmeDialog::ShowOncePerVersion(version, page));
    // The same version in capitals counts as already shown.
    EXPECT_FALSE(ReadmeDialog::ShowOncePerVersion(version.Upper(), page));
    EXPECT_EQ(notExpected.seen, 0);
}

// Enter presses "我知道了" wherever the keyboard is in the window (the page holds it after a
// click); Escape closes it as the caption's button does. Either way the version is kept.
TEST_F(ReadmeDialogTest, EnterOrEscapeDismissesTheReadme)
{
    for (int key : {WXK_RETURN, WXK_ESCAPE})
    {
        // An empty stored version makes the readme due again; otherwise the second key would meet
        // no window.
        DatabaseManager::Instance()->updateVersion("");
        bool ended = false;
        ReadmeWatcher pressKey([&](ReadmeDialog& readme) {
            PressKey(&readme, key);
            // Noted before the fallback below, which would end the window itself and hide that the
            // key did nothing.
            ended = !readme.IsModal();
            if (!ended)
                readme.EndModal(0);
        });
        EXPECT_TRUE(ReadmeDialog::ShowOncePerVersion(version, page));
        EXPECT_TRUE(ended) << (key == WXK_RETURN ? "Enter" : "Escape");
        EXPECT_EQ(Stored(), version);
    }
}

TEST_F(ReadmeDialogTest, AStoredNewerVersionStaysAndShowsNothing)
{
    // A version above the program's own, as after a downgrade: it must be neither overwritten nor
    // taken for unseen.
    DatabaseManager::Instance()->updateVersion("2.3.0");
    ReadmeWatcher notExpected([](ReadmeDialog& readme) { readme.EndModal(0); });
    EXPECT_FALSE(ReadmeDialog::ShowOncePerVersion(version, page));
    EXPECT_EQ(notExpected.seen, 0);
    EXPECT_EQ(Stored(), "2.3.0");
}

TEST_F(ReadmeDialogTest, AMissingPageStillShowsTheWindowAndTheVersionIsStored)
{
    ReadmeWatcher closeByButton([](ReadmeDialog& readme) { PressButton(KnownButton(readme)); });
    // The path leads nowhere, yet the window must still open and its button must still close it.
    EXPECT_TRUE(ReadmeDialog::ShowOncePerVersion(version, "/nonexistent/resources/readme/readme-page.html"));
    EXPECT_EQ(closeByButton.seen, 1);
    EXPECT_EQ(Stored(), version);
}

TEST_F(ReadmeDialogTest, TheWindowIsFixedInSizeTitledAndHasNoTaskBarButtonOfItsOwn)
{
    // Shown without a modal loop, so the test can inspect it at leisure. It lives on the heap
    // because wx windows of this kind are released through Destroy.
    auto* readme = new ReadmeDialog();
    readme->GetReadmePanel()->ShowPage(page);
    readme->Show();
    EXPECT_EQ(readme->GetSize(), wxSize(588, 618));
    EXPECT_EQ(readme->GetMaxSize(), wxSize(588, 618));
    EXPECT_EQ(readme->GetTitle(), wxString::FromUTF8("新功能上线"));
    ASSERT_NE(KnownButton(*readme), nullptr);
    EXPECT_EQ(KnownButton(*readme)->GetLabel(), wxString::FromUTF8("我知道了"));
    EXPECT_NE(readme->GetCloseButton(), nullptr);
    EXPECT_EQ(readme->GetMinimizeButton(), nullptr);
    // Asked of GTK itself through the native window, which shows that the hint really reached the
    // toolkit.
    EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(readme->GetHandle())));

    WebPage* shown = readme->GetReadmePanel()->GetHtmlPanel()->GetPage();
    // The page loads in the background, so the script is repeated until it sees the body's id. The
    // condition inside the script covers the time before there is a body.
    EXPECT_TRUE(PumpUntil([&] {
        wxString id;
        shown->RunScript("document.body ? document.body.id : ''", &id);
        return id == "readme";
    }, std::chrono::seconds(20)));
    readme->Destroy();
}

// The settings window hands the wheel it caught over the usage page to the page's holder.
TEST(ReadmePanel, AForwardedMouseEventReachesTheHoldingWindowOnce)
{
    // The frame owns the holder and, through it, the panel, so both go when the frame leaves the
    // scope.
    wxFrame frame(nullptr, wxID_ANY, "usage");
    auto* holder = new wxPanel(&frame);
    auto* readme = new ReadmePanel(holder);
    int wheels = 0;
    // Skip leaves the event unhandled, so it may travel on. The count of exactly 1 then shows that
    // forwarding and wx's own propagation do not both deliver it here.
    holder->Bind(wxEVT_MOUSEWHEEL, [&wheels](wxMouseEvent& event) {
        ++wheels;
        event.Skip();
    });
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(readme);
    readme->ForwardMouseEvent(wheel);
    EXPECT_EQ(wheels, 1);
}
