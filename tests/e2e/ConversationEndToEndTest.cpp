#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ParseStanza.h"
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
}

// A buyer writes, the merchant opens the conversation from the main bar, answers with Return,
// and the answer reaches the platform and shows in the history as the merchant's own.
TEST(ConversationEndToEnd, TheMerchantAnswersABuyerFromTheConversationPanel)
{
    EndToEnd e2e;
    e2e.StartPlatform();
    e2e.StartShopdesk();
    const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
    ASSERT_NE(login, 0u) << "no login window";
    LogInAsDemo(e2e, login);
    const XmppTestServerRemote& xmpp = e2e.Platform().GetXmppServer();
    ASSERT_TRUE(xmpp.WaitForOnline(ConversationSeller, 30s));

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
