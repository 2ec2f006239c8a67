#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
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
const char* const ConversationBuyer = "buyer@im.korvex.test";
const char* const ConversationPreSale = "xiaomei@im.korvex.test";
// A picture of the program's own art with a wide band of one blue, easy to find on the screen.
const char* const ConversationPicture = "suggestion-title.png";
constexpr EndToEnd::Colour ConversationPictureBlue{0, 153, 213};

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

// How many rows of the history column cross a long run of the picture's blue.
int ConversationPictureRows(EndToEnd& e2e, EndToEnd::WindowId chat, const EndToEnd::Geometry& geometry)
{
    int rows = 0;
    for (int y = HistoryTop; y < geometry.height - 220; y += 6)
    {
        int run = 0;
        bool found = false;
        for (int x = HistoryLeft; x < geometry.width - 400 && !found; x += 4)
        {
            run = e2e.WindowPixel(chat, x, y) == ConversationPictureBlue ? run + 1 : 0;
            found = run >= 10;
        }
        rows += found ? 1 : 0;
    }
    return rows;
}

// The text of a message stanza's body; empty without one.
std::string ConversationBody(const std::string& stanza)
{
    const XmlElement message = ParseStanza(stanza);
    const XmlElement* body = message.FirstChild("body", XmppNamespaces::Client);
    return body ? body->GetText() : std::string();
}

// The times "HH:MM:SS" of a text, in the order they stand.
std::vector<std::string> ConversationTimes(const std::string& text)
{
    static const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    std::vector<std::string> times;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), time); match != std::sregex_iterator(); ++match)
        times.push_back(match->str());
    return times;
}

// The demo buyer's newest message in the platform's history, as the program shows its time.
std::string ConversationNewestHistoryTime()
{
    const std::time_t newest = 1764547200 + 299 * 90;
    std::tm local{};
    localtime_r(&newest, &local);
    char text[16];
    std::strftime(text, sizeof(text), "%H:%M:%S", &local);
    return text;
}

// Logged in as the demo merchant, with the platform's XMPP server at hand.
class ConversationEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr); }

    void TearDown() override
    {
        if (HasFailure())
            Screenshot(e2e, "failed");
    }

    const XmppTestServerRemote& Xmpp() { return e2e.Platform().GetXmppServer(); }

    // A chat message from the buyer; waits until the program has taken it.
    void BuyerWrites(const std::string& id, const std::string& body, const std::string& from = ConversationBuyer,
                     const std::string& extra = std::string())
    {
        ASSERT_TRUE(Xmpp().Push(ConversationSeller,
                                ParseStanza("<message id='" + id + "' type='chat' from='" + from + "/pc' to='" +
                                            ConversationSeller + "'><body>" + body + "</body>" + extra + "</message>")));
        ASSERT_FALSE(Xmpp().WaitForStanza(ConversationSeller, "<ack id=\"" + id + "\"*", 30s).empty());
    }

    void OpenChat()
    {
        chat = OpenChatWindowFromMainBar(e2e);
        ASSERT_NE(chat, 0u) << "no chat window";
        geometry = e2e.WindowGeometry(chat);
        // No window manager: the window takes the keyboard only when told.
        e2e.Focus(chat);
    }

    // A point of the chat window counted from its right and bottom edges, where the centre's
    // bottom row and toolbar stand.
    void ClickFromBottomRight(int fromRight, int fromBottom)
    {
        e2e.Click(chat, geometry.width - fromRight, geometry.height - fromBottom);
    }

    void Answer(const std::string& text)
    {
        ClickFromBottomRight(geometry.width - 480, 100);
        e2e.Paste(text);
        e2e.Key("Return");
    }

    // A dialog of the program over the chat window, smaller than it, waiting for it; 0 when none
    // came.
    EndToEnd::WindowId WaitForDialog()
    {
        EndToEnd::WindowId dialog = 0;
        WaitUntil([&] {
            dialog = VisibleProgramWindow(e2e, [](const EndToEnd::Geometry& g) {
                return g.width >= 400 && g.width <= 520 && g.height >= 200 && g.height <= 300;
            });
            return dialog != 0;
        }, 30s);
        if (dialog != 0)
            e2e.Focus(dialog);
        return dialog;
    }

    // The first message the merchant sent that matches the pattern, waiting for it.
    std::string Sent(const std::string& pattern) { return Xmpp().WaitForStanza(ConversationSeller, pattern, 30s); }

    // The own avatars down the centre column's history.
    // Own avatars beside the newest item, at the bottom of the history: the pulled history
    // above may hold the merchant's earlier answers, and its scroll bar moves the column.
    int OwnAvatars() { return ConversationOwnAvatars(e2e, chat, 685, geometry.height - 300, geometry.height - 220); }

    // Where the conversation's controls stand, from the chat window's right and bottom edges.
    static constexpr int EndServiceFromRight = 442;
    static constexpr int BottomRowFromBottom = 26;
    static constexpr int TransferFromRight = 636;
    static constexpr int ToolbarFromBottom = 213;

    EndToEnd e2e;
    EndToEnd::WindowId chat = 0;
    EndToEnd::Geometry geometry{};
};
}

// A buyer writes, the merchant opens the conversation from the main bar, answers with Return,
// and the answer reaches the platform and shows in the history as the merchant's own.
TEST_F(ConversationEndToEnd, TheMerchantAnswersABuyerFromTheConversationPanel)
{
    BuyerWrites("e2e-1", "你好");
    OpenChat();
    ASSERT_TRUE(WaitUntil([&] { return OwnAvatars() == 0; }, 10s));

    Answer("好的");
    EXPECT_FALSE(Sent("<message*<body>好的</body>*").empty());
    EXPECT_TRUE(WaitUntil([&] { return OwnAvatars() > 0; }, 10s)) << "the sent item does not show";
}

// The platform never acknowledges an answer: once the wait for its ack is over, the answer
// carries the failure mark; a click on the mark sends it again under its own id, the platform
// takes the message once, and the mark goes.
TEST_F(ConversationEndToEnd, AnUnacknowledgedAnswerIsMarkedFailedAndResentUnderItsOwnId)
{
    BuyerWrites("e2e-2", "发货了吗");
    OpenChat();
    const int height = geometry.height;

    Xmpp().WithholdAcks('1', true);
    Answer("已经发货");
    const std::string first = Sent("<message*<body>已经发货</body>*");
    ASSERT_FALSE(first.empty());
    const std::string id = ParseStanza(first).GetAttr("id");

    // The program waits 30 seconds for an ack.
    std::pair<int, int> mark{-1, -1};
    EXPECT_TRUE(WaitUntil([&] { return (mark = ConversationFailureMark(e2e, chat, HistoryTop, height - 220)).first >= 0; },
                          60s))
        << "no failure mark";
    Screenshot(e2e, "failure-mark");
    ASSERT_GE(mark.first, 0);

    Xmpp().WithholdAcks('1', false);
    e2e.Click(chat, mark.first + 2, mark.second + 2);
    EXPECT_TRUE(WaitUntil(
        [&] {
            size_t copies = 0;
            for (const std::string& stanza : Xmpp().GetReceived(ConversationSeller))
                copies += stanza.find("id=\"" + id + "\"") != std::string::npos ? 1 : 0;
            return copies == 2;
        },
        30s))
        << "not sent again under its id";
    EXPECT_TRUE(WaitUntil([&] { return ConversationFailureMark(e2e, chat, HistoryTop, height - 220).first < 0; }, 10s))
        << "the mark stays";
    Screenshot(e2e, "resent");
    const std::vector<std::string> taken = Xmpp().GetTakenMessageIds(ConversationSeller);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), id), 1);
}

// The conversation opens with the platform's newest messages above the line, oldest to newest
// top to bottom, and the buyer's new message below them.
TEST_F(ConversationEndToEnd, TheConversationOpensWithItsNewestMessagesInTimeOrder)
{
    BuyerWrites("e2e-3", "你好");
    OpenChat();
    // Everything the history shows, selected with the mouse from its top to its bottom and
    // copied as the merchant copies it.
    std::string copied;
    ASSERT_TRUE(WaitUntil([&] {
        e2e.RunTool("xdotool", {"mousemove", std::to_string(geometry.x + HistoryLeft + 40), std::to_string(geometry.y + HistoryTop)});
        e2e.RunTool("xdotool", {"mousedown", "1"});
        e2e.RunTool("xdotool", {"mousemove", std::to_string(geometry.x + geometry.width - 400),
                                std::to_string(geometry.y + geometry.height - 230)});
        e2e.RunTool("xdotool", {"mouseup", "1"});
        e2e.Key("ctrl+c");
        try
        {
            copied = e2e.RunTool("xclip", {"-o", "-selection", "clipboard"});
        }
        catch (const std::exception&)
        {
            copied.clear();
        }
        return copied.find("你好") != std::string::npos && ConversationTimes(copied).size() >= 4;
    }, 30s)) << copied;
    Screenshot(e2e, "history-order");
    std::vector<std::string> times = ConversationTimes(copied);
    // The new message, written today, stands last.
    times.pop_back();
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << copied;
    EXPECT_EQ(times.back(), ConversationNewestHistoryTime()) << copied;
    EXPECT_GT(copied.rfind("你好"), copied.find(times.back())) << copied;
}

// A picture pasted into the editor goes to the buyer as a picture on the platform's file
// server: its real address, which the upload answer names by 127.0.0.1, not a masked link. It
// shows in the merchant's history as a picture, as one that the buyer sends does.
TEST_F(ConversationEndToEnd, PicturesGoAndComeAsPictures)
{
    BuyerWrites("e2e-4", "有实物图吗");
    OpenChat();
    const FileServerRemote& files = e2e.Platform().GetFileServer();
    std::ifstream pictureFile(e2e.Installed("images/" + std::string(ConversationPicture)), std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(pictureFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(picture.empty());

    // On the clipboard as a picture, pasted into the editor and sent with Return.
    e2e.RunTool("sh", {"-c", "xclip -selection clipboard -t image/png -i '" + e2e.Installed("images/" + std::string(ConversationPicture)) +
                                 "' >/dev/null 2>&1 &"});
    ClickFromBottomRight(geometry.width - 480, 100);
    e2e.Key("ctrl+v");
    e2e.Key("Return");
    const std::string sent = Sent("<message*<body>[img:*</body>*");
    ASSERT_FALSE(sent.empty());
    const std::string body = ConversationBody(sent);
    EXPECT_TRUE(std::regex_match(body, std::regex("\\[img:" + files.GetAddress() + "/files/upload-[0-9]+\\]"))) << body;
    EXPECT_TRUE(WaitUntil([&] { return ConversationPictureRows(e2e, chat, geometry) > 0; }, 20s))
        << "the sent picture does not show";
    Screenshot(e2e, "picture-sent");
    const int sentRows = ConversationPictureRows(e2e, chat, geometry);

    files.AddFile("/files/buyer-picture.png", picture);
    BuyerWrites("e2e-5", "[img:" + files.GetAddress() + "/files/buyer-picture.png]");
    EXPECT_TRUE(WaitUntil([&] { return ConversationPictureRows(e2e, chat, geometry) > sentRows; }, 20s))
        << "the buyer's picture does not show";
    Screenshot(e2e, "picture-received");
}

// "结束服务" and its question's "确定": the buyer receives the end of the service and the
// platform ends it.
TEST_F(ConversationEndToEnd, TheMerchantEndsTheServiceAndTheBuyerIsTold)
{
    BuyerWrites("e2e-6", "谢谢，没有问题了");
    OpenChat();
    ClickFromBottomRight(EndServiceFromRight, BottomRowFromBottom);
    const EndToEnd::WindowId question = WaitForDialog();
    ASSERT_NE(question, 0u) << "no question";
    Screenshot(e2e, "end-asked");
    // Its "确定", left of the middle of its button row.
    const EndToEnd::Geometry asked = e2e.WindowGeometry(question);
    e2e.Click(question, asked.width / 2 - 70, asked.height - 41);
    const std::string end = Sent("<message*to=\"buyer@im.korvex.test\"*endService*");
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(ConversationBody(end), "客服已结束此次服务！") << end;
    EXPECT_TRUE(e2e.Platform().GetIMServer().WaitForRequest("im/serve/endService", 30s).has_value());
    Screenshot(e2e, "ended");
}

// The merchant hands the buyer to 小美 of "售前" from the transfer menu; 小美 accepts, and the
// buyer is told the new colleague.
TEST_F(ConversationEndToEnd, ABuyerHandedToAPreSaleColleagueGoesOnceTheColleagueAccepts)
{
    // The buyer and the colleague are online: an offline buyer cannot be handed over.
    ASSERT_TRUE(Xmpp().Push(ConversationSeller, ParseStanza("<presence from='" + std::string(ConversationBuyer) +
                                                            "/pc' to='" + ConversationSeller + "'/>")));
    ASSERT_TRUE(Xmpp().Push(ConversationSeller, ParseStanza("<presence from='" + std::string(ConversationPreSale) +
                                                            "/pc' to='" + ConversationSeller + "'/>")));
    BuyerWrites("e2e-7", "我想问一下售前问题");
    OpenChat();
    ClickFromBottomRight(TransferFromRight, ToolbarFromBottom);
    Screenshot(e2e, "transfer-menu");
    // The first group, "售前", and in it the first colleague present, 小美.
    e2e.Key("Down");
    e2e.Key("Right");
    e2e.Key("Return");
    const EndToEnd::WindowId reason = WaitForDialog();
    ASSERT_NE(reason, 0u) << "no reason dialog";
    e2e.Paste("请跟进");
    Screenshot(e2e, "transfer-reason");
    // Its "转接", at the right end of its button row.
    const EndToEnd::Geometry asked = e2e.WindowGeometry(reason);
    e2e.Click(reason, asked.width - 60, asked.height - 34);
    const std::string offer = Sent("<message*to=\"xiaomei@im.korvex.test\"*requestShift*");
    ASSERT_FALSE(offer.empty()) << "no offer to the colleague";
    BuyerWrites("e2e-8", "好的", ConversationPreSale,
                "<subject value='" + std::string(ConversationBuyer) + "'>responseShiftYes</subject>");
    const std::string handOver = Sent("<message*to=\"buyer@im.korvex.test\"*shiftKf*");
    EXPECT_FALSE(handOver.empty()) << "the buyer was not handed over";
    Screenshot(e2e, "handed-over");
}
