/*
 * Drives the rectangle selection of a screen capture with plain points and compares the rectangles
 * it reports, with no window or real pointer involved. Reset with the screen's size comes first.
 * The first drag then goes Press, DrawTo, Release, while later ones go Track, Press, Track,
 * Release, because tracking with the button up settles what lies under the pointer and the press
 * acts on that hit. The last test stands apart and checks which bitmap type a file path leads to.
 */
#include "ScreenShotFileFormat.h"
#include "ScreenShotSelection.h"

#include <gtest/gtest.h>

namespace
{
// The expected rectangles are worked out from these sides, for instance 1280 - 100 = 1180 for the
// width once the start is at x = 100.
const wxSize CaptureScreen(1280, 800);

ScreenShotSelection FreshSelection()
{
    ScreenShotSelection selection;
    selection.Reset(CaptureScreen);
    return selection;
}

// The first drag of a capture, as the dialog feeds it.
void DragOut(ScreenShotSelection& selection, const wxPoint& from, const wxPoint& to)
{
    selection.Press(from);
    selection.DrawTo((from + to) / 2);
    selection.DrawTo(to);
    selection.Release(to);
}

// A later drag: the pointer rests on `from` first, as motion always precedes a press.
void DragAgain(ScreenShotSelection& selection, const wxPoint& from, const wxPoint& to)
{
    selection.Track(from);
    selection.Press(from);
    selection.Track(to);
    selection.Release(to);
}

// Steps 3 right and 3 down from the handle rectangle's corner. For the selection (50, 100, 50,
// 100), handle 4 starts at (97, 147) and its centre is (100, 150), the middle of the right edge.
wxPoint HandleCentre(const ScreenShotSelection& selection, int handle)
{
    const wxRect rect = selection.GetHandle(handle);
    return wxPoint(rect.x + 3, rect.y + 3);
}
}

TEST(ScreenShotSelectionTest, TheWholeScreenIsSelectedUntilARectangleIsDraggedOut)
{
    ScreenShotSelection selection = FreshSelection();
    EXPECT_EQ(selection.GetRect(), wxRect(0, 0, 1280, 800));
    EXPECT_FALSE(selection.IsStarted());

    // The press places the start; the end stays at the screen's corner until the pointer moves.
    selection.Press(wxPoint(100, 100));
    EXPECT_TRUE(selection.IsDrawing());
    EXPECT_FALSE(selection.IsSelected());
    EXPECT_EQ(selection.GetRect(), wxRect(100, 100, 1180, 700));

    // Released without a drag: the whole screen again, and no second chance to drag one out.
    selection.Release(wxPoint(100, 100));
    EXPECT_EQ(selection.GetRect(), wxRect(0, 0, 1280, 800));
    selection.Press(wxPoint(300, 300));
    selection.Release(wxPoint(300, 300));
    EXPECT_EQ(selection.GetStart(), wxPoint(0, 0));
    EXPECT_EQ(selection.GetRect(), wxRect(0, 0, 1280, 800));
}

TEST(ScreenShotSelectionTest, EveryDrawingDirectionGivesTheSameRectangleAndHandles)
{
    struct Direction
    {
        const char* name;
        wxPoint from, to;
    };
    const Direction directions[] = {
        {"top left to bottom right", {100, 100}, {300, 200}},
        {"bottom right to top left", {300, 200}, {100, 100}},
        {"top right to bottom left", {300, 100}, {100, 200}},
        {"bottom left to top right", {100, 200}, {300, 100}},
    };
    // Each handle dragged 20 left and 10 up.
    const wxRect afterHandle[ScreenShotSelection::HandleCount] = {
        {80, 90, 220, 110}, {100, 90, 200, 110}, {100, 90, 180, 110}, {80, 100, 220, 100},
        {100, 100, 180, 100}, {80, 100, 220, 90}, {100, 100, 200, 90}, {100, 100, 180, 90},
    };
    for (const Direction& direction : directions)
    {
        SCOPED_TRACE(direction.name);
        {
            ScreenShotSelection selection = FreshSelection();
            DragOut(selection, direction.from, direction.to);
            EXPECT_EQ(selection.GetRect(), wxRect(100, 100, 200, 100));
            EXPECT_EQ(selection.ClampForCut(), wxRect(100, 100, 200, 100));
        }
        // Handles count row by row: 0 to 2 along the top, 3 and 4 at the left and right, 5 to 7
        // along the bottom. A drag moves just the edges its handle touches, so handle 0 turns
        // (100, 100, 200, 100) into (80, 90, 220, 110) and handle 4 makes it (100, 100, 180, 100).
        for (int handle = 0; handle < ScreenShotSelection::HandleCount; ++handle)
        {
            SCOPED_TRACE(handle);
            ScreenShotSelection selection = FreshSelection();
            DragOut(selection, direction.from, direction.to);
            const wxPoint grip = HandleCentre(selection, handle);
            selection.Track(grip);
            ASSERT_EQ(selection.GetHitKind(), handle);
            DragAgain(selection, grip, grip + wxPoint(-20, -10));
            EXPECT_EQ(selection.GetRect(), afterHandle[handle]);
        }
    }
}

TEST(ScreenShotSelectionTest, TheRightHandleDraggedAcrossTheLeftEdgeTurnsTheRectangleInsideOut)
{
    ScreenShotSelection selection = FreshSelection();
    DragOut(selection, wxPoint(100, 100), wxPoint(300, 200));
    selection.Track(wxPoint(300, 150));
    ASSERT_EQ(selection.GetHitKind(), 4);
    // Pressed here instead of through DragAgain, so that the rectangle can be read after each
    // motion, before the release.
    selection.Press(wxPoint(300, 150));
    // The left edge stays put while the pointer passes it: no jump at any step.
    const std::pair<int, wxRect> steps[] = {
        {250, {100, 100, 150, 100}}, {101, {100, 100, 1, 100}}, {100, {100, 100, 0, 100}},
        {99, {99, 100, 1, 100}},     {50, {50, 100, 50, 100}},
    };
    // The edge at x = 100 is fixed. At 101 the width is 1, at 100 it is 0, and at 99 the pointer
    // becomes the left edge with 100 as the right one, so the width is 1 again.
    for (const auto& [x, rect] : steps)
    {
        selection.Track(wxPoint(x, 150));
        EXPECT_EQ(selection.GetRect(), rect) << x;
    }
    selection.Release(wxPoint(50, 150));

    // Ordered again: the right handle now sits on the old left edge and moves it.
    EXPECT_EQ(HandleCentre(selection, 4), wxPoint(100, 150));
    // The right edge goes from 100 to 120 while the left one stays at 50, which leaves a width of
    // 70.
    DragAgain(selection, wxPoint(100, 150), wxPoint(120, 150));
    EXPECT_EQ(selection.GetRect(), wxRect(50, 100, 70, 100));
}

TEST(ScreenShotSelectionTest, ASelectionMovedPartlyOffTheScreenKeepsItsOnScreenPart)
{
    struct Move
    {
        const char* name;
        wxPoint to;
        wxRect shown;
    };
    // Grabbed at (200, 150), 100 right of and 50 below the top-left corner.
    const Move moves[] = {
        {"over the bottom right", {1200, 750}, {1100, 700, 180, 100}},
        {"over the top left", {50, 20}, {0, 0, 150, 70}},
        {"wholly off", {-500, 150}, {0, 100, 0, 100}},
    };
    // The grab offset (100, 50) is kept, then the result is clipped. Moving to (1200, 750) puts
    // the corner at (1100, 700) and the right edge at 1300, cut to 1280, hence 180 wide. Moving to
    // (-500, 150) spans x from -600 to -400, which clips to width 0 at x = 0.
    for (const Move& move : moves)
    {
        SCOPED_TRACE(move.name);
        ScreenShotSelection selection = FreshSelection();
        DragOut(selection, wxPoint(100, 100), wxPoint(300, 200));
        selection.Track(wxPoint(200, 150));
        ASSERT_EQ(selection.GetHitKind(), ScreenShotSelection::InsideHit);
        DragAgain(selection, wxPoint(200, 150), move.to);
        EXPECT_EQ(selection.GetRect(), move.shown);
        EXPECT_EQ(selection.ClampForCut(), move.shown);
        // The cut keeps the clamped corners, so a later move starts from what was shown.
        EXPECT_TRUE(wxRect(0, 0, 1281, 801).Contains(selection.GetStart()));
        // One larger than the screen on both sides, since Contains leaves out the right and bottom
        // edges and a clamped corner may lie exactly on x = 1280 or y = 800.
        EXPECT_TRUE(wxRect(0, 0, 1281, 801).Contains(selection.GetEnd()));
    }
}

TEST(ScreenShotSelectionTest, APressOutsideTheSelectionChangesNothing)
{
    ScreenShotSelection selection = FreshSelection();
    DragOut(selection, wxPoint(100, 100), wxPoint(300, 200));
    DragAgain(selection, wxPoint(600, 600), wxPoint(700, 700));
    EXPECT_EQ(selection.GetHitKind(), ScreenShotSelection::NoHit);
    EXPECT_EQ(selection.GetRect(), wxRect(100, 100, 200, 100));
}

TEST(ScreenShotSelectionTest, AFlatSelectionCutsNothing)
{
    ScreenShotSelection selection = FreshSelection();
    DragOut(selection, wxPoint(100, 100), wxPoint(300, 100));
    // 200 wide but 0 high: wxRect counts a rectangle as empty when either side is 0.
    EXPECT_TRUE(selection.ClampForCut().IsEmpty());
}

TEST(ScreenShotFileFormatTest, TheExtensionPicksTheEncodingExactlyWhateverItsCapitals)
{
    const std::pair<const char*, wxBitmapType> cases[] = {
        {"shot.jpg", wxBITMAP_TYPE_JPEG}, {"shot.JPG", wxBITMAP_TYPE_JPEG}, {"shot.jpeg", wxBITMAP_TYPE_JPEG},
        {"shot.JPEG", wxBITMAP_TYPE_JPEG}, {"shot.bmp", wxBITMAP_TYPE_BMP},  {"shot.Bmp", wxBITMAP_TYPE_BMP},
        {"shot.png", wxBITMAP_TYPE_PNG},  {"shot.PNG", wxBITMAP_TYPE_PNG},  {"shot.png.bmp", wxBITMAP_TYPE_BMP},
        // Parts or neighbours of a known extension are not it.
        {"shot.p", wxBITMAP_TYPE_PNG},    {"shot.jp", wxBITMAP_TYPE_PNG},   {"shot.bm", wxBITMAP_TYPE_PNG},
        {"shot.jpgx", wxBITMAP_TYPE_PNG}, {"shot.gif", wxBITMAP_TYPE_PNG},  {"shot", wxBITMAP_TYPE_PNG},
        {"/tmp/a.jpg/shot", wxBITMAP_TYPE_PNG},
    };
    // The text after the last dot of the file name is compared whole, so "shot.png.bmp" is a BMP,
    // and a dot in a folder name does not count. Whatever is not recognised falls back to PNG.
    for (const auto& [path, type] : cases)
        EXPECT_EQ(ScreenShotFileFormat::ForPath(path), type) << path;
}
