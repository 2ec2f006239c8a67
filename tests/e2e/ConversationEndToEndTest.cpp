#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "ParseStanza.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const ConversationSeller = "demo@im.korvex.test";

// The shown window at least this large, with its place on the screen.
std::optional<std::pair<EndToEnd::WindowId, EndToEnd::Geometry>> ConversationWindowAtLeast(EndToEnd& e2e, int width,
                                                                                     int height)
{
    std::string found;
    try
    {
        found = e2e.RunTool("xdotool", {"search", "--onlyvisible", "--class", "."});
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
    std::istringstream ids(found);
    for (std::string line; std::getline(ids, line);)
    {
        if (line.empty())
            continue;
        const EndToEnd::WindowId id = std::stoul(line);
        try
        {
            const EndToEnd::Geometry geometry = e2e.WindowGeometry(id);
            if (geometry.width >= width && geometry.height >= height)
                return std::make_pair(id, geometry);
        }
        catch (const std::exception&)
        {
            // gone meanwhile
        }
    }
    return std::nullopt;
}

bool ConversationIsWhite(const EndToEnd::Colour& colour)
{
    return colour.red > 240 && colour.green > 240 && colour.blue > 240;
}

// The own messages' avatar is the orange one.
bool ConversationIsOwnAvatar(const EndToEnd::Colour& colour)
{
    return colour.red > 200 && colour.green > 100 && colour.green < 190 && colour.blue < 80;
}

// Where the main bar's chat button lies: the first drawing after a wide white gap that follows
// the (orange) avatar, along the bar's row of buttons; -1 while the bar is not drawn yet.
int ConversationChatButtonX(EndToEnd& e2e, EndToEnd::WindowId bar, int y)
{
    bool avatarSeen = false;
    int white = 0;
    for (int x = 4; x < 300; ++x)
    {
        const EndToEnd::Colour colour = e2e.WindowPixel(bar, x, y);
        const bool drawn = !ConversationIsWhite(colour);
        if (drawn && avatarSeen && white >= 16)
            return x + 16;
        avatarSeen = avatarSeen || ConversationIsOwnAvatar(colour);
        white = drawn ? 0 : white + 1;
    }
    return -1;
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
    EndToEnd::WindowId bar = 0;
    ASSERT_TRUE(WaitUntil([&] { return (bar = VisibleWindowSized(e2e, 318, 100)) != 0; }, 30s)) << "no main bar";
    // Below the bar's red title band, the white row of the avatar and the buttons.
    const int buttonRow = 64;
    int chatX = -1;
    WaitUntil([&] { return (chatX = ConversationChatButtonX(e2e, bar, buttonRow)) > 0; }, 10s);
    ASSERT_GT(chatX, 0) << "no chat button on the bar";

    std::optional<std::pair<EndToEnd::WindowId, EndToEnd::Geometry>> chat;
    // A click the bar takes before it is ready is lost: the button is pressed again after a while.
    for (int attempt = 0; attempt < 3 && !chat; ++attempt)
    {
        e2e.Click(bar, chatX, buttonRow);
        WaitUntil([&] { return (chat = ConversationWindowAtLeast(e2e, 1024, 500)).has_value(); }, 10s);
    }
    ASSERT_TRUE(chat.has_value()) << "no chat window";
    const EndToEnd::WindowId window = chat->first;
    const int height = chat->second.height;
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
