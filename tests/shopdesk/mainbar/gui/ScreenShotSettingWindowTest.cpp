/*
 * Drives the popup's rows through direct pointer calls and compares the check marks with the
 * recorded handler calls. Row 0 captures and closes the popup, while rows 1 and 2 toggle and leave
 * it open.
 */
#include "ScreenShotOptionsFixture.h"

namespace
{
TEST_F(ScreenShotOptionsTest, TheMarksComeFromBuildItemsNotFromEarlierChecks)
{
    popup->SetChecks(true, true, 0);
    // Replaces both marks set just before; a later SetChecks changes them again.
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
    // Row 1 starts checked, so its first click reports "chat off" and its second "chat on". Row 2
    // starts clear and reports "main on", which leaves both checked.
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

} // namespace
