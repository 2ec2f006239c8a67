#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
const char* const ConversationSeller = "demo@im.korvex.test";

// The own messages' avatar is the orange one.
bool ConversationIsOwnAvatar(const EndToEnd::Colour& colour)
{
    return colour.red > 200 && colour.green > 100 && colour.green < 190 && colour.blue < 80;
}

int ConversationOwnAvatars(EndToEnd& e2e, EndToEnd::WindowId chat, int x, int top, int bottom)
{
    int found = 0;
    for (int y = top; y < bottom; y += 4)
        found += ConversationIsOwnAvatar(e2e.WindowPixel(chat, x, y)) ? 1 : 0;
    return found;
}

// The failure mark is the red one.
// Right of the red left column and below the red caption row: where the history begins.
constexpr int HistoryLeft = 280;
constexpr int HistoryTop = 90;

bool ConversationIsFailureRed(const EndToEnd::Colour& colour)
{
    return colour.red > 180 && colour.green < 90 && colour.blue < 90;
}

// The first red pixel of the failure mark in the history column, left of the own avatars;
// (-1, -1) when none shows.
std::pair<int, int> ConversationFailureMark(EndToEnd& e2e, EndToEnd::WindowId chat, int top, int bottom)
{
    for (int y = top; y < bottom; y += 2)
        for (int x = HistoryLeft; x < 690; x += 2)
            if (ConversationIsFailureRed(e2e.WindowPixel(chat, x, y)))
                return {x, y};
    return {-1, -1};
}

}

// A buyer writes, the merchant opens the conversation from the main bar, answers with Return,
// and the answer reaches the platform and shows in the history as the merchant's own.
TEST(ConversationEndToEnd, TheMerchantAnswersABuyerFromTheConversationPanel)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();

    ASSERT_TRUE(xmpp.Push(ConversationSeller,
                          ParseStanza("<message id='e2e-1' type='chat' from='buyer@im.korvex.test/pc' to='" +
                                      std::string(ConversationSeller) + "'><body>你好</body></message>")));
    const EndToEnd::WindowId window = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(window, 0u) << "no chat window";
    const int height = e2e.WindowGeometry(window).height;
    // The centre column: the history above, the editor above the bottom row.
    const int avatarX = 700;
    ASSERT_TRUE(WaitUntil([&] { return ConversationOwnAvatars(e2e, window, avatarX, 50, height - 220) == 0; }, 10s));

    // No window manager: the window takes the keyboard only when told.
    e2e.Focus(window);
    e2e.Click(window, 480, height - 100);
    e2e.Paste("好的");
    e2e.Key("Return");
    EXPECT_FALSE(xmpp.WaitForStanza(ConversationSeller, "<message*<body>好的</body>*", 30s).empty());
    EXPECT_TRUE(WaitUntil([&] { return ConversationOwnAvatars(e2e, window, avatarX, 50, height - 220) > 0; }, 10s))
        << "the sent item does not show";
}

// The platform never acknowledges an answer: once the wait for its ack is over, the answer
// carries the failure mark; a click on the mark sends it again under its own id, the platform
// takes the message once, and the mark goes.
TEST(ConversationEndToEnd, AnUnacknowledgedAnswerIsMarkedFailedAndResentUnderItsOwnId)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    ASSERT_TRUE(xmpp.Push(ConversationSeller,
                          ParseStanza("<message id='e2e-2' type='chat' from='buyer@im.korvex.test/pc' to='" +
                                      std::string(ConversationSeller) + "'><body>发货了吗</body></message>")));
    const EndToEnd::WindowId window = OpenChatWindowFromMainBar(e2e);
    ASSERT_NE(window, 0u) << "no chat window";
    const int height = e2e.WindowGeometry(window).height;

    xmpp.WithholdAcks('1', true);
    e2e.Focus(window);
    e2e.Click(window, 480, height - 100);
    e2e.Paste("已经发货");
    e2e.Key("Return");
    const std::string first = xmpp.WaitForStanza(ConversationSeller, "<message*<body>已经发货</body>*", 30s);
    ASSERT_FALSE(first.empty());
    const std::string id = ParseStanza(first).GetAttr("id");

    // The program waits 30 seconds for an ack.
    std::pair<int, int> mark{-1, -1};
    EXPECT_TRUE(WaitUntil([&] { return (mark = ConversationFailureMark(e2e, window, HistoryTop, height - 220)).first >= 0; },
                          60s))
        << "no failure mark";
    Screenshot(e2e, "failure-mark");
    ASSERT_GE(mark.first, 0);

    xmpp.WithholdAcks('1', false);
    e2e.Click(window, mark.first + 2, mark.second + 2);
    EXPECT_TRUE(WaitUntil(
        [&] {
            size_t copies = 0;
            for (const std::string& stanza : xmpp.GetReceived(ConversationSeller))
                copies += stanza.find("id=\"" + id + "\"") != std::string::npos ? 1 : 0;
            return copies == 2;
        },
        30s))
        << "not sent again under its id";
    EXPECT_TRUE(WaitUntil([&] { return ConversationFailureMark(e2e, window, HistoryTop, height - 220).first < 0; }, 10s))
        << "the mark stays";
    Screenshot(e2e, "resent");
    const std::vector<std::string> taken = xmpp.GetTakenMessageIds(ConversationSeller);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), id), 1);
}
