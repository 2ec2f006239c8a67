#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
// The settings window's size once it is shown, and the places of what the case uses in it.
constexpr int SettingsWidth = 754;
constexpr int SettingsHeight = 600;
constexpr int ReplyPageEntryX = 82;
constexpr int ReplyPageEntryY = 165;
constexpr int BusyCheckX = 187;
constexpr int BusyCheckY = 221;
constexpr int BusyTextX = 460;
constexpr int BusyTextY = 257;
constexpr int SaveX = 625;
constexpr int SaveY = 584;
// A point of the reply page's icon in the page list, blue once that page is the one shown.
constexpr int ReplyPageIconX = 30;
constexpr int ReplyPageIconY = 160;

// The page list's icon of the shown page and a ticked box are drawn in the theme's blue.
bool IsBlue(const EndToEnd::Colour& colour)
{
    return colour.red < 100 && colour.green > 120 && colour.blue > 180;
}
} // namespace

// The merchant changes the busy reply from the main bar's settings button and saves it.
TEST(SettingsEndToEnd, TheBusyReplyChangedInTheSettingsReachesTheServerAndTheWindowCloses)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    // The bar by its size (the login window may linger unmapped in the window tree); it may
    // still be finding its place after the login, so the gear is clicked where the bar stands
    // now, again until the settings begin to load.
    const auto gearOpensSettings = [&] {
        const auto bar = WaitForWindowSized(e2e, 318, 100);
        if (!bar)
            return false;
        ClickAt(e2e, bar->x + 155, bar->y + 70, 1);  // the gear, the second of the bar's buttons
        return e2e.Platform().GetIMServer().WaitForRequest("im/notice/getNoticeSettings", 10s).has_value();
    };
    ASSERT_TRUE(gearOpensSettings() || gearOpensSettings() || gearOpensSettings()) << "the gear opened no settings";
    EndToEnd::WindowId settings = 0;
    ASSERT_TRUE(WaitUntil([&] { return (settings = VisibleWindowSized(e2e, SettingsWidth, SettingsHeight)) != 0; }, 30s))
        << "no settings window";
    // The content follows the loads; the save button is drawn red once it shows.
    const EndToEnd::Geometry window = e2e.WindowGeometry(settings);
    ASSERT_TRUE(WaitUntil([&] {
        const EndToEnd::Colour save = e2e.ScreenPixel(window.x + SaveX - 30, window.y + SaveY);
        return save.red > 180 && save.green < 120;
    }, 30s)) << "the settings stayed on their loading panel";

    // Each click waits until the window shows what it did: a click on a page that is still
    // being shown lands on the page before it, and the save then carries the old reply.
    const auto clickUntilBlue = [&](int clickX, int clickY, int blueX, int blueY) {
        e2e.Click(settings, clickX, clickY);
        return WaitUntil([&] { return IsBlue(e2e.WindowPixel(settings, blueX, blueY)); }, 10s);
    };
    ASSERT_TRUE(clickUntilBlue(ReplyPageEntryX, ReplyPageEntryY, ReplyPageIconX, ReplyPageIconY) ||
                clickUntilBlue(ReplyPageEntryX, ReplyPageEntryY, ReplyPageIconX, ReplyPageIconY))
        << "the reply page did not show";
    ASSERT_FALSE(IsBlue(e2e.WindowPixel(settings, BusyCheckX, BusyCheckY))) << "the busy reply was already on";
    ASSERT_TRUE(clickUntilBlue(BusyCheckX, BusyCheckY, BusyCheckX, BusyCheckY)) << "the busy reply's box stayed clear";
    e2e.Click(settings, BusyTextX, BusyTextY);
    e2e.Key("ctrl+a");
    e2e.Paste("店主外出，稍后回复您");
    e2e.Click(settings, SaveX, SaveY);

    const auto saved = e2e.Platform().GetIMServer().WaitForRequest("im/user/updateUserSetting", 30s);
    ASSERT_TRUE(saved.has_value()) << "no save reached the server";
    EXPECT_EQ(saved->Field("busymsg"), "店主外出，稍后回复您");
    EXPECT_EQ(saved->Field("isBusymsg"), "1");
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindowSized(e2e, SettingsWidth, SettingsHeight) == 0; }, 30s))
        << "the settings window stayed";
}
