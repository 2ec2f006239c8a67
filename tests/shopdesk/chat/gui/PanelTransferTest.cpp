// The conversation panel's transfer button: presence, the running upload, the team's rights,
// the colleague menu, the reason and the request message to the chosen colleague.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "ChatPanelPartTest.h"
#include "ChatWindowFixture.h"
#include "MessageEditCtrl.h"
#include "ModalScript.h"
#include "TeamUserInfo.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "chat/conversation/ChatPanelTransfer.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/WebPage.h"

namespace
{
using namespace std::chrono_literals;

const char* const PreSaleColleague = "xiaomei@im.korvex.test";
const char* const AfterSaleColleague = "shouhou@im.korvex.test";
const char* const BothSalesColleague = "helper@im.korvex.test";

// A team member as the seller login reports it.
TeamUserInfo Member(const char* jid, const char* account, int groupId, const char* serveType)
{
    TeamUserInfo member;
    member.SetUserJid(jid);
    member.SetUserAccount(wxString::FromUTF8(account));
    member.SetForeignGroupId(groupId);
    member.SetServeType(serveType);
    return member;
}
}

// Drives one ChatPanelTransfer through a Host built from the fixture's own fields, so a test
// steers it with plain values: uploading is the upload state, closes counts finished closes, menus
// collects popups, and modals answers the dialogs that would otherwise wait for a person.
class PanelTransferTest : public ChatPanelPartTest
{
protected:
    void SetUp() override
    {
        ChatPanelPartTest::SetUp();
        // The team arrives after the login, so the wait keeps a test from pressing the button
        // before the colleagues are known. A failed ASSERT in SetUp also keeps the test body from
        // running.
        ASSERT_TRUE(WaitForIdType(PreSaleColleague, 3));
        // Show 5 lets the buyer pass the presence check, so a test that is not about presence
        // needs no setting of its own.
        UserManager::Instance()->GetUser(Buyer)->SetXmppShow(5);
        ChatPanelTransfer::Host host;
        host.dialogParent = chat;
        // Looked up on each call instead of stored as a pointer, so the host follows whatever the
        // fixture's requests holds at that moment.
        host.requests = [this] { return requests.get(); };
        host.dialogs = &dialogs;
        host.buyerJid = [] { return wxString(Buyer); };
        host.isUploading = [this] { return uploading; };
        // Cancelling only clears the flag that isUploading reads, which lets the button test tell
        // a cancelled upload from one left running.
        host.cancelUpload = [this] { uploading = false; };
        host.finishClose = [this] { ++closes; };
        // The menu is recorded and not shown, since a real popup would block until someone picks
        // an entry. Tests pass the chosen id to OnTransferMenu themselves.
        host.popupMenu = [this](wxMenu& menu) { PopUp(menu); };
        transfer = std::make_unique<ChatPanelTransfer>(host);
        chat->Show();
    }

    void TearDown() override
    {
        // The transfer goes first because its host still points at dialogs and its callbacks reach
        // into this fixture.
        transfer.reset();
        // As a closing panel does: the boxes go before the window that is their parent.
        dialogs.ReleaseAll();
        ChatPanelPartTest::TearDown();
    }

    // The two sale colleagues are present.
    static void ColleaguesPresent()
    {
        // The shows differ on purpose: 5 and 4 are two separate present states, 4 being the busy
        // one in the button test's table.
        UserManager::Instance()->GetUser(PreSaleColleague)->SetXmppShow(5);
        UserManager::Instance()->GetUser(AfterSaleColleague)->SetXmppShow(4);
    }

    // The merchant's team as the login left it, without the two sale groups.
    static void DropSaleGroups()
    {
        // All three records have to go, since BothSalesColleague alone would keep both sale groups
        // in the team.
        for (const char* jid : {PreSaleColleague, AfterSaleColleague, BothSalesColleague})
        {
            // A new record replaces the old one, so the groups stored by the login disappear with
            // it. The id type has to be set again, as it belonged to the old record too.
            const auto record = std::make_shared<UserInfo>(jid);
            record->SetIdType(3);
            UserManager::Instance()->SetUser(jid, record);
        }
    }

    void PopUp(wxMenu& menu)
    {
        // One entry is added per popup, so menus.size() counts the popups and menus.back() holds
        // the labels of the latest one. GetItemLabelText leaves out mnemonics and accelerators, so
        // labels compare as plain text.
        menus.push_back({});
        for (wxMenuItem* item : menu.GetMenuItems())
            menus.back().push_back(item->GetItemLabelText());
    }

    // Finds the menu id by group and jid together, because a colleague in both sale groups has an
    // entry under each. Returns -1 when the colleague is not listed in that group, and reads the
    // model as the last button press left it.
    int IdOf(const char* jid, const char* group) const
    {
        for (const TransferMenuModel::Group& shown : transfer->GetMenuModel().GetGroups())
            for (const TransferMenuModel::Colleague& colleague : shown.colleagues)
                if (shown.name == wxString::FromUTF8(group) && colleague.jid == jid)
                    return colleague.id;
        return -1;
    }

    // Counts the transfer registrations the IM server has recorded so far, whatever their
    // parameters. It does not wait, so a test has to make sure that the traffic is through before
    // it trusts the number.
    size_t PutShifts()
    {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path.find("im/shift/putShift") != std::string::npos ? 1 : 0;
        return count;
    }

    ChatPanelDialogs dialogs;
    std::unique_ptr<ChatPanelTransfer> transfer;
    // Each queued answer serves one coming dialog, and seen keeps the text of the dialogs that
    // appeared, so its size tells how many there were.
    ModalScript modals;
    std::vector<std::vector<wxString>> menus;
    bool uploading = false;
    int closes = 0;
};

TEST_F(PanelTransferTest, TheDemoTeamOffersItsSaleColleaguesAsTheSettingsListThem)
{
    // 小美 pre-sale, 老周 after-sale, 小助手 both, as the distribution settings show them.
    ColleaguesPresent();
    transfer->OnTransferButton();
    EXPECT_TRUE(modals.seen.empty()) << (modals.seen.empty() ? wxString() : modals.seen[0]);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(transfer->GetRights().HasAny());
    EXPECT_GE(IdOf(PreSaleColleague, "售前"), TransferMenuModel::FirstId);
    EXPECT_GE(IdOf(AfterSaleColleague, "售后"), TransferMenuModel::FirstId);
    // The colleague with both rights must appear twice, while the checks for -1 below prove that
    // the other two are not listed in the wrong group.
    EXPECT_GE(IdOf(BothSalesColleague, "售前"), TransferMenuModel::FirstId);
    EXPECT_GE(IdOf(BothSalesColleague, "售后"), TransferMenuModel::FirstId);
    EXPECT_EQ(IdOf(PreSaleColleague, "售后"), -1);
    EXPECT_EQ(IdOf(AfterSaleColleague, "售前"), -1);
}

TEST_F(PanelTransferTest, TheButtonChecksPresenceAndTheUploadBeforeTheMenu)
{
    ColleaguesPresent();
    struct Case
    {
        const char* name;
        int show;
        bool uploading;
        // 0 means the case has no particular answer. If a box is expected all the same, the loop
        // closes it with wxID_OK.
        int answer;  // to the upload question
        // nullptr means that no box may appear.
        const char* box;
        bool menu;
        bool stillUploading;
    };
    // The offline case also has an upload running: only the presence box may come up and the
    // upload must go on, which proves that presence is checked before the upload question.
    const Case cases[] = {
        {"busy", 4, false, 0, nullptr, true, false},
        {"free to chat", 6, false, 0, nullptr, true, false},
        {"away", 3, false, 0, "当前用户不在服务中，无法被转接", false, false},
        {"offline", 1, true, 0, "当前用户不在服务中，无法被转接", false, true},
        {"upload, leave", 5, true, wxID_OK, "您有正在上传的文件，确认要离开吗，离开页面后上传将中断", true, false},
        {"upload, stay", 5, true, wxID_CANCEL, "您有正在上传的文件，确认要离开吗，离开页面后上传将中断", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UserManager::Instance()->GetUser(Buyer)->SetXmppShow(c.show);
        uploading = c.uploading;
        menus.clear();
        modals.seen.clear();
        // An answer is queued only when a box is expected. One left unused would be taken by a box
        // of a later case.
        if (c.box)
            modals.ThenAnswer(c.answer ? c.answer : wxID_OK);
        transfer->OnTransferButton();
        // Must be an ASSERT, as the next check reads seen[0].
        ASSERT_EQ(modals.seen.size(), c.box ? 1u : 0u);
        if (c.box)
        {
            EXPECT_EQ(modals.seen[0], wxString::FromUTF8(c.box));
        }
        EXPECT_EQ(menus.size(), c.menu ? 1u : 0u);
        EXPECT_EQ(uploading, c.stillUploading);
    }
    // Agreeing to leave the upload cancels it but does not close the panel.
    EXPECT_EQ(closes, 0);
}

TEST_F(PanelTransferTest, WithoutAPreSaleOrAfterSaleColleagueTheButtonExplainsWithTheSubAccountLink)
{
    // The login puts the shop's own account in every group, "售前" and "售后" included: its own
    // groups never count, and the other colleagues' groups have other names.
    DropSaleGroups();
    // Guards the premise: if the seller were not in the group, the explanation below would not
    // show that its own groups are ignored.
    ASSERT_TRUE(UserManager::Instance()->GetUser(Seller)->ContainTeamGroup(wxString::FromUTF8("售前")));
    modals.ThenAnswer(wxID_OK);
    transfer->OnTransferButton();
    ASSERT_EQ(modals.seen.size(), 1u);
    // Only the beginning is compared because the link text checked next is part of the same
    // message.
    EXPECT_TRUE(modals.seen[0].StartsWith(wxString::FromUTF8("请创建子账号或对已有子账号授权IM售前或售后权限"))) << modals.seen[0];
    EXPECT_TRUE(modals.seen[0].Contains(wxString::FromUTF8("去创建子账号并授权账号 >>")));
    EXPECT_TRUE(menus.empty());
    EXPECT_FALSE(transfer->GetRights().HasAny());
    EXPECT_TRUE(ChatPanelTransfer::RightsExplanation("x").Contains("https://www.korvex.test/users/sub_accounts"));
}

TEST_F(PanelTransferTest, TheColleagueChosenInTheMenuGetsTheRequestWithItsGroupAfterTheServerRegisteredIt)
{
    ColleaguesPresent();
    // A real panel of the buyer takes the server's registration and asks the colleague.
    chat->SetPanelFactory(nullptr);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));

    transfer->OnTransferButton();
    ASSERT_EQ(menus.size(), 1u);
    // Ids exist only once the button has built the menu model, so the lookup has to follow the
    // press.
    const int chosen = IdOf(PreSaleColleague, "售前");
    ASSERT_GE(chosen, TransferMenuModel::FirstId);

    // Given up first: nothing goes out.
    modals.ThenAnswer(wxID_CANCEL);
    // That nothing went out is settled further down, where exactly one registration is counted
    // after two choices of the same entry.
    transfer->OnTransferMenu(chosen);
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(modals.seen[0], wxString::FromUTF8("发起转接"));

    // The reason is typed with a line break to show that it is sent as one line: "请跟进\n订单" arrives
    // as "请跟进 订单".
    modals.Then([](wxDialog& dialog) {
        static_cast<UserInputTitleDialog&>(dialog).m_editor->AddText(wxString::FromUTF8("请跟进\n订单"));
        return wxID_OK;
    });
    transfer->OnTransferMenu(chosen);
    // The menu is rebuilt before the server answers: the chosen id now names someone else.
    UserManager::Instance()->Update(wxString::FromUTF8("售前"), {Member("aaa@im.korvex.test", "aaa", 40, "9")});
    // Pressing again rebuilds the model from the changed group. The request must still reach the
    // colleague chosen before, so the transfer may not look the id up again when the answer comes.
    transfer->OnTransferButton();
    ASSERT_NE(IdOf(PreSaleColleague, "售前"), chosen);

    const std::optional<RecordedRequest> putUp = platform.GetIMServer().WaitForRequest("*im/shift/putShift*");
    ASSERT_TRUE(putUp);
    EXPECT_EQ(putUp->Field("serverJid"), Seller);
    EXPECT_EQ(putUp->Field("servedJid"), Buyer);
    EXPECT_EQ(putUp->Field("newServerJid"), PreSaleColleague);
    EXPECT_EQ(PutShifts(), 1u);

    std::string request;
    // The message leaves only after the server's answer has been handled in the event loop, so
    // events are pumped for up to 20 seconds until the stanza shows up.
    ASSERT_TRUE(PumpUntil([&] {
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            if (stanza.find(">requestShift</subject>") != std::string::npos)
                request = stanza;
        return !request.empty();
    }, 20s));
    const XmlElement message = ParseStanza(request);
    EXPECT_EQ(message.GetAttr("to"), PreSaleColleague);
    EXPECT_EQ(message.FirstChild("body", XmppNamespaces::Client)->GetText(), std::string(wxString::FromUTF8("请跟进 订单").utf8_str()));
    const XmlElement* subject = message.FirstChild("subject", XmppNamespaces::Client);
    ASSERT_NE(subject, nullptr);
    // rfind with position 0 can match only at the start, so this asks that the value begins with
    // the buyer's jid and a comma. What follows the comma is left open.
    EXPECT_EQ(subject->GetAttr("value").rfind(std::string(Buyer) + ","), 0u);
    std::map<std::string, std::string> extensions;
    // Gathers the children of every extension element into one map, so the checks do not depend on
    // which extension carries a field. A name met twice keeps its last text.
    for (const XmlElement& child : message.GetChildren())
        if (child.GetName() == "extension")
            for (const XmlElement& extension : child.GetChildren())
                extensions[extension.GetName()] = extension.GetText();
    // The pre-sale group of the merchant's team (group id: the shop's foreign group).
    EXPECT_EQ(extensions["serveType"], "1");
    EXPECT_EQ(extensions["shiftgroupid"], "1");
    EXPECT_EQ(closes, 0);
}

TEST_F(PanelTransferTest, ThePreSaleAndAfterSaleItemsOfAMissingGroupExplain)
{
    DropSaleGroups();
    // Brings back the after-sale group alone, leaving pre-sale as the one that is missing.
    UserManager::Instance()->Update(wxString::FromUTF8("售后"), {Member(AfterSaleColleague, "shouhou", 32, "2")});
    UserManager::Instance()->GetUser(AfterSaleColleague)->SetXmppShow(5);
    transfer->OnTransferButton();
    ASSERT_EQ(menus.size(), 1u);
    // The missing group is still offered, as a plain entry at the end of the menu.
    EXPECT_EQ(menus[0].back(), wxString::FromUTF8("售前"));
    const int preSale = transfer->GetMenuModel().GetPreSaleId();
    // A missing group gets an id of its own. The after-sale group has a colleague to list, so its
    // id stays -1.
    ASSERT_GT(preSale, 0);
    EXPECT_EQ(transfer->GetMenuModel().GetAfterSaleId(), -1);
    modals.ThenAnswer(wxID_OK);
    transfer->OnTransferMenu(preSale);
    ASSERT_EQ(modals.seen.size(), 1u);
    // This text names the pre-sale right only, unlike the one shown when both groups are missing.
    EXPECT_TRUE(modals.seen[0].StartsWith(wxString::FromUTF8("请创建子账号或对已有子账号授权IM售前权限"))) << modals.seen[0];
}

TEST_F(PanelTransferTest, ClosingThePanelDuringTheReasonDialogSendsNothing)
{
    ColleaguesPresent();
    transfer->OnTransferButton();
    const int chosen = IdOf(AfterSaleColleague, "售后");
    ASSERT_GE(chosen, TransferMenuModel::FirstId);
    bool released = false;
    // Releases the boxes from inside the running dialog, as happens when the panel closes under
    // it. The typed reason makes sure that an empty one is not what stops the request, and 0 is
    // neither wxID_OK nor wxID_CANCEL.
    modals.Then([&](wxDialog& dialog) {
        static_cast<UserInputTitleDialog&>(dialog).m_editor->AddText("x");
        released = dialogs.ReleaseAll();
        return 0;
    });
    transfer->OnTransferMenu(chosen);
    EXPECT_TRUE(released);
    // By the time OnTransferMenu is back, the close held up by the open box has been finished,
    // exactly once.
    EXPECT_EQ(closes, 1);
    // A put-up would be the next request; a later one shows the queue is empty of it.
    const size_t answers = TrailOf(UI_CMD_HTTP_ANSWER).size();
    requests->UpdateStarMark(Buyer, 1);
    ASSERT_TRUE(PumpUntil([&] { return TrailOf(UI_CMD_HTTP_ANSWER).size() > answers; }, 20s));
    EXPECT_EQ(PutShifts(), 0u);
}
