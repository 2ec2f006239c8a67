/*
 * Checks three pieces of display arithmetic from tables, without opening a window: moving a point
 * that lies on no display, cutting a label to a width, and turning a vertical offset into a
 * presence row. Displays and text widths are passed in as plain values, so the results do not
 * depend on the desktop.
 */
#include <gtest/gtest.h>

#include "widgets/DisplayPlacement.h"
#include "widgets/EllipsizedLabel.h"
#include "widgets/PresenceStatusWindow.h"

namespace
{
struct PlacementCase
{
    const char* name;
    std::vector<DisplayArea> displays;
    wxPoint point;
    wxSize size;
    // False when the point had to be moved. With no primary display to centre on, the point stays
    // and the answer is true.
    bool answer;
    wxPoint placed;
};
}

TEST(DisplayPlacement, APointOnNoDisplayIsCentredOnThePrimaryWhateverItsIndex)
{
    const DisplayArea left{wxRect(0, 0, 1280, 800), true};
    const DisplayArea right{wxRect(1280, 0, 1920, 1080), false};
    // Centring halves the space left over: (1280 - 350) / 2 = 465 and (800 - 400) / 2 = 200. A
    // primary starting at x 800 adds its origin: 800 + (1000 - 350) / 2 = 1125.
    const PlacementCase cases[] = {
        {"on the first display", {left, right}, wxPoint(100, 100), wxSize(350, 400), true, wxPoint(100, 100)},
        {"on the second display", {left, right}, wxPoint(2000, 50), wxSize(350, 400), true, wxPoint(2000, 50)},
        {"off every display", {left, right}, wxPoint(-500, 3000), wxSize(350, 400), false, wxPoint(465, 200)},
        {"larger than the primary", {left, right}, wxPoint(5000, 5000), wxSize(2000, 900), false, wxPoint(0, 0)},
        {"primary at index 1", {right, {wxRect(-1024, 0, 1024, 768), true}}, wxPoint(-3000, 10), wxSize(350, 400),
         false, wxPoint(0, 184)},
        {"primary at index 1, inside it", {{wxRect(0, 0, 800, 600), false}, {wxRect(800, 0, 1000, 700), true}},
         wxPoint(4000, 10), wxSize(350, 400), false, wxPoint(1125, 150)},
        {"no primary known", {{wxRect(0, 0, 800, 600), false}}, wxPoint(4000, 10), wxSize(350, 400), true,
         wxPoint(4000, 10)},
    };
    for (const PlacementCase& check : cases)
    {
        wxPoint point = check.point;
        EXPECT_EQ(EnsurePointOnDisplays(check.displays, point, check.size), check.answer) << check.name;
        EXPECT_EQ(point, check.placed) << check.name;
    }
}

TEST(EllipsizedLabel, ALabelIsCutOnlyWhenItReachesTheWidth)
{
    // Six pixels a character.
    const auto measure = [](const wxString& text) { return static_cast<int>(text.length()) * 6; };
    // At width 42 the suffix takes 18 pixels and leaves 24, which is four characters, hence
    // "abcd...".
    const struct
    {
        const char* label;
        int width;
        const char* shown;
    } cases[] = {
        {"abcdef", 42, "abcdef"},      // narrower: kept
        {"abcdefg", 42, "abcd..."},    // exactly as wide: shortened
        {"abcdefghijklmnop", 42, "abcd..."},
        {"", 42, ""},
        {"abc", 10, "..."},            // the suffix alone is wider: only the suffix
    };
    for (const auto& check : cases)
        EXPECT_EQ(EllipsizeText(check.label, check.width, "...", measure), check.shown) << check.label;
}

TEST(PresenceRows, BandsFromTheBackgroundsTop)
{
    // Both sides of each boundary are tried: row 1 ends at offset 31, row 2 at 61, and row 3 takes
    // what follows.
    const std::pair<int, int> rows[] = {{0, 1}, {31, 1}, {32, 2}, {61, 2}, {62, 3}, {99, 3}};
    for (const auto& [offset, row] : rows)
        EXPECT_EQ(PresenceStatusWindow::RowAt(offset), row) << offset;
}
