// The transfer, end-service and invitation actions on a real conversation panel in the real
// chat window: what they leave in the history and how a closing panel ends them.
#include "ChatPanelTransfer.h"
#include "ChatServiceEnd.h"
#include "ConversationPanelFixture.h"
#include "HttpTranscationDelegate.h"
#include "ModalScript.h"

namespace
{
using namespace std::chrono_literals;

wxString ActionsUtf8(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}
}

class PanelServiceActionsTest : public ConversationPanelTest
{
protected:
    int SentWith(const std::string& subject)
    {
        int count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.find(">" + subject + "</subject>") != std::string::npos ? 1 : 0;
        return count;
    }

    ModalScript modals;
};

TEST_F(PanelServiceActionsTest, AnInvitationLeavesItsOutcomeInTheConversation)
{
    panel->GetServiceEnd().OnAskCommentClick();
    ASSERT_TRUE(PumpUntil([&] { return SentWith("askcomment") == 1; }, 20s));
    panel->GetServiceEnd().OnAskCommentClick();
    const std::vector<std::string> entries = Entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].rfind("system: " + ActionsUtf8("邀评成功！").utf8_string(), 0), 0u)
        << entries[entries.size() - 2];
    EXPECT_EQ(entries.back().rfind("system: " + ActionsUtf8("邀评失败！您刚刚才发送过邀评，请").utf8_string(), 0), 0u)
        << entries.back();
    EXPECT_EQ(SentWith("askcomment"), 1);
}

TEST_F(PanelServiceActionsTest, ARegisteredTransferOfThisBuyerAsksTheColleague)
{
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    requests.PutShift(Seller, Buyer, Colleague, "12003", ActionsUtf8("老客户"), "1", "31");
    ASSERT_TRUE(PumpUntil([&] { return SentWith("requestShift") == 1; }, 20s));
    std::string request;
    for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
        if (stanza.find(">requestShift</subject>") != std::string::npos)
            request = stanza;
    EXPECT_NE(request.find("to=\"" + std::string(Colleague) + "\""), std::string::npos) << request;
    EXPECT_NE(request.find(ActionsUtf8("老客户").utf8_string()), std::string::npos) << request;
    EXPECT_NE(request.find(">31</"), std::string::npos) << request;
    // The answer of another buyer's transfer is no business of this panel.
    requests.PutShift(Seller, BuyerTwo, Colleague, "12004", "", "1", "31");
    const size_t answers = TrailOf(59).size();
    ASSERT_TRUE(PumpUntil([&] { return TrailOf(59).size() > answers; }, 20s));
    EXPECT_EQ(SentWith("requestShift"), 1);
}

TEST_F(PanelServiceActionsTest, ClosingTheConversationWhileTheEndOfServiceIsAskedSendsNothing)
{
    modals.Then([this](wxDialog&) {
        chat->RemoveConversation(Buyer);
        return 0;
    });
    EXPECT_FALSE(panel->GetServiceEnd().ConfirmEndService());
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(RowOf(Buyer), -1);
    EXPECT_EQ(chat->GetPanels().count(Buyer), 0u);
    // A later request, answered, shows no end of service was queued before it.
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    const size_t answers = TrailOf(UI_CMD_HTTP_ANSWER).size();
    requests.UpdateStarMark(Buyer, 0);
    ASSERT_TRUE(PumpUntil([&] { return TrailOf(UI_CMD_HTTP_ANSWER).size() > answers; }, 20s));
    EXPECT_EQ(SentWith("endService"), 0);
    for (const RecordedRequest& recorded : platform.GetIMServer().GetRequests())
        EXPECT_EQ(recorded.path.find("im/serve/endService"), std::string::npos);
}
