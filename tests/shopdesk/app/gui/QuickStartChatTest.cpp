/*
 * Runs the real quick start module against test servers, from a link message to the chat it opens.
 * A link goes over the bus, the module looks the person up over HTTP, and the recorder in place of
 * the chat window notes the JID it is told to open. Links sent before the login wait for it and
 * are replayed after a short delay. Failed lookups raise a modal tip, which a timer of the fixture
 * reads and closes so that the test can go on.
 */
#include <string>
#include <vector>

#include <wx/stattext.h>

#include "../../delegates/gui/LoggedInDelegates.h"
#include "RoundedCornerButton.h"
#include "app/AppInstanceManager.h"
#include "app/QuickStartChat.h"
#include "bus/ChatCommand.h"
#include "bus/MainBarCommand.h"
#include "bus/QuickStartCommand.h"
#include "bus/UiModuleId.h"
#include "dialogs/UserTipDialog.h"

namespace
{
const std::string BuyerLookupPath = "im/user/buyerInfoByUserId";
const std::string ShopLookupPath = "im/allocation/sellerallocation";

struct Link
{
    std::string userId;
    std::string sellerId;
};

// What the merchant was shown of a failed lookup.
struct ShownTip
{
    wxString text;
    int buttons = 0;
    wxString firstLabel;
};

// Module 6 as the program builds it, on the real bus and engine; the chat window and the main
// bar are recorders that write down the JIDs they are asked to open.
class QuickStartChatTest : public LoggedInDelegates
{
protected:
    void SetUp() override
    {
        LoggedInDelegates::SetUp();
        // The failure tip reads its pictures from the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        // The creator keeps a pointer to the module it builds, so that ReplayDone can look at its
        // timer, and shortens the replay delay from one second to 20 ms.
        ui->GetFactory().SetCreator(UI_QUICK_START, [this](wxWindow*) {
            module = new QuickStartChat(&instances);
            module->SetReplayDelay(std::chrono::milliseconds(20));
            return module;
        });
        // Any chat window built so far is closed first; the create message below then builds the
        // recorder.
        UiParam closeChat({UI_CHAT_WINDOW, UI_CMD_CLOSE});
        ui->Dispatch(&closeChat);
        RecordingModule::Install(UI_CHAT_WINDOW, log, true, -1, [this](RecordingModule*, UiParam* param) {
            if (param->GetCommand() == CHAT_CMD_OPEN)
                openedJids.push_back(param->GetParam("userjid"));
        });
        UiParam createChat({UI_CHAT_WINDOW, UI_CMD_CREATE});
        ui->Dispatch(&createChat);
        // Drops the messages of the set-up itself, since the tests compare the log exactly.
        log.updates.clear();
        // A modal tip runs an event loop of its own and holds up the code that opened it. Timer
        // events still arrive in that loop, so the tip can be answered from here.
        tipWatch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerTip(); });
        tipWatch.Start(10);
    }

    void TearDown() override
    {
        tipWatch.Stop();
        instances.Drop();
        LoggedInDelegates::TearDown();
    }

    // The create message comes first, so the module exists when the link reaches it, also before
    // the login.
    void SendLink(const Link& link)
    {
        UiParam create({UI_QUICK_START, UI_CMD_CREATE});
        ui->Dispatch(&create);
        UiParam param(QUICK_START_CMD_BUYER_LINK);
        param.AddParam("userid", wxString::FromUTF8(link.userId.c_str()));
        param.AddParam("sellerid", wxString::FromUTF8(link.sellerId.c_str()));
        ui->Dispatch(&param);
    }

    // Unlike SendLink this sends no create message: a test that uses it before the login must
    // create the module itself.
    void SendShopLink(const std::string& shopId)
    {
        UiParam param(QUICK_START_CMD_SHOP_LINK);
        param.AddParam("shopid", wxString::FromUTF8(shopId.c_str()));
        ui->Dispatch(&param);
    }

    // Collects one field from each request whose path contains the given text. Repeated requests
    // stay in the result, so comparing it with a one-element list also proves that nothing was
    // asked twice.
    std::vector<std::string> Asked(const std::string& path, const std::string& field)
    {
        std::vector<std::string> values;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequestsTo("*" + path + "*"))
            values.push_back(request.Field(field));
        return values;
    }

    // Returns once at least this many chats were opened; the tests compare openedJids afterwards
    // to rule out extra ones.
    bool WaitForOpened(size_t count)
    {
        return PumpUntil([&] { return openedJids.size() >= count; }, std::chrono::seconds(20));
    }

    // A timer that has not started yet is not running either, so the answer means something only
    // after the login has started the replay.
    bool ReplayDone() const { return module && !module->GetReplayTimer().IsRunning(); }

    // What the module sent before has been answered once the chat a later shop link asks for
    // is open.
    void SyncWithShopLink()
    {
        SendShopLink("S-1");
        ASSERT_TRUE(PumpUntil([this] {
            return std::find(openedJids.begin(), openedJids.end(), "demo@im.korvex.test") != openedJids.end();
        }, std::chrono::seconds(20)));
    }

    // Reads the tip before ending it, because the code that opened it may destroy the window as
    // soon as its modal loop returns. Tips that are not modal are passed over, as EndModal is
    // valid only for a modal dialog.
    void AnswerTip()
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* tip = dynamic_cast<UserTipDialog*>(window);
            if (!tip || !tip->IsModal())
                continue;
            ShownTip shown;
            shown.text = tip->m_plainText->GetLabelText();
            shown.buttons = (tip->m_firstButton->IsShown() ? 1 : 0) + (tip->m_secondButton->IsShown() ? 1 : 0);
            shown.firstLabel = tip->m_firstButton->GetLabel();
            tips.push_back(shown);
            tip->EndModal(wxID_OK);
        }
    }

    AppInstanceManager instances;
    // Null until the creator has run for the first time.
    QuickStartChat* module = nullptr;
    std::vector<wxString> openedJids;
    std::vector<ShownTip> tips;
    wxTimer tipWatch;
};
} // namespace

TEST(QuickStartChatDelay, ALinkWaitsOneSecondAfterTheLogin)
{
    // Update is called directly, without bus or login, and no event loop runs here: the timer can
    // be inspected but does not fire, so the module gets by without an instance manager.
    QuickStartChat module(nullptr);
    UiParam loggedIn({UI_QUICK_START, UI_CMD_LOGGED_IN});
    module.Update(&loggedIn);
    EXPECT_TRUE(module.GetReplayTimer().IsRunning());
    EXPECT_TRUE(module.GetReplayTimer().IsOneShot());
    EXPECT_EQ(module.GetReplayTimer().GetInterval(), 1000);
}

TEST_F(QuickStartChatTest, ABuyerLinkBeforeLoginOpensTheChatAfterIt)
{
    SendLink({"10001", "10086"});
    EXPECT_TRUE(Asked(BuyerLookupPath, "userId").empty()) << "nothing is asked before the login";
    LogIn();
    ASSERT_TRUE(WaitForOpened(1));

    const std::vector<RecordedRequest> requests = platform.GetIMServer().GetRequests();
    const auto lookup = std::find_if(requests.begin(), requests.end(),
                                     [](const RecordedRequest& request) { return request.path.find(BuyerLookupPath) != std::string::npos; });
    ASSERT_NE(lookup, requests.end());
    EXPECT_EQ(lookup->Field("userId"), "10001");
    EXPECT_EQ(lookup->Field("isShouldNew"), "1");
    EXPECT_FALSE(platform.GetXmppServer()
                     .WaitForStanza(Seller, "<presence*to=\"buyer@im.korvex.test\"*", std::chrono::seconds(20))
                     .empty())
        << "the merchant's presence goes to the buyer directly";
    // The order is part of the check: the main bar hears of the chat first, then the chat window
    // is shown, and only then is it told whom to open.
    EXPECT_EQ(Only({BAR_CMD_CHAT_OPENED, CHAT_CMD_SHOW, CHAT_CMD_OPEN}), (std::vector<std::pair<int, int>>{{UI_MAIN_BAR, BAR_CMD_CHAT_OPENED}, {UI_CHAT_WINDOW, CHAT_CMD_SHOW}, {UI_CHAT_WINDOW, CHAT_CMD_OPEN}}));
    EXPECT_EQ(openedJids, std::vector<wxString>{"buyer@im.korvex.test"});
    // The buyer was not only opened but also entered among the known users.
    EXPECT_NE(UserManager::Instance()->GetUser("buyer@im.korvex.test"), nullptr);
    EXPECT_TRUE(instances.IsRegistered()) << "the login takes the seller's instance";
    EXPECT_TRUE(tips.empty());
}

struct PendingLinksCase
{
    const char* name;
    const char* userName;
    const char* password;
    // At most one id, since a later valid link replaces the one that was waiting.
    std::vector<Link> links;
    // The user id asked for after the login; empty when nothing may be asked.
    std::string asked;
};

// GoogleTest finds this overload by its name and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const PendingLinksCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class QuickStartPendingLinksTest : public QuickStartChatTest, public ::testing::WithParamInterface<PendingLinksCase>
{
};

TEST_P(QuickStartPendingLinksTest, OnlyTheLastValidLinkForTheLoggedInSellerIsReplayed)
{
    const PendingLinksCase& entry = GetParam();
    for (const Link& link : entry.links)
        SendLink(link);
    LogInAs(entry.userName, entry.password);
    const std::vector<std::string> expected = entry.asked.empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{entry.asked};
    // The replayed lookup and the shop link's travel side by side: the expected one is awaited
    // first, then the shop link shows that nothing more went out.
    if (!expected.empty())
    {
        EXPECT_TRUE(PumpUntil([&] { return Asked(BuyerLookupPath, "userId") == expected; }, std::chrono::seconds(20)));
    }
    // With no lookup expected there is nothing to wait for but the timer. Without this wait the
    // shop link could overtake the replay, and a wrong lookup would go unseen.
    ASSERT_TRUE(PumpUntil([this] { return ReplayDone(); }));
    SyncWithShopLink();
    // Compared a second time, because a surplus lookup could have followed the expected one after
    // the first comparison succeeded.
    EXPECT_EQ(Asked(BuyerLookupPath, "userId"), expected);
    EXPECT_TRUE(tips.empty());
}

// With two valid links 10002 replaces 10001, but a link with an empty id replaces nothing, so the
// earlier one is still asked for. A link for seller 10087 is dropped when demo logs in. So is
// kx20002 for demo2, since the seller id must match in letter case too.
INSTANTIATE_TEST_SUITE_P(
    Links, QuickStartPendingLinksTest,
    ::testing::Values(
        PendingLinksCase{"TwoLinks", "demo", "demo1234", {{"10001", "10086"}, {"10002", "10086"}}, "10002"},
        PendingLinksCase{"EmptyUserIdKeepsTheEarlier", "demo", "demo1234", {{"10001", "10086"}, {"", "10086"}}, "10001"},
        PendingLinksCase{"EmptySellerIdKeepsTheEarlier", "demo", "demo1234", {{"10002", "10086"}, {"10001", ""}}, "10002"},
        PendingLinksCase{"AnotherSeller", "demo", "demo1234", {{"10001", "10087"}}, ""},
        PendingLinksCase{"SellerInOtherLetterCase", "demo2", "demo5678", {{"10001", "kx20002"}}, ""}),
    [](const ::testing::TestParamInfo<PendingLinksCase>& info) { return std::string(info.param.name); });

TEST_F(QuickStartChatTest, AShopLinkAsksForTheShopsMerchant)
{
    LogIn();
    SendShopLink("S-2");
    ASSERT_TRUE(WaitForOpened(1));
    // The shop id travels as busUid to a lookup of its own, not to the buyer lookup.
    EXPECT_EQ(Asked(ShopLookupPath, "busUid"), std::vector<std::string>{"S-2"});
    EXPECT_EQ(openedJids, std::vector<wxString>{"shop2@im.korvex.test"});
    EXPECT_EQ(Only({BAR_CMD_CHAT_OPENED, CHAT_CMD_SHOW, CHAT_CMD_OPEN}), (std::vector<std::pair<int, int>>{{UI_MAIN_BAR, BAR_CMD_CHAT_OPENED}, {UI_CHAT_WINDOW, CHAT_CMD_SHOW}, {UI_CHAT_WINDOW, CHAT_CMD_OPEN}}));
}

TEST_F(QuickStartChatTest, AShopLinkBeforeLoginIsReplayedToo)
{
    UiParam create({UI_QUICK_START, UI_CMD_CREATE});
    ui->Dispatch(&create);
    SendShopLink("S-2");
    LogIn();
    ASSERT_TRUE(WaitForOpened(1));
    EXPECT_EQ(openedJids, std::vector<wxString>{"shop2@im.korvex.test"});
}

TEST_F(QuickStartChatTest, AFailedLookupTellsTheMerchantWithOneButton)
{
    struct Case
    {
        const char* name;
        std::function<void()> script;
        std::function<void()> send;
        const char* tip;
    };
    LogIn();
    const wxString buyerFailure = wxString::FromUTF8("快速启动买家聊天窗口，查询用户信息失败");
    const wxString shopFailure = wxString::FromUTF8("快速启动卖家聊天窗口，查询用户信息失败");
    HttpTestServer& server = platform.GetIMServer();
    // The unknown ids need no script, as the server's ordinary answer has no usable JID for them.
    // The other two cases arm a single reply with code 500, which the next lookup uses up, so it
    // does not leak into the following case.
    const Case cases[] = {
        {"unknown buyer (no JID)", [] {}, [this] { SendLink({"99999", "10086"}); }, "买家"},
        {"buyer lookup failed",
         [&server] { server.AnswerOnce(BuyerLookupPath, CannedReply::Envelope(500, web::json::value::null(), "x")); },
         [this] { SendLink({"10001", "10086"}); }, "买家"},
        {"unknown shop (empty JID)", [] {}, [this] { SendShopLink("S-404"); }, "卖家"},
        {"shop lookup failed",
         [&server] { server.AnswerOnce(ShopLookupPath, CannedReply::Envelope(500, web::json::value::null(), "x")); },
         [this] { SendShopLink("S-1"); }, "卖家"},
    };
    for (const Case& entry : cases)
    {
        // Emptied each round, so that front() is the tip of this case and not of the one before.
        tips.clear();
        entry.script();
        entry.send();
        ASSERT_TRUE(PumpUntil([this] { return !tips.empty(); }, std::chrono::seconds(20))) << entry.name;
        // The tip column only selects the sentence: 买家 stands for the buyer's failure text,
        // anything else for the shop's.
        EXPECT_EQ(tips.front().text, std::string(entry.tip) == "买家" ? buyerFailure : shopFailure) << entry.name;
        EXPECT_EQ(tips.front().buttons, 1) << entry.name;
        EXPECT_EQ(tips.front().firstLabel, wxString::FromUTF8("确定")) << entry.name;
    }
    // openedJids is not cleared between the rounds, so this one check covers all four cases.
    EXPECT_TRUE(openedJids.empty());
    EXPECT_TRUE(Only({17, 24, 41}).empty());
}
