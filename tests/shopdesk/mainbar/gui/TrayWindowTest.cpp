#include "MainBarTestSupport.h"

#include "ThemeProvider.h"
#include "TrayWindow.h"

#include <wx/frame.h>
#include <wx/uiaction.h>

namespace
{
// The signed-in or signed-out menu as the tray icon builds it, on a frame of its own.
class TrayMenuTest : public MainBarTest
{
protected:
    TrayWindow* Menu(bool signedOut)
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(300, 300), wxSize(300, 200));
        owner->Show();
        ThemeProvider* theme = ThemeProvider::Instance();
        auto* menu = new TrayWindow(owner, wxID_ANY);
        menu->signedOut = signedOut;
        menu->addBitmap(TrayWindow::BackgroundLayer, theme->GetBitmap(signedOut ? 286 : 285), wxPoint(0, 0), true);
        menu->addBitmap(TrayWindow::HighlightLayer, theme->GetBitmap(287), wxPoint(4, 2), false);
        menu->FitToBackground();
        menu->SetSelectHandler([this](int id) { chosen.push_back(id); });
        return menu;
    }

    void TearDown() override
    {
        if (owner)
            owner->Destroy();
        MainBarTest::TearDown();
    }

    wxFrame* owner = nullptr;
    std::vector<int> chosen;
};

TEST_F(TrayMenuTest, SignedInRowsAreBandsOfThirtyThreePixelsAndTheUpperOneWinsTheirSharedRow)
{
    TrayWindow* menu = Menu(false);
    struct Case
    {
        int y;
        int id;
        int highlightTop;
    };
    const Case cases[] = {{0, 11001, 4},   {31, 11001, 4},   {32, 11001, 4},   {33, 11002, 36},
                          {64, 11002, 36}, {65, 11003, 68},  {128, 11004, 100}, {129, 11005, 132},
                          {160, 11005, 132}, {161, 11006, 164}, {199, 11006, 164}};
    for (const Case& c : cases)
    {
        menu->PointerMoved({20, c.y});
        EXPECT_EQ(c.id, menu->GetChosenId()) << "y " << c.y;
        const DetailImage* highlight = menu->getBitmap(TrayWindow::HighlightLayer, 0);
        EXPECT_TRUE(highlight->shown);
        EXPECT_EQ(wxPoint(4, c.highlightTop), highlight->position) << "y " << c.y;
    }
    menu->PointerMoved({20, 500});
    EXPECT_FALSE(menu->getBitmap(TrayWindow::HighlightLayer, 0)->shown) << "outside the picture";
    EXPECT_EQ(11006, menu->GetChosenId()) << "the choice stays";
}

TEST_F(TrayMenuTest, AClickChoosesTheRowAfterTheMenuWentAway)
{
    TrayWindow* menu = Menu(false);
    menu->Popup({100, 100});
    bool shownWhenChosen = true;
    menu->SetSelectHandler([&](int id) {
        shownWhenChosen = menu->IsShown();
        chosen.push_back(id);
    });
    menu->PointerMoved({20, 40});
    menu->LeftPressed({20, 40});
    menu->LeftReleased({20, 40});
    EXPECT_EQ(std::vector<int>{11002}, chosen);
    EXPECT_FALSE(shownWhenChosen);

    menu->Popup({100, 100});
    menu->LeftReleased({20, 40});
    EXPECT_EQ(std::vector<int>{11002}, chosen) << "a release without its press chooses nothing";
    EXPECT_TRUE(menu->IsShown());
}

TEST_F(TrayMenuTest, TheSignedOutMenuClickedBelowItsRowReportsNothingChosen)
{
    TrayWindow* menu = Menu(true);
    menu->Popup({100, 100});
    menu->PointerMoved({20, 34});
    menu->LeftPressed({20, 34});
    menu->LeftReleased({20, 34});
    EXPECT_EQ(std::vector<int>{0}, chosen);

    menu->Popup({100, 100});
    menu->PointerMoved({20, 10});
    EXPECT_EQ(wxPoint(4, 4), menu->getBitmap(TrayWindow::HighlightLayer, 0)->position);
    menu->PointerMoved({20, 34});
    EXPECT_EQ(11006, menu->GetChosenId());
    EXPECT_EQ(wxPoint(4, 4), menu->getBitmap(TrayWindow::HighlightLayer, 0)->position);
}

// Real presses on the test display: the popup holds no grab, so a press elsewhere in the
// program closes it and still reaches the window it was aimed at.
TEST_F(TrayMenuTest, APressOnAnotherWindowClosesTheMenuAndReachesThatWindow)
{
    TrayWindow* menu = Menu(false);
    int ownerPresses = 0;
    owner->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++ownerPresses;
        event.Skip();
    });
    ASSERT_TRUE(LoopUntil([this] { return owner->IsShownOnScreen(); }));
    menu->Popup({700, 100});
    ASSERT_TRUE(LoopUntil([menu] { return menu->IsShownOnScreen(); }));

    wxUIActionSimulator input;
    input.MouseMove(menu->GetScreenPosition() + wxPoint(20, 40));
    ASSERT_TRUE(LoopUntil([menu] { return menu->GetChosenId() == 11002; })) << "the pointer reaches the menu";

    input.MouseMove(owner->GetScreenPosition() + wxPoint(150, 100));
    ASSERT_TRUE(LoopUntil([this] { return owner->GetScreenRect().Contains(wxGetMousePosition()); }));
    input.MouseClick();
    EXPECT_TRUE(LoopUntil([&] { return !menu->IsShown() && ownerPresses == 1; }));
    EXPECT_TRUE(chosen.empty());
}
} // namespace
