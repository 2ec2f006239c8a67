// The transfer, end-service and invitation actions on a real conversation panel in the real
// chat window: what they leave in the history, how the server's answers reach the panel and
// how a closing panel ends them.
#include <algorithm>
#include <optional>

#include <cpprest/json.h>

#include "Clicks.h"
#include "ConversationPanelFixture.h"
#include "ModalScript.h"
#include "RoundedCornerButton.h"
#include "chat/conversation/ChatPanelTransfer.h"
#include "chat/conversation/ChatServiceEnd.h"
#include "delegates/HttpTranscationDelegate.h"

namespace
{
using namespace std::chrono_literals;

// Integer mean of the three channels, from 0 for black to 255 for white, so a larger result means
// a paler colour: (200, 200, 203) gives 201.
int Grey(const wxColour& colour)
{
    return (colour.Red() + colour.Green() + colour.Blue()) / 3;
}
}

// Each test drives the fixture's panel and then checks up to three places: the history entries,
// the stanzas the XMPP server got from the seller, and the boxes the merchant saw. Answers to
// modal boxes have to be scripted before the action that opens them.
class PanelServiceActionsTest : public ConversationPanelTest
{
protected:
    // The count covers everything the seller has sent so far in the test, so callers compare with
    // a running total rather than with the effect of one step. The leading ">" and the closing tag
    // pin the whole subject text: "Shift" would not match a requestShift stanza, while attributes
    // on the opening tag do no harm.
    int SentWith(const std::string& subject)
    {
        int count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.find(">" + subject + "</subject>") != std::string::npos ? 1 : 0;
        return count;
    }

    ModalScript modals;
};

TEST_F(PanelServiceActionsTest, EndOfServiceShowsForABuyerAndWorksExactlyWhileTheMerchantServes)
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(Buyer);
    wxWindow* end = Control("结束服务");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->IsShown());
    // Going back to false at the end shows that the button is also taken away again, not merely
    // given once.
    for (const bool serving : {false, true, false})
    {
        buyer->SetIsServing(serving);
        // The call carries only the jid, so the flag has to be on the user record before it.
        EXPECT_TRUE(panel->UpdateServingState(Buyer));
        EXPECT_EQ(end->IsEnabled(), serving);
    }

    // A colleague's conversation has no service to end.
    const char* const colleague = "xiaomei@im.korvex.test";
    Know(colleague);
    // The id type has to be known before the conversation is inserted, because it is what makes
    // this contact a colleague; 3 is that type.
    ASSERT_TRUE(WaitForIdType(colleague, 3));
    ASSERT_TRUE(chat->Conversations().InsertConversation(colleague, false, true));
    // From here on the control lookups are meant for the colleague's panel, while "end" still
    // points to the button of the buyer's.
    panel = chat->Conversations().Panels().at(colleague);
    ASSERT_NE(Control("结束服务"), nullptr);
    EXPECT_FALSE(Control("结束服务")->IsShown());
}

TEST_F(PanelServiceActionsTest, TheServersAnswerToAnEndOfServiceReachesThePanel)
{
    web::json::value refused = web::json::value::object();
    refused["results"] = web::json::value::string("false");
    struct Case
    {
        const char* name;
        std::optional<CannedReply> reply;  // none: the platform ends the service itself
        const char* tip;  // the box the merchant reads before the panel is told; none when empty
        bool ended;
    };
    // The failures come first: the served buyer is only ended once.
    const Case cases[] = {
        {"the server says false", CannedReply::Envelope(200, refused), "结束服务失败", false},
        {"the server fails", CannedReply::Envelope(500, web::json::value::null(), "<b>服务繁忙</b>"),
         "服务器返回错误：<b>服务繁忙</b>", false},
        {"the server ends it", std::nullopt, "", true},
    };
    ASSERT_TRUE(platform.IsServing(Seller, Buyer));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.reply)
            platform.GetIMServer().AnswerOnce("im/serve/endService", *c.reply);
        // The list of seen boxes grows over all the cases, so each case measures from its own
        // start: the totals go from 0 to 2, then 4, then 5.
        const size_t boxes = modals.seen.size();
        // One OK is for the confirmation, and a failure needs a second one for its error box. Both
        // are queued before the press because the boxes open as a result of it.
        modals.ThenAnswer(wxID_OK);
        if (*c.tip)
            modals.ThenAnswer(wxID_OK);
        PressButton(Control("结束服务"));
        // Told the end, the panel turns read-only; told the failure, it gives the button back.
        ASSERT_TRUE(PumpUntil([&] {
            // An enabled end button proves nothing by itself, since it was enabled before the
            // press too. The two further boxes, confirmation and error, show that the refusal has
            // arrived.
            return c.ended ? !Control("发送")->IsEnabled()
                           : Control("结束服务")->IsEnabled() && modals.seen.size() == boxes + 2;
        }, 20s));
        ASSERT_EQ(modals.seen.size(), boxes + (*c.tip ? 2u : 1u));
        if (*c.tip)
        {
            EXPECT_EQ(modals.seen.back(), wxString::FromUTF8(c.tip));
        }
        // Ending the service removes the buyer's row from the list, as checked below, but the
        // panel itself stays open for reading.
        ASSERT_EQ(chat->Conversations().Panels().count(Buyer), 1u);
        for (const char* control : {"发送", "结束服务", "发送图片", "发送表情", "发送文件", "截屏", "快捷短语"})
            EXPECT_EQ(Control(control)->IsEnabled(), !c.ended) << control;
        EXPECT_EQ(panel->GetInputView()->IsEnabled(), !c.ended);
        EXPECT_EQ(platform.IsServing(Seller, Buyer), !c.ended);
        EXPECT_EQ(RowOf(Buyer) >= 0, !c.ended);
    }
    // One stanza for each case: the refused attempts announce the end of service as well, so the
    // total is three and not one.
    EXPECT_TRUE(PumpUntil([&] { return SentWith("endService") == 3; }, 20s));
}

TEST_F(PanelServiceActionsTest, AfterTheEndTheButtonUnderThePointerWearsItsDisabledFace)
{
    UserManager::Instance()->GetUser(Buyer)->SetIsServing(true);
    ASSERT_TRUE(panel->UpdateServingState(Buyer));
    auto* end = dynamic_cast<RoundedCornerButton*>(Control("结束服务"));
    ASSERT_NE(end, nullptr);
    const wxPoint middle(end->GetClientSize().x / 2, end->GetClientSize().y / 2);
    // A leave event first, so that the normal face is read without any hover state.
    MouseAt(end, wxEVT_LEAVE_WINDOW, middle);
    const RoundedCornerButton::Face normal = end->CurrentFace();
    MouseAt(end, wxEVT_ENTER_WINDOW, middle);
    const RoundedCornerButton::Face hovered = end->CurrentFace();

    modals.ThenAnswer(wxID_OK);
    PressButton(end);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(Buyer) < 0; }, 20s));
    ASSERT_FALSE(end->IsEnabled());
    // The pointer enters the button again after it was disabled; the hover face must not win over
    // the disabled one.
    MouseAt(end, wxEVT_ENTER_WINDOW, middle);
    const RoundedCornerButton::Face ended = end->CurrentFace();
    // A grey label, paler than the label of the working button with or without the pointer.
    EXPECT_GT(Grey(ended.text), std::max(Grey(normal.text), Grey(hovered.text)))
        << ended.text.GetAsString(wxC2S_HTML_SYNTAX) << " against " << normal.text.GetAsString(wxC2S_HTML_SYNTAX)
        << " and " << hovered.text.GetAsString(wxC2S_HTML_SYNTAX);
}

TEST_F(PanelServiceActionsTest, AnInvitationLeavesItsOutcomeInTheConversation)
{
    panel->GetServiceEnd().OnAskCommentClick();
    // The first invitation has to be out before the second click, which is then turned down as
    // coming too soon.
    ASSERT_TRUE(PumpUntil([&] { return SentWith("askcomment") == 1; }, 20s));
    panel->GetServiceEnd().OnAskCommentClick();
    const std::vector<std::string> entries = Entries();
    // Stops the test here when there are fewer entries, as the unsigned size() - 2 below would
    // wrap round.
    ASSERT_GE(entries.size(), 2u);
    // rfind with position 0 yields 0 only when the entry starts with the text, so whatever follows
    // the prefix is left open.
    EXPECT_EQ(entries[entries.size() - 2].rfind("system: " + wxString::FromUTF8("邀评成功！").utf8_string(), 0), 0u)
        << entries[entries.size() - 2];
    EXPECT_EQ(entries.back().rfind("system: " + wxString::FromUTF8("邀评失败！您刚刚才发送过邀评，请").utf8_string(), 0), 0u)
        << entries.back();
    EXPECT_EQ(SentWith("askcomment"), 1);
}

TEST_F(PanelServiceActionsTest, ARegisteredTransferOfThisBuyerAsksTheColleague)
{
    // A delegate of the test's own, with the chat window as owner, so the server's answer takes
    // the way through the window to the panel.
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    requests.PutShift(Seller, Buyer, Colleague, "12003", wxString::FromUTF8("老客户"), "1", "31");
    ASSERT_TRUE(PumpUntil([&] { return SentWith("requestShift") == 1; }, 20s));
    std::string request;
    for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
        if (stanza.find(">requestShift</subject>") != std::string::npos)
            request = stanza;
    EXPECT_NE(request.find("to=\"" + std::string(Colleague) + "\""), std::string::npos) << request;
    EXPECT_NE(request.find(wxString::FromUTF8("老客户").utf8_string()), std::string::npos) << request;
    EXPECT_NE(request.find(">31</"), std::string::npos) << request;
    // The answer of another buyer's transfer goes to that buyer's conversation, not this one.
    Know(BuyerTwo);
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    requests.PutShift(Seller, BuyerTwo, Colleague, "12004", "", "1", "31");
    ASSERT_TRUE(PumpUntil([&] { return SentWith("requestShift") == 2; }, 20s));
    std::vector<std::string> buyers;
    // The number of stanzas alone would not tell whose transfer was asked. Each request is
    // labelled by whether it mentions the second buyer, and the order of arrival must be one, two.
    for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
        if (stanza.find(">requestShift</subject>") != std::string::npos)
            buyers.push_back(stanza.find(BuyerTwo) != std::string::npos ? "two" : "one");
    EXPECT_EQ(buyers, (std::vector<std::string>{"one", "two"}));
}

TEST_F(PanelServiceActionsTest, ClosingTheConversationWhileTheEndOfServiceIsAskedSendsNothing)
{
    // The handler runs while the confirmation is open, so ConfirmEndService resumes after its own
    // conversation has been removed. It must notice that and return false. The test does not touch
    // "panel" again after the call.
    modals.Then([this](wxDialog&) {
        chat->RemoveConversation(Buyer);
        return 0;
    });
    EXPECT_FALSE(panel->GetServiceEnd().ConfirmEndService());
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(RowOf(Buyer), -1);
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 0u);
    // A later request, answered, shows no end of service was queued before it.
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    // Answers already in the trail are counted first, so the wait ends only on a new one.
    const size_t answers = TrailOf(UI_CMD_HTTP_ANSWER).size();
    requests.UpdateStarMark(Buyer, 0);
    ASSERT_TRUE(PumpUntil([&] { return TrailOf(UI_CMD_HTTP_ANSWER).size() > answers; }, 20s));
    EXPECT_EQ(SentWith("endService"), 0);
    for (const RecordedRequest& recorded : platform.GetIMServer().GetRequests())
        EXPECT_EQ(recorded.path.find("im/serve/endService"), std::string::npos);
}
