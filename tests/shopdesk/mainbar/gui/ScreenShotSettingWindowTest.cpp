#include "MainBarTestSupport.h"

#include "BitmapToggleButton.h"
#include "ScreenShotSettingWindow.h"
#include "ThemeProvider.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <vector>

namespace
{
// The popup as the chat window makes it: on a frame of its own, under a toggle button.
class ScreenShotOptionsTest : public MainBarTest
{
protected:
    void SetUp() override
    {
        MainBarTest::SetUp();
        owner = new wxFrame(nullptr, wxID_ANY, "chat", wxPoint(300, 300), wxSize(300, 200));
        body = new wxPanel(owner);
        anchor = new BitmapToggleButton(body, wxID_ANY, ThemeProvider::Instance()->GetBitmap(241), wxPoint(10, 10));
        owner->Show();
        popup = new ScreenShotSettingWindow(owner, wxID_ANY);
        popup->SetHandler1([this] { calls.push_back("capture"); });
        popup->SetHandler2([this](bool on) { calls.push_back(on ? "chat on" : "chat off"); });
        popup->SetHandler3([this](bool on) { calls.push_back(on ? "main on" : "main off"); });
        popup->SetHandler4([this](bool) { calls.push_back("hot key"); });
    }

    void TearDown() override
    {
        owner->Destroy();
        MainBarTest::TearDown();
    }

    void Open()
    {
        anchor->SetValue(true);
        popup->anchor = anchor;
        popup->Popup(owner->GetScreenPosition() + wxPoint(10, 50));
    }

    wxFrame* owner = nullptr;
    wxPanel* body = nullptr;
    BitmapToggleButton* anchor = nullptr;
    ScreenShotSettingWindow* popup = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ScreenShotOptionsTest, TheMarksComeFromBuildItemsNotFromEarlierChecks)
{
    popup->SetChecks(true, true, 0);
    popup->BuildItems(true, false, 1);
    EXPECT_TRUE(popup->IsChecked(1));
    EXPECT_FALSE(popup->IsChecked(2));
    EXPECT_EQ(wxSize(180, 96), popup->GetSize());
    popup->SetChecks(false, true, 0);
    EXPECT_FALSE(popup->IsChecked(1));
    EXPECT_TRUE(popup->IsChecked(2));
}

TEST_F(ScreenShotOptionsTest, TheTopRowCapturesAndClosesTheOptionRowsToggleAndStay)
{
    popup->BuildItems(true, false, 0);
    Open();
    popup->LeftReleased({90, 5});
    EXPECT_EQ(std::vector<std::string>{"capture"}, calls) << "before any pointer move";
    EXPECT_FALSE(popup->IsShown());

    calls.clear();
    Open();
    struct Case
    {
        int y;
        const char* call;
    };
    for (const Case& c : {Case{40, "chat off"}, Case{70, "main on"}, Case{40, "chat on"}})
    {
        popup->PointerMoved({90, c.y});
        popup->LeftReleased({90, c.y});
        EXPECT_EQ(c.call, calls.back()) << "y " << c.y;
        EXPECT_TRUE(popup->IsShown());
    }
    EXPECT_TRUE(popup->IsChecked(1));
    EXPECT_TRUE(popup->IsChecked(2));
}

TEST_F(ScreenShotOptionsTest, AReleaseOutsideTheRowsBeforeAnyMoveTogglesNothing)
{
    popup->BuildItems(false, false, 0);
    Open();
    popup->LeftReleased({90, 500});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(0, popup->GetHoveredRow());
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(ScreenShotOptionsTest, APressOnAnotherWindowClosesThePopupAndUnpressesItsButton)
{
    popup->BuildItems(false, false, 0);
    ASSERT_TRUE(LoopUntil([this] { return owner->IsShownOnScreen(); }));
    Open();
    ASSERT_TRUE(LoopUntil([this] { return popup->IsShownOnScreen(); }));
    int ownerPresses = 0;
    body->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++ownerPresses;
        event.Skip();
    });

    wxUIActionSimulator input;
    input.MouseMove(anchor->GetScreenPosition() + wxPoint(5, 5));
    ASSERT_TRUE(LoopUntil([this] { return anchor->GetScreenRect().Contains(wxGetMousePosition()); }));
    int anchorPresses = 0;
    anchor->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++anchorPresses;
        event.Skip();
    });
    input.MouseDown();
    ASSERT_TRUE(LoopUntil([&] { return anchorPresses == 1; }));
    input.MouseUp();
    EXPECT_TRUE(popup->IsShown()) << "a press on its own button leaves the popup to that button";

    input.MouseMove(popup->GetScreenPosition() + wxPoint(90, 40));
    ASSERT_TRUE(LoopUntil([this] { return popup->GetHoveredRow() == 1; }));
    input.MouseMove(owner->GetScreenPosition() + wxPoint(250, 170));
    ASSERT_TRUE(LoopUntil([this] { return owner->GetScreenRect().Contains(wxGetMousePosition()); }));
    input.MouseClick();
    EXPECT_TRUE(LoopUntil([&] { return !popup->IsShown() && ownerPresses == 1; }));
    EXPECT_FALSE(anchor->GetValue());
    EXPECT_EQ(wxString::FromUTF8("截屏"), anchor->GetToolTipText());
    EXPECT_TRUE(calls.empty());
}
} // namespace
