/*
 * Steps ShrinkWindowHelper through docking at the top edge on a simulated desk, with no real
 * window, pointer or clock. A test sets the pointer and window in desk, calls the helper's event
 * methods, and fires timers through fake; the helper moves the window in desk, and its reports
 * collect in told. Hiding normally takes two stages, first the delay timer and then the animation
 * timer, so a test has to fire the delay before Slide can move anything. Restore and a lost focus
 * skip the delay.
 */
#include <gtest/gtest.h>

#include "FakeDockingSurroundings.h"
#include "mainbar/ShrinkWindowHelper.h"

#include <vector>

namespace
{
using Timer = DockingSurroundings::Timer;

// A 318 x 100 bar on a 1280 x 800 display, its handler's reports recorded.
class Docking : public ::testing::Test
{
protected:
    Docking()
    {
        auto surroundings = std::make_unique<FakeDockingSurroundings>(desk);
        // Kept before the move: the helper owns the object from then on, and the tests still need
        // it to fire timers.
        fake = surroundings.get();
        helper = std::make_unique<ShrinkWindowHelper>(std::move(surroundings));
        helper->SetActivityStateHandler([this](ACTIVITY_STATE state) { told.push_back(state); });
    }

    // One row above the bar's bottom, so the point also lies on the strip of a hidden bar: a
    // bottom of 2 gives row 1.
    void PointerOnBar() { desk.pointer = {desk.window.x + 20, desk.window.GetBottom() - 1}; }
    void PointerAway() { desk.pointer = {900, 600}; }

    // Enters and leaves a bar at y = 0, so that the hide waits in its delay.
    void LeaveDockedBar()
    {
        desk.window.y = 0;
        PointerOnBar();
        helper->OnMouseEnter();
        PointerAway();
        helper->OnMouseLeave();
    }

    // Steps until the slide ends; answers the bottoms (hiding) or tops (showing) it went through.
    std::vector<int> Slide(bool bottoms)
    {
        std::vector<int> seen{bottoms ? desk.window.GetBottom() : desk.window.y};
        // Fire answers false once the slide has stopped its timer. The guard of 50 ends the loop
        // if that never happens; a full slide takes four steps.
        for (int guard = 0; guard < 50 && fake->Fire(Timer::AnimationTimer); ++guard)
            seen.push_back(bottoms ? desk.window.GetBottom() : desk.window.y);
        return seen;
    }

    // Declared before helper and so destroyed after it, since the fake inside helper keeps a
    // reference to this desk.
    FakeDockingSurroundings::Desk desk;
    FakeDockingSurroundings* fake = nullptr;
    std::unique_ptr<ShrinkWindowHelper> helper;
    std::vector<ACTIVITY_STATE> told;
};

TEST_F(Docking, LeavingADockedBarSlidesItUpAfterTheDelayUntilTheStripShows)
{
    LeaveDockedBar();
    EXPECT_EQ(AS_HIDING, helper->GetState());
    EXPECT_FALSE(fake->Fire(Timer::AnimationTimer)) << "the slide waits for its delay";
    ASSERT_TRUE(fake->Fire(Timer::DelayTimer));

    // Each step lifts the bottom by 30. From 9 a whole step would reach -21, so the last one stops
    // at 2, which puts the top at -97.
    EXPECT_EQ((std::vector<int>{99, 69, 39, 9, 2}), Slide(true));
    EXPECT_EQ(AS_HIDDEN, helper->GetState());
    EXPECT_EQ(std::vector<ACTIVITY_STATE>{AS_HIDDEN}, told);
    EXPECT_FALSE(fake->IsTimerRunning(Timer::AnimationTimer));
    EXPECT_GT(desk.keptOnTop, 0);
}

TEST_F(Docking, ThePointerOnTheStripSlidesTheBarDownAfterTheDelay)
{
    LeaveDockedBar();
    fake->Fire(Timer::DelayTimer);
    Slide(true);
    ASSERT_EQ(-97, desk.window.y);

    desk.pointer = {200, 1};
    helper->OnMouseEnter();
    EXPECT_EQ(AS_SHOWING, helper->GetState());
    ASSERT_TRUE(fake->Fire(Timer::DelayTimer));
    EXPECT_EQ((std::vector<int>{-97, -67, -37, -7, 0}), Slide(false));
    EXPECT_EQ(AS_SHOWN, helper->GetState());
    EXPECT_EQ((std::vector<ACTIVITY_STATE>{AS_HIDDEN, AS_SHOWN}), told);
}

TEST_F(Docking, ABarThatCameDownForAPointerThatLeftGoesStraightBackUp)
{
    desk.window.y = -97;
    helper->Restore();
    Slide(false);
    ASSERT_EQ(AS_RESTORED, helper->GetState());
    LeaveDockedBar();
    fake->Fire(Timer::DelayTimer);
    Slide(true);

    desk.pointer = {200, 1};
    helper->OnMouseEnter();
    fake->Fire(Timer::DelayTimer);
    PointerAway();
    // Four single steps take the top from -97 to 0. Slide would not do here, as it would run on
    // through the way back up.
    fake->Fire(Timer::AnimationTimer);
    fake->Fire(Timer::AnimationTimer);
    fake->Fire(Timer::AnimationTimer);
    fake->Fire(Timer::AnimationTimer);
    EXPECT_EQ(0, desk.window.y);
    EXPECT_EQ(AS_HIDING, helper->GetState());
    EXPECT_TRUE(fake->IsTimerRunning(Timer::AnimationTimer)) << "no delay before going back up";
}

TEST_F(Docking, OnlyABarTouchingTheEdgeHides)
{
    struct Case
    {
        int top;
        ACTIVITY_STATE after;
    };
    // One pixel below the edge already leaves the bar free, while a bar partly above it (-40)
    // counts as touching.
    for (const Case& c : {Case{0, AS_HIDING}, Case{1, AS_FREE}, Case{-40, AS_HIDING}, Case{100, AS_FREE}})
    {
        FakeDockingSurroundings::Desk local;
        auto surroundings = std::make_unique<FakeDockingSurroundings>(local);
        ShrinkWindowHelper bar(std::move(surroundings));
        local.window.y = c.top;
        local.pointer = {120, c.top + 50};
        bar.OnMouseEnter();
        local.pointer = {900, 600};
        bar.OnMouseLeave();
        EXPECT_EQ(c.after, bar.GetState()) << "top " << c.top;
        EXPECT_EQ(c.after == AS_HIDING, local.running[Timer::DelayTimer]) << "top " << c.top;
    }
}

TEST_F(Docking, ReEnteringDuringTheDelayCancelsTheHide)
{
    LeaveDockedBar();
    PointerOnBar();
    helper->OnMouseEnter();
    EXPECT_EQ(AS_SHOWN, helper->GetState());
    // Fire answers false for a timer that is not running, so neither the wait nor a slide is left
    // over.
    EXPECT_FALSE(fake->Fire(Timer::DelayTimer));
    EXPECT_FALSE(fake->Fire(Timer::AnimationTimer));
    EXPECT_EQ(0, desk.window.y);
}

TEST_F(Docking, WhileSlidingOnlyThePointerOnTheBarItselfTurnsTheSlideAround)
{
    LeaveDockedBar();
    fake->Fire(Timer::DelayTimer);
    fake->Fire(Timer::AnimationTimer);
    ASSERT_EQ(-30, desk.window.y);

    PointerOnBar();
    desk.pointerOnWindowItself = false;  // over a button of the bar
    helper->OnMouseEnter();
    EXPECT_EQ(AS_HIDING, helper->GetState()) << "the enter leaves a running slide to its next step";
    fake->Fire(Timer::AnimationTimer);
    EXPECT_EQ(-60, desk.window.y);

    // The bar has moved since the pointer was last placed: its bottom is now 39, and the old
    // pointer at row 68 would miss it.
    PointerOnBar();
    desk.pointerOnWindowItself = true;
    fake->Fire(Timer::AnimationTimer);
    EXPECT_EQ(AS_SHOWING, helper->GetState());
    EXPECT_EQ(-60, desk.window.y) << "the turning step does not move";
    Slide(false);
    EXPECT_EQ(0, desk.window.y);
    EXPECT_EQ(AS_SHOWN, helper->GetState());
}

TEST_F(Docking, LosingTheFocusSlidesUpAtOnceUnlessThePointerIsOnTheForegroundBar)
{
    desk.window.y = -97;
    helper->Restore();
    Slide(false);
    ASSERT_EQ(AS_RESTORED, helper->GetState());

    PointerOnBar();
    desk.foreground = true;
    helper->OnKillFocus();
    EXPECT_EQ(AS_RESTORED, helper->GetState());

    // The pointer is still on the bar; losing the foreground is enough to send it up.
    desk.foreground = false;
    helper->OnKillFocus();
    EXPECT_EQ(AS_HIDING, helper->GetState());
    EXPECT_TRUE(fake->IsTimerRunning(Timer::AnimationTimer));
    EXPECT_FALSE(fake->IsTimerRunning(Timer::DelayTimer));
}

TEST_F(Docking, RestoreReportsTheBarShownBeforeItSlidesIn)
{
    desk.window.y = -97;
    helper->Restore();
    // The handler hears AS_SHOWN while the bar is still at -97, and no second report follows when
    // the slide ends.
    EXPECT_EQ(std::vector<ACTIVITY_STATE>{AS_SHOWN}, told);
    EXPECT_EQ(AS_RESTORING, helper->GetState());
    EXPECT_EQ(-97, desk.window.y);
    EXPECT_EQ(1, desk.shows);
    EXPECT_EQ((std::vector<int>{-97, -67, -37, -7, 0}), Slide(false));
    EXPECT_EQ(AS_RESTORED, helper->GetState());
    EXPECT_EQ(std::vector<ACTIVITY_STATE>{AS_SHOWN}, told);

    helper->Restore();
    EXPECT_EQ(AS_RESTORED, helper->GetState()) << "a bar in view only shows";
    EXPECT_EQ(2, desk.shows);
}

TEST_F(Docking, AUserMoveFreesTheBarAndStopsItAtTheTopOfTheDisplaysUnderIt)
{
    struct Case
    {
        std::vector<wxRect> displays;
        wxPoint movedTo;
        int endTop;
    };
    const wxRect lower(0, 0, 1280, 800);
    const wxRect upper(0, -800, 1280, 800);
    // A top of -50 may stay once a display lies above. Moved to -900, the bar ends at row -801,
    // clear of both displays, and is still brought down to -800.
    for (const Case& c : {Case{{lower}, {100, -50}, 0}, Case{{lower, upper}, {100, -50}, -50},
                          Case{{lower, upper}, {100, -900}, -800}, Case{{lower}, {100, 30}, 30}})
    {
        desk.displays = c.displays;
        fake->UserMoved(c.movedTo);
        EXPECT_EQ(AS_FREE, helper->GetState());
        EXPECT_EQ(c.endTop, desk.window.y) << "moved to " << c.movedTo.y;
    }
}

// A window manager keeps windows on the screen: the bar stays where it really is, freed and
// with its buttons, whether the refusal shows during the slide or is reported after its end.
TEST_F(Docking, AMoveTheDesktopRefusesFreesTheBarWithItsButtons)
{
    struct Case
    {
        int highestTop;
        bool reportedAfterTheEnd;
        std::vector<ACTIVITY_STATE> told;
    };
    // Limit 0 refuses the first step and -60 the third, both before the bar counts as hidden, so
    // nothing is told. Limit -96 refuses the last step, to -97: the slide still ends as hidden,
    // and the move reported later frees the bar and tells AS_SHOWN.
    for (const Case& c : {Case{0, false, {}}, Case{-60, false, {}}, Case{-96, true, {AS_HIDDEN, AS_SHOWN}}})
    {
        told.clear();
        desk.highestTop = INT_MIN;
        LeaveDockedBar();
        ASSERT_TRUE(fake->Fire(Timer::DelayTimer));
        desk.highestTop = c.highestTop;
        Slide(true);
        if (c.reportedAfterTheEnd)
            fake->UserMoved(desk.window.GetTopLeft());
        EXPECT_EQ(AS_FREE, helper->GetState()) << c.highestTop;
        EXPECT_EQ(c.told, told) << c.highestTop;
        EXPECT_EQ(0, desk.window.y) << "whole again at the display's top, " << c.highestTop;
        EXPECT_FALSE(fake->IsTimerRunning(Timer::AnimationTimer));
    }
}

TEST_F(Docking, ADisplayChangeLeavingTheBarOnNoDisplayCentresItOnThePrimary)
{
    desk.displays = {wxRect(0, 0, 1280, 800), wxRect(1280, 0, 1024, 768)};
    desk.window.SetPosition({1500, 0});
    helper->OnDisplayChanged();
    EXPECT_TRUE(told.empty()) << "still on a display";

    // Without the second display the bar at x 1500 is on none; centred, it lands on (481, 350).
    desk.displays = {wxRect(0, 0, 1280, 800)};
    helper->OnDisplayChanged();
    EXPECT_EQ(wxPoint((1280 - 318 + 1) / 2, (800 - 100 + 1) / 2), desk.window.GetPosition());
    EXPECT_EQ(std::vector<ACTIVITY_STATE>{AS_SHOWN}, told);
    EXPECT_EQ(AS_FREE, helper->GetState()) << "the state is kept";
}

TEST_F(Docking, ThePointerPollSeesTheCrossingsThatChildrenSwallow)
{
    desk.window.y = 0;
    PointerOnBar();
    // No OnMouseEnter is called here: the poll has to notice the pointer by itself. Unlike the
    // delay, this timer keeps running after it fires.
    ASSERT_TRUE(fake->Fire(Timer::PollTimer));
    EXPECT_TRUE(helper->IsPointerInside());
    ASSERT_TRUE(fake->Fire(Timer::PollTimer));
    EXPECT_EQ(AS_FREE, helper->GetState()) << "still over the bar";

    PointerAway();
    ASSERT_TRUE(fake->Fire(Timer::PollTimer));
    EXPECT_FALSE(helper->IsPointerInside());
    EXPECT_EQ(AS_HIDING, helper->GetState());

    desk.shown = false;
    PointerOnBar();
    fake->Fire(Timer::PollTimer);
    EXPECT_FALSE(helper->IsPointerInside()) << "a hidden bar sees no pointer";
}

TEST_F(Docking, TheDocksOwnMeasuresAreTheDesktopsUsual)
{
    // The positions expected by the slide tests follow from Step 30 and Strip 2, so changing
    // either one alters those lists too.
    EXPECT_EQ(30, ShrinkWindowHelper::Step);
    EXPECT_EQ(2, ShrinkWindowHelper::Strip);
    EXPECT_EQ(100, ShrinkWindowHelper::Delay);
    EXPECT_EQ(100, ShrinkWindowHelper::PollInterval);
    EXPECT_TRUE(desk.running[Timer::PollTimer]);
}
} // namespace
