// A merchant's day against the local platform, seen from outside: a conversation opens in
// time order, a picture reaches the buyer as a picture, a service ends with "结束服务" and a
// buyer goes to a colleague of the demo team.
#include <algorithm>
#include <optional>
#include <regex>
#include <string>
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
const char* const ServiceSeller = "demo@im.korvex.test";
const char* const ServiceBuyer = "buyer@im.korvex.test";
const char* const ServicePreSale = "xiaomei@im.korvex.test";

std::string ServiceChat(const std::string& id, const std::string& from, const std::string& body,
                        const std::string& extra = std::string())
{
    return "<message id='" + id + "' type='chat' from='" + from + "/pc' to='" + ServiceSeller + "'><body>" + body +
           "</body>" + extra + "</message>";
}

// Logged in as the demo merchant, a buyer has written and the chat window shows the buyer's
// conversation.
class ServiceEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e2e.StartPlatform();
        e2e.StartShopdesk();
        const EndToEnd::WindowId login = e2e.FindWindow("^Shopdesk$");
        ASSERT_NE(login, 0u) << "no login window";
        LogInAsDemo(e2e, login);
        ASSERT_TRUE(Xmpp().WaitForOnline(ServiceSeller, 30s));
        // The buyer is online, so the buyer can be handed over.
        ASSERT_TRUE(Xmpp().Push(ServiceSeller, ParseStanza("<presence from='" + std::string(ServiceBuyer) + "/pc' to='" +
                                                           ServiceSeller + "'/>")));
        ASSERT_TRUE(Xmpp().Push(ServiceSeller, ParseStanza(ServiceChat("e2e-hello", ServiceBuyer, "你好"))));
        ASSERT_FALSE(Xmpp().WaitForStanza(ServiceSeller, "<ack id=\"e2e-hello\"*", 30s).empty());
        chat = OpenChatWindowFromMainBar(e2e);
        ASSERT_NE(chat, 0u) << "no chat window";
        geometry = e2e.WindowGeometry(chat);
        e2e.Focus(chat);
    }

    void TearDown() override
    {
        if (::testing::Test::HasFailure())
            e2e.SaveScreen("failed");
    }

    const XmppTestServerRemote& Xmpp() { return e2e.Platform().GetXmppServer(); }

    // A point of the chat window, from its right and bottom edges where the centre's bottom
    // row and toolbar stand.
    void ClickFromBottomRight(int fromRight, int fromBottom)
    {
        e2e.Click(chat, geometry.width - fromRight, geometry.height - fromBottom);
    }

    // The first message the merchant sent with that pattern inside, waiting for it.
    std::string Sent(const std::string& pattern) { return Xmpp().WaitForStanza(ServiceSeller, pattern, 30s); }

    // Where the conversation's controls stand, from the chat window's right and bottom edges.
    static constexpr int EndServiceFromRight = 442;
    static constexpr int BottomRowFromBottom = 26;
    static constexpr int TransferFromRight = 636;
    static constexpr int ToolbarFromBottom = 213;

    EndToEnd e2e;
    EndToEnd::WindowId chat = 0;
    EndToEnd::Geometry geometry{};
};

// The times "HH:MM:SS" of a text, in the order they stand.
std::vector<std::string> ServiceTimes(const std::string& text)
{
    static const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::vector<std::string> times;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), time); match != std::sregex_iterator(); ++match)
        times.push_back(match->str());
    return times;
}
}

TEST_F(ServiceEndToEnd, TheConversationOpensWithItsNewestMessagesInTimeOrder)
{
    e2e.SaveScreen("opened");
    // Everything the history shows, selected with the mouse from its top to its bottom and
    // copied as the merchant copies it.
    const int left = 330;
    e2e.RunTool("xdotool", {"mousemove", std::to_string(geometry.x + left), std::to_string(geometry.y + 60)});
    e2e.RunTool("xdotool", {"mousedown", "1"});
    e2e.RunTool("xdotool", {"mousemove", std::to_string(geometry.x + geometry.width - 400),
                            std::to_string(geometry.y + geometry.height - 230)});
    e2e.RunTool("xdotool", {"mouseup", "1"});
    e2e.Key("ctrl+c");
    std::string copied;
    ASSERT_TRUE(WaitUntil([&] {
        try
        {
            copied = e2e.RunTool("xclip", {"-o", "-selection", "clipboard"});
        }
        catch (const std::exception&)
        {
            copied.clear();
        }
        return copied.find("你好") != std::string::npos;
    }, 10s)) << copied;
    const std::vector<std::string> times = ServiceTimes(copied);
    ASSERT_GE(times.size(), 3u) << copied;
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << copied;
    EXPECT_EQ(copied.rfind("你好") > copied.rfind(times[times.size() - 2]), true) << "the new message last:\n" << copied;
}

TEST_F(ServiceEndToEnd, APictureTheMerchantSendsReachesTheBuyerAsAPicture)
{
    // A picture on the clipboard, pasted into the editor and sent with Return.
    const std::string picture = e2e.Installed("images/History_GotoFirstPage_normal.png");
    e2e.RunTool("sh", {"-c", "xclip -selection clipboard -t image/png -i '" + picture + "' >/dev/null 2>&1 &"});
    ClickFromBottomRight(500, 100);
    e2e.Key("ctrl+v");
    e2e.SaveScreen("pasted");
    e2e.Key("Return");
    // The upload answer names the file server by its address, 127.0.0.1: the buyer still gets
    // the picture's real address, not a masked link.
    const std::string sent = Sent("<message*<body>[img:http://127.0.0.1:*/files/upload-*]</body>*");
    EXPECT_FALSE(sent.empty()) << Xmpp().WaitForStanza(ServiceSeller, "<message*<body>*", 1s);
    EXPECT_EQ(sent.find("******"), std::string::npos) << sent;
    e2e.SaveScreen("sent");
}

TEST_F(ServiceEndToEnd, TheMerchantEndsTheServiceAndTheBuyerIsTold)
{
    ClickFromBottomRight(EndServiceFromRight, BottomRowFromBottom);
    e2e.SaveScreen("asked");
    // The question's "确定".
    e2e.Key("Return");
    const std::string end = Sent("<message*to=\"buyer@im.korvex.test\"*endService*");
    EXPECT_FALSE(end.empty());
    EXPECT_NE(end.find("客服已结束此次服务！"), std::string::npos) << end;
    EXPECT_TRUE(e2e.Platform().GetIMServer().WaitForRequest("im/serve/endService", 30s).has_value());
    e2e.SaveScreen("ended");
}

TEST_F(ServiceEndToEnd, ABuyerHandedToAPreSaleColleagueGoesOnceTheColleagueAccepts)
{
    ASSERT_TRUE(Xmpp().Push(ServiceSeller, ParseStanza("<presence from='" + std::string(ServicePreSale) + "/pc' to='" +
                                                       ServiceSeller + "'/>")));
    ClickFromBottomRight(TransferFromRight, ToolbarFromBottom);
    e2e.SaveScreen("menu");
    // The first group, "售前", and in it the first colleague present, 小美.
    e2e.Key("Down");
    e2e.Key("Right");
    e2e.Key("Return");
    e2e.SaveScreen("reason");
    e2e.Paste("请跟进");
    e2e.Key("ctrl+Return");
    const std::string request = Sent("<message*to=\"xiaomei@im.korvex.test\"*requestShift*");
    ASSERT_FALSE(request.empty()) << "no offer to the colleague";
    ASSERT_TRUE(Xmpp().Push(ServiceSeller,
                            ParseStanza(ServiceChat("e2e-yes", ServicePreSale, "好的",
                                                    "<subject value='buyer@im.korvex.test'>responseShiftYes</subject>"))));
    const std::string handOver = Sent("<message*to=\"buyer@im.korvex.test\"*shiftKf*");
    EXPECT_FALSE(handOver.empty()) << "the buyer was not handed over";
    e2e.SaveScreen("handed");
}
