#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ParseStanza.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const IncomingSeller = "demo@im.korvex.test";

std::string IncomingChat(const std::string& id, const std::string& from, const std::string& body)
{
    return "<message id='" + id + "' type='chat' from='" + from + "/pc' to='" + IncomingSeller + "'><body>" + body +
           "</body></message>";
}

// The chat window: the program's window of at least its minimum size.
std::optional<ListedWindow> IncomingChatWindow(EndToEnd& e2e)
{
    for (const ListedWindow& window : ListWindows(e2e))
        if (window.line.find("\"Shopdesk\"") != std::string::npos && window.geometry.width >= 1000 &&
            window.geometry.height >= 600)
            return window;
    return std::nullopt;
}

std::string IncomingTitle(EndToEnd& e2e, EndToEnd::WindowId window)
{
    try
    {
        return e2e.RunTool("xdotool", {"getwindowname", std::to_string(window)});
    }
    catch (const std::exception&)
    {
        return std::string();
    }
}

// The badge's red, against the white or pale rows.
bool IncomingBadgeRed(const EndToEnd::Colour& colour)
{
    return colour.red > 200 && colour.green < 120 && colour.blue < 120;
}
}

// The top of the navigation column, below the red header: the header grows when the
// information column's tabs join the title row, so the rows are found from the screen. The
// header's red is the badges' red, which is why a badge is only looked for below it.
std::optional<int> IncomingNavigationTop(EndToEnd& e2e, const EndToEnd::Geometry& chat)
{
    const EndToEnd::Colour header = e2e.ScreenPixel(chat.x + 3, chat.y + 1);
    if (!IncomingBadgeRed(header))
        return std::nullopt;
    for (int y = 2; y < chat.height / 2; ++y)
        if (e2e.ScreenPixel(chat.x + 3, chat.y + y) != header)
            return y;
    return std::nullopt;
}

// Two buyers write while the chat window is hidden; opened from the main bar it lists both, the
// one not on screen with its badge, and a double click on a recent contact brings that buyer's
// conversation up.
TEST(IncomingEndToEnd, TwoBuyersWaitWithBadgesAndARecentRowOpensItsConversation)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();

    ASSERT_TRUE(xmpp.Push(IncomingSeller, ParseStanza(IncomingChat("e2e-first", "buyer@im.korvex.test", "在吗"))));
    ASSERT_FALSE(xmpp.WaitForStanza(IncomingSeller, "<ack id=\"e2e-first\"*", 30s).empty());
    ASSERT_TRUE(xmpp.Push(IncomingSeller, ParseStanza(IncomingChat("e2e-second", "buyer2@im.korvex.test", "发货了吗"))));
    ASSERT_FALSE(xmpp.WaitForStanza(IncomingSeller, "<ack id=\"e2e-second\"*", 30s).empty());
    EXPECT_FALSE(IncomingChatWindow(e2e).has_value()) << "the chat window showed by itself";

    const EndToEnd::WindowId chat = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(chat, 0u) << "no chat window:\n" << e2e.RunTool("xwininfo", {"-root", "-tree"});
    const EndToEnd::Geometry g = e2e.WindowGeometry(chat);
    // The conversations page: the newest buyer's row on top, each with its badge at the right.
    // A badge is a red disc around its digit: some pixel across its middle is full red.
    std::optional<int> top;
    const auto badged = [&](int row) {
        top = IncomingNavigationTop(e2e, g);
        if (!top)
            return false;
        for (int x = 201; x <= 221; x += 2)
            if (IncomingBadgeRed(e2e.ScreenPixel(g.x + x, g.y + *top + 33 + 66 * row)))
                return true;
        return false;
    };
    // The first buyer's conversation is the one on screen: the merchant sees it, its badge goes.
    EXPECT_TRUE(WaitUntil([&] { return badged(0) && !badged(1); }, 10s))
        << "navigation column from y " << top.value_or(-1) << ", badges " << badged(0) << badged(1)
        << ", header " << e2e.ScreenPixel(g.x + 3, g.y + 1) << "\n" << e2e.RunTool("xwininfo", {"-root", "-tree"});
    // Below the two rows there is none.
    EXPECT_FALSE(badged(2));
    ASSERT_TRUE(top.has_value()) << "no navigation column below the header";
    // The first buyer's conversation is the one open.
    EXPECT_NE(IncomingTitle(e2e, chat).find("演示买家"), std::string::npos) << IncomingTitle(e2e, chat);

    // The recent page, then a double click on its newest row, the buyer who wrote last: a new
    // recent row goes before every older one at once, before the list sorts.
    ClickAt(e2e, g.x + 21, g.y + *top + 105, 1);
    e2e.RunTool("xdotool", {"mousemove", std::to_string(g.x + 150), std::to_string(g.y + *top + 30)});
    e2e.RunTool("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(WaitUntil([&] { return IncomingTitle(e2e, chat).find("老顾客") != std::string::npos; }, 10s))
        << IncomingTitle(e2e, chat);
}
