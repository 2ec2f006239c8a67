// What the chat window does with its answers: notices to the account's other terminals, the
// answers handed on to the conversation panels, quick start and the end of a service.
#include "ChatWindowFixture.h"
#include "GroupListBox.h"
#include "UserInfo.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttp.h"
#include "chat/flows/ChatHttpAnswers.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "delegates/HttpTranscationDelegate.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultFriends.h"
#include "protocol/HttpResultQueryProductInfo.h"
#include "protocol/HttpResultQueryUserByShopId.h"
#include "protocol/HttpResultQueryUserByUserId.h"
#include "protocol/HttpResultSendKorvexMsg.h"
#include "protocol/UpdateSignatureResult.h"

using namespace std::chrono_literals;

// Puts answers before the chat window and watches what it does with them. Most go the whole way: a
// request leaves through the delegate or Post(), the test server replies, and the window gets the
// answer while events are pumped. Answer() skips the network and dispatches a finished result. The
// effects are read from the trail of panel notices, from the stanzas the XMPP server received from
// the seller, and from the window's lists. SetUp() opens the buyer's conversation first, because
// the panel notices need a panel to go to.
class ChatHttpAnswersTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        requests.SetOwner(chat);
        Know(Buyer);
        ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
        // Opening the conversation may leave entries of its own, and PanelSaw() searches the whole
        // trail.
        trail.clear();
    }

    // A request of the chat window that no builder of it sends yet.
    void Post(MSG_TYPE type, const wxString& address, const std::vector<std::pair<wxString, wxString>>& params,
              IMsgResult* parser)
    {
        HttpUiDelegate& http = ui->GetHttpDelegate();
        HttpMessage* message = http.CreateHttpMessage(chat, type);
        message->SetAddress(address);
        for (const auto& [key, value] : params)
            message->AddParam(key, value, true);
        // The parser goes along with the message, and the message itself is handed to the
        // delegate; callers pass a new parser and delete neither.
        message->SetMsgResult(parser);
        http.PostHttpMessage(message);
    }

    // The window told the buyer's panel.
    bool PanelSaw(const char* what)
    {
        // The whole entry has to match, for example "panel", the buyer's jid and "order" with
        // single spaces. An entry that came before the call counts too, since the trail is
        // searched from its start.
        const wxString entry = wxString("panel ") + Buyer + " " + what;
        return PumpUntil([&] { return std::find(trail.begin(), trail.end(), entry) != trail.end(); }, 20s);
    }

    // The next stanza holding both texts after the `before` ones there were, pumping the UI
    // meanwhile: the window sends from its answers.
    std::string NextStanza(const std::string& text, const std::string& also, size_t before)
    {
        std::string found;
        PumpUntil([&] {
            // Each turn counts again from the first stanza. The counter moves only when both texts
            // are found, so with `before` at 2 the third match is returned. After 20 seconds
            // without one the result stays empty, and the callers' searches in it fail.
            size_t seen = 0;
            for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
                if (stanza.find(text) != std::string::npos && stanza.find(also) != std::string::npos && ++seen > before)
                {
                    found = stanza;
                    return true;
                }
            return false;
        }, 20s);
        return found;
    }

    // Counts stanzas, not occurrences, and does not wait: it tells what has arrived so far. A zero
    // means something only after a stanza sent later has been seen.
    size_t StanzasLike(const std::string& text)
    {
        size_t count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // An answer that went through with "data" true, handed to the window as the bus does.
    void Answer(MSG_TYPE type, const std::vector<std::pair<wxString, wxString>>& params, IMsgResult* parser)
    {
        // This method keeps the message, and the window only borrows it for the dispatch; both are
        // gone when the method returns.
        std::unique_ptr<HttpMessage> message(ui->GetHttpDelegate().CreateHttpMessage(chat, type));
        for (const auto& [key, value] : params)
            message->AddParam(key, value, false);
        // The result is parsed before it is attached, so the window finds it complete, as it would
        // after a real reply.
        parser->ParseInternal(web::json::value::boolean(true));
        message->SetMsgResult(parser);
        UiParamHttp answer({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, message.get());
        ui->Dispatch(&answer);
    }

    HttpTranscationDelegate requests;
};

TEST_F(ChatHttpAnswersTest, ContactChangesAreToldToTheOtherTerminals)
{
    struct Case
    {
        const char* name;
        // Run later, inside the loop, so that the stanzas already there can be counted first.
        std::function<void()> post;
        const char* value;
    };
    // Group 1 is the black list and 0 the friends. The notice carries "1" for a contact put on the
    // black list and "0" for one taken off it, whether it moves to the friends or is deleted.
    const std::vector<Case> cases = {
        {"13 to the black list", [&] { requests.InsertFriendsInfo(BuyerTwo, 1, 0); }, "\"1\""},
        {"14 from the black list to the friends", [&] { requests.UpdateFriendsInfo(BuyerThree, 0, 1); }, "\"0\""},
        {"15 off the black list", [&] { requests.DeleteFriendsInfo(Colleague, 1); }, "\"0\""},
    };
    Know(BuyerTwo);
    Know(BuyerThree);
    for (const Case& row : cases)
    {
        // Counted before the request goes out. Without it the second row would be satisfied by the
        // first row's notice.
        const size_t before = StanzasLike("blacklist-change");
        row.post();
        const std::string sent = NextStanza("blacklist-change", "", before);
        EXPECT_NE(sent.find(row.value), std::string::npos) << row.name << ": " << sent;
    }
    // The friend list follows the answers: the second buyer stands in the black list, the
    // third among the friends.
    GroupListBox* friends = chat->GetNavigationPanel()->GetFriendList();
    EXPECT_NE(ChatNavigationPanel::FindRow(friends, UserInfo::GetBlacklistGroupName(), BuyerTwo), GroupListBox::InvalidId);
    EXPECT_NE(ChatNavigationPanel::FindRow(friends, UserInfo::GetDefaultGroupName(), BuyerThree), GroupListBox::InvalidId);
    // Counts contacts, not notices: each of the three must be named in at least one stanza.
    size_t notices = 0;
    for (const char* jid : {BuyerTwo, BuyerThree, Colleague})
        notices += StanzasLike(jid) > 0 ? 1 : 0;
    EXPECT_EQ(notices, 3u);

    // A friend's removal, or a friend added who was no black-listed contact, tells nobody: the
    // notices leave in order, so none of theirs comes before the star mark's.
    Answer(MSG_DELETE_FRIEND, {{"friendJid", "friend1@im.korvex.test"}, {"groupType", "0"}}, new HttpResultFriends());
    // What matters here is where the contact came from: with groupFrom "0" it was not on the black
    // list, so the other terminals have nothing to change.
    Answer(MSG_INSERT_FRIEND, {{"friendJid", "friend2@im.korvex.test"}, {"groupType", "0"}, {"groupFrom", "0"}},
           new HttpResultFriends());
    Answer(MSG_UPDATE_STAR_MARK, {{"servedJid", Buyer}, {"starMark", "2"}}, new UpdateSignatureResult());
    const std::string star = NextStanza("starmark-change", "", 0);
    EXPECT_NE(star.find(Buyer), std::string::npos) << star;
    EXPECT_EQ(StanzasLike("friend1@"), 0u);
    EXPECT_EQ(StanzasLike("friend2@"), 0u);
    // The answer also marks the buyer's own row, with the same number that went out as starMark.
    EXPECT_EQ(Served()->GetItemStarState(RowOf(Buyer)), 2);
}

TEST_F(ChatHttpAnswersTest, AnswersAboutTheBuyerReachItsPanel)
{
    struct Case
    {
        const char* name;
        std::function<void()> post;
        const char* told;
    };
    // Only the last row uses this address, so the failure can be queued here without touching the
    // others.
    platform.GetIMServer().AnswerOnce("im/msg/addKorvexMsg", CannedReply::Envelope(500));
    const std::vector<Case> cases = {
        {"20 last device", [&] { requests.GetUserLastLoginDevice(Buyer, Buyer); }, "device"},
        {"28 order", [&] { requests.GetBuyerSimpleOrderInfo(Buyer, "O-20251201-001", "7"); }, "order"},
        {"29 product", [&] {
             Post(MSG_PRODUCT_BY_KXID, "im/infoforwaiter/getProductInfoByKxid",
                  {{"UUID", "u-1"}, {"kxid", "KX100"}, {"userjid", Buyer}}, new HttpResultQueryProductInfo());
         }, "product"},
        {"35 failed platform message", [&] {
             Post(MSG_SEND_KORVEX_MSG, "im/msg/addKorvexMsg",
                  {{"senderjid", Seller}, {"accepterjid", Buyer}, {"message", "hi"}}, new HttpResultSendKorvexMsg());
         }, "site message"},
    };
    // The trail is not cleared between rows. That works because each row waits for a word that no
    // other row uses.
    for (const Case& row : cases)
    {
        row.post();
        EXPECT_TRUE(PanelSaw(row.told)) << row.name;
    }
}

TEST_F(ChatHttpAnswersTest, QuickStartSendsPresenceToTheFoundUserOrSaysItFailed)
{
    Post(MSG_BUYER_BY_USER_ID, "im/user/buyerInfoByUserId", {{"userId", "10001"}, {"isShouldNew", "1"}},
         new HttpResultQueryUserByUserId());
    // A presence with an addressee goes to one user; the general one sent at login has none.
    // Asking for "to=" keeps the two apart.
    const std::string presence = NextStanza("<presence", "to=", 0);
    EXPECT_NE(presence, "");

    // Has to be arranged before the request: the failure message opens while events are pumped and
    // would otherwise hold the test.
    AnswerNextModal(wxID_OK);
    platform.GetIMServer().AnswerOnce("im/allocation/sellerallocation",
                                      CannedReply::Envelope(200, web::json::value::string("")));
    Post(MSG_ALLOCATE_BY_SHOP, "im/allocation/sellerallocation", {{"busUid", "1"}},
         new HttpResultQueryUserByShopId());
    ASSERT_TRUE(PumpUntil([&] { return modalsAnswered == 1; }, 20s));
}

TEST_F(ChatHttpAnswersTest, AnEndedServiceTellsThePanelsAndClosesTheConversation)
{
    web::json::value ended = web::json::value::object();
    // The outcome is the text "true" inside "results", not a JSON boolean.
    ended["results"] = web::json::value::string("true");
    platform.GetIMServer().AnswerOnce("im/serve/endService", CannedReply::Envelope(200, ended));
    requests.QueryServeRelation(Buyer, true);
    // The notice to the panel is awaited first, then the row's removal; RowOf() is negative once
    // the buyer has no row. The trail keeps the notice even after the panel is gone.
    ASSERT_TRUE(PanelSaw("service end"));
    EXPECT_TRUE(PumpUntil([&] { return RowOf(Buyer) < 0; }, 20s));
}

TEST(ChatHttpAnswersTipTest, AFriendsNameIsShownAsText)
{
    // The tip is markup, so the characters of a name have to be escaped: "<" must come out as
    // "&lt;" for the name to be read as written.
    const wxString tip = ChatHttpAnswers::FriendMovedTip("<img src=x onerror=alert(1)>", true);
    EXPECT_EQ(tip.find("<img"), wxString::npos);
    EXPECT_NE(tip.find("&lt;img src=x onerror=alert(1)&gt;"), wxString::npos);
}
