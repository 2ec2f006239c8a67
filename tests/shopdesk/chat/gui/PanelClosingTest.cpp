// A conversation closed while one of its panel's modal dialogs runs: the panel stays until
// the handler that showed the dialog has returned, then goes without doing anything more.
#include <wx/filedlg.h>
#include <wx/tglbtn.h>
#include <wx/weakref.h>

#include "BitmapToggleButton.h"
#include "Clicks.h"
#include "ConversationPanelFixture.h"
#include "MessageEditCtrl.h"

using PanelClosingTest = ConversationPanelTest;

TEST_F(PanelClosingTest, ClosingDuringTheMessageBoxWaitsForTheBoxToReturn)
{
    wxWeakRef<ChatPanel> alive(panel);
    ChooseFile(MakeFile("big.png", 2097153));
    bool keptDuringTheBox = false;
    WhenModal([&](const std::vector<std::string>&) {
        EXPECT_TRUE(chat->RemoveConversation(Buyer));
        keptDuringTheBox = alive.get() != nullptr;
    });
    PressButton(Control("发送图片"));
    EXPECT_TRUE(keptDuringTheBox);
    EXPECT_TRUE(PumpUntil([&] { return alive.get() == nullptr; }));
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 0u);
}

// The panel that stays until its box returns has been let go: it no longer reaches the window
// or its requests, which the window may drop before the box returns, and its toggles no longer
// change the window's columns.
TEST_F(PanelClosingTest, APanelLetGoDuringTheBoxKeepsNothingOfTheWindow)
{
    wxWeakRef<ChatPanel> alive(panel);
    auto* phrases = dynamic_cast<BitmapToggleButton*>(Control("快捷短语"));
    ASSERT_NE(phrases, nullptr);
    ChooseFile(MakeFile("big.png", 2097153));
    WhenModal([&](const std::vector<std::string>&) {
        EXPECT_TRUE(chat->RemoveConversation(Buyer));
        ASSERT_TRUE(alive);
        EXPECT_EQ(alive->GetTranscationDelegate(), nullptr);
        ASSERT_TRUE(chat->GetNoUserPanel()->IsShown());
        phrases->SetValue(true);
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, phrases->GetId());
        click.SetEventObject(phrases);
        click.SetInt(1);
        phrases->ProcessWindowEvent(click);
        EXPECT_TRUE(chat->GetNoUserPanel()->IsShown());
    });
    PressButton(Control("发送图片"));
    EXPECT_TRUE(PumpUntil([&] { return alive.get() == nullptr; }));
}

TEST_F(PanelClosingTest, ClosingDuringTheFileDialogEndsItAndTheHandlerSeesThePanelGone)
{
    wxWeakRef<ChatPanel> alive(panel);
    int answer = 0;
    panel->SetFileChooser([&answer](wxFileDialog& dialog, wxString& path) {
        answer = dialog.ShowModal();
        path = dialog.GetPath();
        return answer;
    });
    wxTimer watch;
    bool closed = false;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!closed && panel->GetDialogs().FileDialogRuns())
        {
            closed = true;
            EXPECT_TRUE(chat->RemoveConversation(Buyer));
        }
    });
    watch.Start(20);
    PressButton(Control("发送文件"));
    watch.Stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(answer, ChatPanel::FileDialogAborted);
    EXPECT_TRUE(PumpUntil([&] { return alive.get() == nullptr; }));
    EXPECT_TRUE(platform.GetFileServer().GetUploads().empty());
}
