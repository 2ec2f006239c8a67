// The conversation panel's toolbar actions: the friend toggles and their requests, the back
// office, and the screenshot toggle with the capture's end.
#include <wx/dcmemory.h>
#include <wx/tooltip.h>

#include "BitmapToggleButton.h"
#include "BrowserLauncher.h"
#include "ChatPanelPartTest.h"
#include "ChatWindowFixture.h"
#include "IMsg.h"
#include "MessageEditCtrl.h"
#include "bus/UiParamHttp.h"
#include "chat/conversation/ChatPanelToolbar.h"
#include "chat/conversation/ChatScreenCapture.h"
#include "delegates/HttpTranscationDelegate.h"
#include "widgets/ScreenShotSettingWindow.h"

namespace
{
using namespace std::chrono_literals;

// Kept in a function static because the launcher replacement is a free function without a fixture
// to write to.
std::vector<wxString>& ToolbarLaunches()
{
    static std::vector<wxString> addresses;
    return addresses;
}

void RecordLaunch(const wxString& address)
{
    ToolbarLaunches().push_back(address);
}

// Notes the group type each friend request kept for its answer, then hands the answer on.
class FriendAnswers : public UiUpdateBase
{
public:
    explicit FriendAnswers(UiUpdateBase* next) : next_(next) {}

    // Only answers of types 13 to 15 are noted, as type and group type in one string such as "15
    // 1". A request without an answer yet, or any other update, passes through unnoted. The result
    // is the next receiver's, so the chain behaves as if this link were absent.
    bool Update(UiParam* param) override
    {
        if (auto* http = dynamic_cast<UiParamHttp*>(param); http && http->GetAnswer())
        {
            const int type = http->GetAnswer()->GetMsgType();
            if (type >= 13 && type <= 15)
                groupTypes.push_back(wxString::Format("%d %s", type, http->GetAnswer()->GetParam("groupType")));
        }
        return next_->Update(param);
    }
    void Close() override {}

    std::vector<wxString> groupTypes;

private:
    // Not owned: the receiver must outlive this link.
    UiUpdateBase* next_;
};
}

// The toolbar is tested by itself: the test supplies the toggles, the editor and the host
// callbacks that a conversation panel would otherwise provide. The widgets are children of the
// chat window, which destroys them; the test owns only the toolbar.
class PanelToolbarTest : public ChatPanelPartTest
{
protected:
    void SetUp() override
    {
        ChatPanelPartTest::SetUp();
        const wxBitmap picture = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::ScreenShotNormal);
        add = new BitmapToggleButton(chat, wxID_ANY, picture);
        remove = new BitmapToggleButton(chat, wxID_ANY, picture);
        screenShot = new BitmapToggleButton(chat, wxID_ANY, picture, wxDefaultPosition, wxSize(34, 24));
        editor = new MessageEditCtrl(chat, wxID_ANY);
        ChatPanelToolbar::Host host;
        // The collaborators are given as functions, looked up when the toolbar calls them, whereas
        // the widgets are plain pointers that have to stay valid as long as the toolbar lives.
        host.buyerJid = [] { return wxString(Buyer); };
        host.requests = [this] { return requests.get(); };
        host.screenCapture = [this] { return &chat->GetScreenCapture(); };
        host.navigation = [this] { return &chat->Navigation(); };
        host.owner = editor;
        host.addFriend = add;
        host.removeFriend = remove;
        host.screenShot = screenShot;
        host.editor = editor;
        host.layout = [this] { ++layouts; };
        toolbar = std::make_unique<ChatPanelToolbar>(host);
        // Replaces the real screen capture with a counter. Returning true reports that the capture
        // has started.
        chat->GetScreenCapture().SetCaptureStarter([this] {
            ++captures;
            return true;
        });
        chat->Show();
    }

    void TearDown() override
    {
        // The toolbar goes first, since it holds pointers to widgets of the chat window that the
        // base class tears down.
        toolbar.reset();
        ChatPanelPartTest::TearDown();
    }

    static std::shared_ptr<UserInfo> BuyerRecord() { return UserManager::Instance()->GetUser(Buyer); }

    // The next request to one of the friend paths.
    RecordedRequest NextFriendRequest()
    {
        const size_t seen = friendRequests_;
        RecordedRequest found;
        EXPECT_TRUE(PumpUntil([&] {
            size_t count = 0;
            for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
                if (request.path.find("im/friends/") != std::string::npos && request.path.find("getAll") == std::string::npos &&
                    ++count > seen)
                {
                    found = request;
                    return true;
                }
            return false;
        }, 20s));
        ++friendRequests_;
        return found;
    }

    std::unique_ptr<ChatPanelToolbar> toolbar;
    BitmapToggleButton* add = nullptr;
    BitmapToggleButton* remove = nullptr;
    BitmapToggleButton* screenShot = nullptr;
    MessageEditCtrl* editor = nullptr;
    int layouts = 0;
    int captures = 0;

private:
    size_t friendRequests_ = 0;
};

TEST_F(PanelToolbarTest, TheFriendToggleFitsTheBuyer)
{
    struct Case
    {
        const char* name;
        int idType;
        // Null stands for the default friend group, whose name is only available at run time; an
        // empty string means no group at all.
        const char* groups;
        bool inTeam;
        bool addShown;
        bool addEnabled;
        bool removeEnabled;
    };
    const wxString friends = UserInfo::GetDefaultGroupName();
    const Case cases[] = {
        {"a colleague", 3, "", false, true, false, false},
        {"an anonymous buyer", 1, "", false, true, true, false},
        {"a friend", 1, nullptr, false, false, false, true},
        {"a friend in a team group", 1, nullptr, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that neither groups nor a team group carry over from
        // the one before.
        const auto record = std::make_shared<UserInfo>(Buyer);
        record->SetIdType(c.idType);
        record->SetGroups(c.groups ? wxString(c.groups) : friends);
        if (c.inTeam)
            record->AddTeamGroup(UserTeamInfo());
        UserManager::Instance()->SetUser(Buyer, record);
        const int before = layouts;
        toolbar->UpdateFriendButtons();
        EXPECT_EQ(add->IsShown(), c.addShown);
        // Exactly one of the two toggles is visible, and only the visible one has its enabled
        // state compared; the table's value for the hidden one is not checked.
        EXPECT_EQ(remove->IsShown(), !c.addShown);
        if (c.addShown)
            EXPECT_EQ(add->IsEnabled(), c.addEnabled);
        else
            EXPECT_EQ(remove->IsEnabled(), c.removeEnabled);
        // Each update must ask for exactly one new layout, as showing one toggle in place of the
        // other changes the row.
        EXPECT_EQ(layouts, before + 1);
    }
}

TEST_F(PanelToolbarTest, TheFriendTogglesAskTheServerAndHandTheBuyerToTheWindow)
{
    struct Case
    {
        const char* name;
        bool add;
        wxString groups;
        const char* path;
        const char* kept;  // request type and group type, as the answer reads them
    };
    // The buyer's current groups decide the request: none leads to an insert, an existing group to
    // an update. Removal uses one path for both kinds, and only the kept group type tells the
    // blacklist (1) from the friends (0).
    const Case cases[] = {
        {"add without a group", true, "", "im/friends/insertFriendsInfo", "13 0"},
        {"add with a group", true, wxString::FromUTF8("同事们"), "im/friends/updateFriendsInfo", "14 0"},
        {"remove a friend", false, UserInfo::GetDefaultGroupName(), "im/friends/deleteFriendsInfo", "15 0"},
        {"remove a blacklisted buyer", false, UserInfo::GetBlacklistGroupName(), "im/friends/deleteFriendsInfo", "15 1"},
    };
    FriendAnswers answers(chat->GetAvatarPanel());
    // Puts the recorder in front of the avatar panel, which still receives every update through
    // it.
    avatar.Chain(&answers);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BuyerRecord()->SetGroups(c.groups);
        BitmapToggleButton* toggle = c.add ? add : remove;
        // Pressed and enabled, so that the checks after the call prove the toolbar released and
        // disabled the toggle itself.
        toggle->SetValue(true);
        toggle->Enable(true);
        // Cleared for each case; otherwise the contact left by the previous case would satisfy the
        // check below.
        chat->GetNavigationPanel()->SetPendingContact(nullptr);
        c.add ? toolbar->OnAddFriendToggle() : toolbar->OnRemoveFriendToggle();
        EXPECT_FALSE(toggle->GetValue());
        EXPECT_FALSE(toggle->IsEnabled());
        EXPECT_EQ(chat->GetNavigationPanel()->GetPendingContact(), BuyerRecord());
        const RecordedRequest request = NextFriendRequest();
        EXPECT_NE(request.path.find(c.path), std::string::npos) << request.path;
        EXPECT_EQ(request.Field("friendJid"), Buyer);
        ASSERT_TRUE(PumpUntil([&] { return !answers.groupTypes.empty(); }, 20s));
        EXPECT_EQ(answers.groupTypes.front(), c.kept);
        // The next case reads the front of the list, which must then be its own answer.
        answers.groupTypes.clear();
    }
    // The recorder is local to this test, so the chain has to stop pointing to it before it goes
    // out of scope.
    avatar.Chain(chat->GetAvatarPanel());
}

TEST_F(PanelToolbarTest, TheBackOfficeOpensTheMerchantSite)
{
    const BrowserLauncherFunction previous = ReplaceBrowserLauncher(RecordLaunch);
    ChatPanelToolbar::OnBackOfficeClick();
    // Restored before the assertions, so a failing one cannot leave the recorder installed for
    // later tests.
    ReplaceBrowserLauncher(previous);
    ASSERT_EQ(ToolbarLaunches().size(), 1u);
    EXPECT_EQ(ToolbarLaunches()[0], "https://www.korvex.test/seller/index");
}

TEST_F(PanelToolbarTest, TheToggleCapturesOnItsLeftPartAndOpensTheOptionsElsewhere)
{
    // The options popup's pictures are read from the installation folder.
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    // The setting is stored before LoadOptions reads the options; with it on, the chat window
    // hides for the capture.
    UserSettings::Instance()->SetSetting("hideChatDialog", "1");
    chat->GetScreenCapture().LoadOptions();
    screenShot->SetToolTip(wxString::FromUTF8("截屏"));

    // The boundary lies between x = 21, the last position that captures, and x = 22, the first
    // that opens the options, tried further down.
    toolbar->OnScreenShotToggle(wxPoint(21, 12));
    EXPECT_EQ(captures, 1);
    EXPECT_FALSE(chat->IsShown());
    // The tooltip is withdrawn while the capture runs and has to be back, with the same text, once
    // it completes.
    EXPECT_EQ(screenShot->GetToolTip(), nullptr);
    EXPECT_EQ(chat->GetScreenCapture().GetOptionsPopup(), nullptr);

    // The capture was cancelled: the toggle is released, nothing is inserted, the window returns.
    screenShot->SetValue(true);
    toolbar->OnScreenShotComplete(wxNullBitmap, false);
    EXPECT_FALSE(screenShot->GetValue());
    EXPECT_TRUE(chat->IsShown());
    EXPECT_TRUE(editor->IsEmpty());
    ASSERT_NE(screenShot->GetToolTip(), nullptr);
    EXPECT_EQ(screenShot->GetToolTip()->GetTip(), wxString::FromUTF8("截屏"));

    toolbar->OnScreenShotToggle(wxPoint(22, 12));
    EXPECT_EQ(captures, 1);
    ScreenShotSettingWindow* popup = chat->GetScreenCapture().GetOptionsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->anchor, screenShot);
    // The popup's corner sits at the dividing line of the toggle, on its last pixel row: (21, 23)
    // for the height of 24 asked for in SetUp.
    EXPECT_EQ(popup->GetScreenPosition(), screenShot->ClientToScreen(wxPoint(21, screenShot->GetSize().GetHeight() - 1)));

    wxBitmap picture(40, 30);
    {
        // The inner scope ends the device context, which releases the bitmap before it is handed
        // to the toolbar.
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    toolbar->OnScreenShotComplete(picture, true);
    // The editor was still empty after the cancelled capture, so its content can only come from
    // this picture.
    EXPECT_FALSE(editor->IsEmpty());
}
