#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const PhraseTipCaseSeller = "demo@im.korvex.test";
// The tip's size and its first row, highlighted as chosen.
const int PhraseCaseTipWidth = 400;
const int PhraseCaseTipHeight = 156;
const EndToEnd::Colour PhraseCaseChosenRow{255, 229, 229};
} // namespace

// The merchant answers a buyer with a shortcut phrase: "#" and a keyword in the editor offer the
// phrase, Enter takes it, Enter sends it, and the buyer receives it.
TEST(PhraseTipEndToEnd, AKeywordAfterAHashOffersThePhraseThatEnterTakesAndSends)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();

    // The buyer writes first, which opens the conversation; the main bar's chat button shows it.
    ASSERT_TRUE(xmpp.PushRaw(PhraseTipCaseSeller, "<message id='phrase-e2e-1' type='chat' from='buyer@im.korvex.test/pc' "
                                               "to='demo@im.korvex.test'><body>在吗？</body></message>"));
    const EndToEnd::WindowId chatWindow = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(chatWindow, 0u) << "no chat window";
    const std::optional<EndToEnd::Geometry> chat = e2e.WindowGeometry(chatWindow);
    // Showing the window reads the phrases from the server.
    ASSERT_TRUE(e2e.Platform().GetIMServer().WaitForRequest("im/phrasegroup/findPhraseGroupAndPhrase", 30s).has_value());

    // Into the centre column's editor, at the bottom of the window.
    ClickAt(e2e, chat->x + chat->width / 2 - 60, chat->y + chat->height - 50, 1);
    e2e.Type("#");
    // Typed, not pasted: the editor takes what xdotool types, a character at a time.
    e2e.RunTool("xdotool", {"type", "--delay", "150", "--", "顺丰"});
    const auto tip = WaitForWindowSized(e2e, PhraseCaseTipWidth, PhraseCaseTipHeight);
    ASSERT_TRUE(tip.has_value()) << "no phrase tip";
    EXPECT_TRUE(WaitUntil([&] { return e2e.ScreenPixel(tip->x + 6, tip->y + 6) == PhraseCaseChosenRow; }, 10s))
        << e2e.ScreenPixel(tip->x + 6, tip->y + 6);
    // Only the one phrase holds the keyword: the second row is gone from the list.
    EXPECT_TRUE(WaitUntil([&] {
        for (int x = 8; x < PhraseCaseTipWidth - 8; x += 2)
            if (e2e.ScreenPixel(tip->x + x, tip->y + 45) != EndToEnd::Colour{255, 255, 255})
                return false;
        return true;
    }, 10s)) << "more than one phrase offered";

    // The second Enter once the tip took the first: it then sends.
    e2e.Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return e2e.ScreenPixel(tip->x + 6, tip->y + 6) != PhraseCaseChosenRow; }, 10s))
        << "the tip stayed";
    e2e.Key("Return");
    // The phrase alone: nothing of the Return that took it follows it.
    EXPECT_FALSE(xmpp.WaitForStanza(PhraseTipCaseSeller,
                                    "<message*buyer@im.korvex.test*<body>默认顺丰快递，偏远地区发邮政。</body>*", 30s)
                     .empty())
        << "the buyer did not get the phrase alone";
}
