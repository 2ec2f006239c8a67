/*
 * Checks how pointer positions map to menu ids and highlight positions, and when a click reports a
 * choice to the handler.
 */
#include "TrayMenuFixture.h"

namespace
{
TEST_F(TrayMenuTest, SignedInRowsAreBandsOfThirtyThreePixelsAndTheUpperOneWinsTheirSharedRow)
{
    TrayWindow* menu = Menu(false);
    struct Case
    {
        int y;
        int id;
        int highlightTop;
    };
    // Row n, counted from 0, covers y from 32n to 32n + 32, and the shared edge belongs to the
    // upper row: 64 still gives 11002, 65 gives 11003. The highlight sits at 32n + 4, so row 2 has
    // it at 68.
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
    // Starts as true, so only a handler that ran with the menu hidden can make it false.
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
    // The earlier press was used up by its own release and does not carry over to this popup.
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
    // No row had been hovered yet, so the click below the row still reaches the handler, with id
    // 0.
    EXPECT_EQ(std::vector<int>{0}, chosen);

    menu->Popup({100, 100});
    menu->PointerMoved({20, 10});
    EXPECT_EQ(wxPoint(4, 4), menu->getBitmap(TrayWindow::HighlightLayer, 0)->position);
    menu->PointerMoved({20, 34});
    // After y 10 chose the row, moving below it keeps both the id and the highlight's place.
    EXPECT_EQ(11006, menu->GetChosenId());
    EXPECT_EQ(wxPoint(4, 4), menu->getBitmap(TrayWindow::HighlightLayer, 0)->position);
}

} // namespace
