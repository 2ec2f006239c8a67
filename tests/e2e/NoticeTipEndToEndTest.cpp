#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "NoticeStanzas.h"
#include "TestDataSet.h"
#include "TestPlatform.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const NoticeCaseSeller = "demo@im.korvex.test";
// The tip's fixed size and its gap to the work area's right and bottom edges; without a window
// manager the work area is the whole screen.
const int NoticeCaseTipWidth = 288;
const int NoticeCaseTipHeight = 106;
const int NoticeCaseCornerGap = 2;
// The test platform's tip page: a red title bar over a white body, below the window's 2-pixel
// top margin.
const EndToEnd::Colour NoticeCaseTitleRed{0xe0, 0x3d, 0x3c};
const EndToEnd::Colour NoticeCaseBodyWhite{0xff, 0xff, 0xff};

struct NoticeCaseScreen
{
    int width = 0;
    int height = 0;
};

NoticeCaseScreen ScreenSize(EndToEnd& e2e)
{
    std::istringstream size(e2e.RunTool("xdotool", {"getdisplaygeometry"}));
    NoticeCaseScreen screen;
    size >> screen.width >> screen.height;
    return screen;
}

std::string DemoImToken()
{
    const TestDataSet data = TestDataSet::Demo();
    const TestAccount* demo = data.FindByUserName("demo");
    return demo ? demo->imToken : std::string();
}
} // namespace

// The platform publishes a notice while the merchant works: at the program's next tick the tip
// page is loaded with the session's token, the merchant's JID and the notice, and the tip shows
// in the bottom-right corner of the screen.
TEST(NoticeTipEndToEnd, APushedNoticeShowsTheTipInTheBottomRightCorner)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();

    const NoticeCaseScreen screen = ScreenSize(e2e);
    const int tipX = screen.width - NoticeCaseCornerGap - NoticeCaseTipWidth;
    const int tipY = screen.height - NoticeCaseCornerGap - NoticeCaseTipHeight;
    const auto titleProbe = [&] { return e2e.ScreenPixel(tipX + 200, tipY + 14); };
    const auto bodyProbe = [&] { return e2e.ScreenPixel(tipX + 5, tipY + 40); };
    ASSERT_NE(titleProbe(), NoticeCaseTitleRed) << "the corner is red before any tip";

    const XmlElement notice = NoticeStanzas::Push(TestPlatform::ExtensionNamespace, TestPlatform::XmppDomain,
                                                  "notice-e2e-1", NoticeCaseSeller, "n-20261214-7");
    ASSERT_TRUE(xmpp.Push(NoticeCaseSeller, notice));
    // The tick comes six seconds after the notice; the page loads and shows the tip for three.
    const HttpTestServerRemote& im = e2e.Platform().GetIMServer();
    ASSERT_TRUE(im.WaitForRequest("tip.html", 60s).has_value()) << "no tip page loaded";
    const auto tipShown = [&] { return titleProbe() == NoticeCaseTitleRed && bodyProbe() == NoticeCaseBodyWhite; };
    EXPECT_TRUE(WaitUntil(tipShown, 30s))
        << "no tip in the corner: title " << titleProbe() << ", body " << bodyProbe();
    // Just outside the tip the screen is not the tip's.
    EXPECT_NE(e2e.ScreenPixel(tipX - 2, tipY + 14), NoticeCaseTitleRed);

    const auto init = im.WaitForRequest("tip-init", 30s);
    ASSERT_TRUE(init.has_value()) << "the tip page was not initialised";
    EXPECT_EQ(init->Fields(), (std::vector<std::pair<std::string, std::string>>{
                                  {"a0", DemoImToken()}, {"a1", NoticeCaseSeller}, {"a2", "n-20261214-7"}}));
}

// Several notices before a tick: the first tip of the session is the program's own summary
// page, the first page the session's web engine draws. It shows its sentence with the count
// while it stands, not a blank box.
TEST(NoticeTipEndToEnd, TheFirstTipOfASessionCountingNoticesShowsItsSentence)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();

    const NoticeCaseScreen screen = ScreenSize(e2e);
    const int tipX = screen.width - NoticeCaseCornerGap - NoticeCaseTipWidth;
    const int tipY = screen.height - NoticeCaseCornerGap - NoticeCaseTipHeight;
    const auto titleProbe = [&] { return e2e.ScreenPixel(tipX + 200, tipY + 14); };
    // The sentence's rows, below the bar: its dark text and its red count on white.
    const auto sentenceInk = [&] {
        int inked = 0;
        for (int y = tipY + 40; y < tipY + 62; y += 3)
            for (int x = tipX + 12; x < tipX + 240; x += 2)
            {
                const EndToEnd::Colour c = e2e.ScreenPixel(x, y);
                inked += c.red < 200 || c.green < 200 ? 1 : 0;
            }
        return inked;
    };
    for (const char* id : {"n-20261216-1", "n-20261216-2"})
        ASSERT_TRUE(xmpp.Push(NoticeCaseSeller, NoticeStanzas::Push(TestPlatform::ExtensionNamespace,
                                                                   TestPlatform::XmppDomain,
                                                                   std::string("iq-") + id, NoticeCaseSeller, id)));
    ASSERT_TRUE(WaitUntil([&] { return titleProbe() == NoticeCaseTitleRed; }, 60s)) << "no tip in the corner";
    // The bar is looked at after the sentence, so that what lies under a tip gone meanwhile is
    // not taken for its text.
    int inked = 0;
    EXPECT_TRUE(WaitUntil([&] {
        inked = sentenceInk();
        return inked > 10 && titleProbe() == NoticeCaseTitleRed;
    }, 30s)) << "the tip showed no sentence while it stood: " << inked << " inked pixels";
}
