// Ending a service and inviting the buyer to rate it, from the conversation panel.
#include <string>
#include <vector>

#include <wx/button.h>

#include "ChatPanelPartTest.h"
#include "ChatWindowFixture.h"
#include "ModalScript.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "chat/conversation/ChatServiceEnd.h"
#include "delegates/HttpTranscationDelegate.h"

namespace
{
using namespace std::chrono_literals;

// This text goes to the buyer, while the next one is the line the seller sees in the panel.
const char* const Invitation = "亲，您对我的服务还满意吗？为了帮助我进步，请您对我的服务做出评价，非常感谢您的配合！";
const char* const InvitationSent =
    "邀评成功！您成功发送了一个邀评，为保证用户的体验，对于同一个用户的两次邀评，需要间隔2小时以上。";
}

// Runs ChatServiceEnd against the test platform with a host that records what it would show:
// rendered holds lines for the conversation, recent the updates of the recent list, closes the
// finished closes. Time comes from clock, so waiting two hours takes no time.
class ServiceEndTest : public ChatPanelPartTest
{
protected:
    void SetUp() override
    {
        ChatPanelPartTest::SetUp();
        button = new wxButton(chat, wxID_ANY, wxString::FromUTF8("结束服务"));
        // The clock stands still until a test moves it, which makes the minutes left in a refusal
        // exact.
        clock = wxDateTime(14, wxDateTime::Dec, 2026, 9, 0, 0);
        // Comes after the button, because Make copies the button's pointer into the host.
        end = Make(Buyer);
        chat->Show();
    }

    void TearDown() override
    {
        end.reset();
        // As a closing panel does: the boxes go before the window that is their parent.
        dialogs.ReleaseAll();
        ChatPanelPartTest::TearDown();
    }

    // Takes the buyer as a parameter so that a test can build a second object for someone else.
    // The jid is captured by value, since the callback outlives this call.
    std::unique_ptr<ChatServiceEnd> Make(const wxString& buyer)
    {
        ChatServiceEnd::Host host;
        host.dialogParent = chat;
        host.requests = [this] { return requests.get(); };
        host.dialogs = &dialogs;
        host.buyerJid = [buyer] { return buyer; };
        host.endServiceButton = button;
        // Subject and content are joined with a space, so a single comparison covers both.
        host.render = [this](const Message& message) {
            rendered.push_back(message.GetSubject() + " " + message.GetContent());
        };
        host.updateRecent = [this](const wxString& jid, const Message& message) {
            recent.push_back(jid + " " + message.GetContent());
        };
        host.finishClose = [this] { ++closes; };
        host.now = [this] { return clock; };
        return std::make_unique<ChatServiceEnd>(host);
    }

    // Counts the seller's stanzas with exactly this subject. The surrounding ">" and "</subject>"
    // keep longer subjects and body text from matching.
    int Sent(const std::string& subject)
    {
        int count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.find(">" + subject + "</subject>") != std::string::npos ? 1 : 0;
        return count;
    }

    // Waits for at least that many, so it cannot notice one too many. Tests check the exact number
    // with Sent afterwards.
    bool AwaitSent(const std::string& subject, int count)
    {
        return PumpUntil([&] { return Sent(subject) >= count; }, 20s);
    }

    int EndRequests()
    {
        int count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path.find("im/serve/endService") != std::string::npos ? 1 : 0;
        return count;
    }

    // A later request, answered, shows nothing else was queued before it.
    void Settle()
    {
        // Taken before the request so that earlier answers do not count. A failed ASSERT here
        // leaves only Settle, and the calling test goes on.
        const size_t answers = TrailOf(UI_CMD_HTTP_ANSWER).size();
        requests->UpdateStarMark(Buyer, 0);
        ASSERT_TRUE(PumpUntil([&] { return TrailOf(UI_CMD_HTTP_ANSWER).size() > answers; }, 20s));
    }

    ChatPanelDialogs dialogs;
    std::unique_ptr<ChatServiceEnd> end;
    // Owned by the chat window, its parent, and therefore never deleted here.
    wxButton* button = nullptr;
    wxDateTime clock;
    ModalScript modals;
    std::vector<wxString> rendered;
    std::vector<wxString> recent;
    int closes = 0;
};

TEST_F(ServiceEndTest, ConfirmingTellsTheBuyerAndTheServerAndCancellingGivesTheButtonBack)
{
    // Without a running service, the later check that it has ended would prove nothing.
    ASSERT_TRUE(platform.IsServing(Seller, Buyer));
    modals.ThenAnswer(wxID_CANCEL);
    EXPECT_FALSE(end->ConfirmEndService());
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0], wxString::FromUTF8("用户的问题可能还未完全解决\n确定要结束此次服务吗？"));
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_TRUE(rendered.empty());

    modals.ThenAnswer(wxID_OK);
    EXPECT_TRUE(end->ConfirmEndService());
    // Once the end is confirmed the button stays off, unlike after the cancelled attempt above.
    EXPECT_FALSE(button->IsEnabled());
    ASSERT_TRUE(AwaitSent("endService", 1));
    const std::optional<RecordedRequest> request = platform.GetIMServer().WaitForRequest("*im/serve/endService*");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Field("userJid"), Seller);
    EXPECT_EQ(request->Field("servedJid"), Buyer);
    ASSERT_TRUE(PumpUntil([&] { return !platform.IsServing(Seller, Buyer); }, 20s));
    // The exact counts below mean something only when nothing is still queued. They also prove
    // that the cancelled attempt sent nothing.
    Settle();
    EXPECT_EQ(EndRequests(), 1);
    EXPECT_EQ(Sent("endService"), 1);
    // Other stanzas (presence, receipts) may follow the notice to the buyer.
    EXPECT_FALSE(platform.GetXmppServer()
                     .WaitForStanza(Seller, std::string("<message*") + wxString::FromUTF8("客服已结束此次服务！").utf8_str().data() + "*", 20s)
                     .empty());

    EXPECT_EQ(rendered, std::vector<wxString>{"endService " + wxString::FromUTF8("客服已结束此次服务！")});
    EXPECT_EQ(recent, std::vector<wxString>{wxString(Buyer) + " " + wxString::FromUTF8("客服已结束此次服务！")});
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(Buyer);
    // The local record is changed as well, not just the server's, so the client no longer treats
    // the buyer as being served.
    EXPECT_FALSE(buyer->GetIsServing());
    EXPECT_EQ(buyer->GetServiceStatus(), 1);
    EXPECT_EQ(closes, 0);
}

TEST_F(ServiceEndTest, ClosingThePanelDuringTheConfirmationEndsNothing)
{
    bool released = false;
    // The boxes are released while the question is still open, and 0 confirms nothing.
    modals.Then([&](wxDialog&) {
        released = dialogs.ReleaseAll();
        return 0;
    });
    EXPECT_FALSE(end->ConfirmEndService());
    EXPECT_TRUE(released);
    // The close that waited for the question has been finished once, before the test looks at the
    // traffic.
    EXPECT_EQ(closes, 1);
    Settle();
    EXPECT_EQ(EndRequests(), 0);
    EXPECT_EQ(Sent("endService"), 0);
    EXPECT_TRUE(rendered.empty());
}

TEST_F(ServiceEndTest, InvitationsToOneBuyerAreTwoHoursApart)
{
    struct Case
    {
        const char* name;
        wxTimeSpan after;  // since the first invitation
        const char* line;
        int sent;  // invitations sent so far
    };
    // The refusal names the minutes left, rounded up: 120 - 30 gives 90, and the single second
    // left after 1:59:59 gives 1. At exactly two hours the next invitation is allowed.
    const Case cases[] = {
        {"first", wxTimeSpan(0), InvitationSent, 1},
        {"30 minutes later", wxTimeSpan::Minutes(30), "邀评失败！您刚刚才发送过邀评，请90分钟后再尝试。", 1},
        {"1 h 59 min 59 s later", wxTimeSpan(1, 59, 59), "邀评失败！您刚刚才发送过邀评，请1分钟后再尝试。", 1},
        {"2 hours later", wxTimeSpan::Hours(2), InvitationSent, 2},
    };
    const wxDateTime first = clock;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each time is counted from the first invitation. The one at two hours succeeds although
        // two attempts were refused in between, so a refusal does not restart the wait.
        clock = first + c.after;
        rendered.clear();
        end->OnAskCommentClick();
        EXPECT_EQ(rendered, std::vector<wxString>{"askcomment " + wxString::FromUTF8(c.line)});
        ASSERT_TRUE(AwaitSent("askcomment", c.sent));
    }
    // The loop only waited for a minimum; this makes sure that the refused attempts sent nothing.
    EXPECT_EQ(Sent("askcomment"), 2);
    EXPECT_FALSE(platform.GetXmppServer()
                     .WaitForStanza(Seller, std::string("<message*") + wxString::FromUTF8(Invitation).utf8_str().data() + "*", 20s)
                     .empty());
    // The record holds the time of the second invitation, from which the next two hours run.
    EXPECT_EQ(UserManager::Instance()->GetUser(Buyer)->GetLastTimeAskComment(), first + wxTimeSpan::Hours(2));

    // Nobody knows this buyer: nothing goes out, and the line does not claim one just did.
    rendered.clear();
    Make("nobody@im.korvex.test")->OnAskCommentClick();
    EXPECT_EQ(rendered, std::vector<wxString>{"askcomment " + wxString::FromUTF8("邀评失败！")});
}

TEST_F(ServiceEndTest, AnInvitationTheConnectionRefusesIsReportedAndNotCounted)
{
    // The engine stopped: the connection is down while the buyer's record is still known.
    client->Stop();
    ASSERT_FALSE(client->IsConnected());
    // A fresh record has no earlier invitation, so the two-hour rule cannot be the cause of the
    // failure.
    UserManager::Instance()->SetUser(Buyer, std::make_shared<UserInfo>(Buyer));
    end->OnAskCommentClick();
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_TRUE(rendered[0].StartsWith("askcomment " + wxString::FromUTF8("邀评失败！"))) << rendered[0];
    // The time stays at its default, so a failed attempt does not make the seller wait two hours
    // before trying again.
    EXPECT_EQ(UserManager::Instance()->GetUser(Buyer)->GetLastTimeAskComment(), UserInfo::GetDefaultDateTime());
    // Without a connection the end of service asks nothing.
    EXPECT_FALSE(end->ConfirmEndService());
    // The check for a connection comes before the question, so no box appears at all.
    EXPECT_TRUE(modals.seen.empty());
}
