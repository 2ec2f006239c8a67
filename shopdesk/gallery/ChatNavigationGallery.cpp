// The chat window's left column: each page of the navigation column, and the avatar header
// while the merchant edits the signature.
#include <wx/textctrl.h>

#include "CloseListBox.h"
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GroupListBox.h"
#include "Message.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserTeamInfo.h"
#include "bus/ChatCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/AvatarPanel.h"
#include "chat/window/ChatDialog.h"

namespace
{
// Used by the registration constants at the end, so it has to stay above them: constants of one
// file are initialised from top to bottom.
const wxSize NavShotSize(1024, 640);
const char* const NavOwnJid = "demo@im.korvex.test";

// Registers a buyer under its own JID and returns the same shared record, so that callers can go
// on filling it afterwards. The id type set here is that of a named buyer; the anonymous shot
// changes it to 0 and the team shot to 3.
std::shared_ptr<UserInfo> NavContact(const char* jid, const char* nick, int show, const char* group = "")
{
    auto user = std::make_shared<UserInfo>(wxString::FromUTF8(jid));
    UserManager::Instance()->SetUser(user->GetUserJid(), user);
    user->SetNickName(wxString::FromUTF8(nick));
    user->SetIdType(1);
    user->SetXmppShow(show);
    // Tests the first character, so the default "" skips the group and a null pointer must not be
    // passed.
    if (*group)
        user->SetGroup(wxString::FromUTF8(group));
    return user;
}

// Builds on NavContact and adds what a recent row needs: the last message, its sender and its
// time. The sender is the contact itself, so the text counts as the buyer's words. minutesAgo is
// taken back from now: 60 * 26 gives 26 hours ago, 60 * 24 * 40 gives 40 days ago, whenever the
// gallery runs.
std::shared_ptr<UserInfo> NavRecent(const char* jid, const char* nick, int show, const char* last, int minutesAgo,
                                    int star = 0, const char* group = "")
{
    std::shared_ptr<UserInfo> user = NavContact(jid, nick, show, group);
    user->UpdateRecentContact();
    user->SetLastChatSenderJid(user->GetUserJid());
    user->SetLastChatContent(wxString::FromUTF8(last));
    user->SetLastChatTime(wxDateTime::Now() - wxTimeSpan::Minutes(minutesAgo));
    user->SetStarMark(star);
    return user;
}

// Makes the merchant both a registered user under NavOwnJid and the current user, with one shared
// record behind both, so a change through either is seen by the other.
void NavOwnUser()
{
    auto own = std::make_shared<UserInfo>(NavOwnJid);
    own->SetNickName(wxString::FromUTF8("演示小店:小王"));
    own->SetIdType(2);
    own->SetXmppShow(5);
    own->SetSignature(wxString::FromUTF8("欢迎光临，有问必答"));
    UserManager::Instance()->SetUser(own->GetUserJid(), own);
    UserManager::Instance()->SetCurrentUser(own);
}

// Common start of the shots here: the merchant is signed in before the dialog is constructed, then
// the avatar header and the navigation column get the show command by direct calls. The window
// itself is not shown yet; callers fill it first and then call Show.
ChatDialog* NavWindow(wxWindow* parent)
{
    // Lives until this function returns, so it covers the construction and both updates but
    // nothing the callers do later.
    const GalleryArtFolder art;
    NavOwnUser();
    auto* window = new ChatDialog(parent);
    window->SetSize(0, 0, NavShotSize.x, NavShotSize.y);
    UiParam show(CHAT_CMD_SHOW);
    window->GetAvatarPanel()->Update(&show);
    window->GetNavigationPanel()->Update(&show);
    return window;
}

// Puts five contacts into both the recent list and the friend list, so one table serves the pages
// for either. The rows differ in presence, age, star and group on purpose: one is starred, one has
// no group, and the ages run from 3 minutes to 40 days.
void NavFillRecent(ChatNavigationPanel* navigation)
{
    const struct
    {
        const char* jid;
        const char* nick;
        int show;
        const char* last;
        int minutesAgo;
        int star;
        const char* group;
    } rows[] = {
        {"lily@im.korvex.test", "莉莉的小铺", 5, "好的，谢谢亲", 3, 1, "我的好友"},
        {"wang@im.korvex.test", "王先生", 4, "发货了吗？", 12, 0, "我的好友"},
        {"chen@im.korvex.test", "陈小姐", 5, "这件连衣裙有M码吗？", 40, 0, ""},
        {"zhao@im.korvex.test", "赵女士", 2, "收到货了，质量不错", 60 * 26, 0, "老客户"},
        {"spam@im.korvex.test", "广告推广", 1, "加微信领红包", 60 * 24 * 40, 0, "黑名单"},
    };
    // NavRecent fills the record completely before either list receives it.
    for (const auto& row : rows)
    {
        const std::shared_ptr<UserInfo> user =
            NavRecent(row.jid, row.nick, row.show, row.last, row.minutesAgo, row.star, row.group);
        navigation->InsertRecentContact(user->GetUserJid(), user);
        navigation->UpdateFriendContact(user->GetUserJid(), user);
    }
}

// Fills the lists, then selects the button and shows the page with the same id; the two are
// separate calls and must agree. The window is shown last, already on its page.
ChatDialog* NavPageShot(wxWindow* parent, unsigned int page)
{
    ChatDialog* window = NavWindow(parent);
    ChatNavigationPanel* navigation = window->GetNavigationPanel();
    NavFillRecent(navigation);
    navigation->SelectNavButton(page);
    navigation->ShowPage(page);
    window->Show();
    return window;
}

wxWindow* BuildConversationsShot(wxWindow* parent)
{
    ChatDialog* window = NavWindow(parent);
    ChatNavigationPanel* navigation = window->GetNavigationPanel();
    NavFillRecent(navigation);
    // Rows without their panels: a panel would ask the server for its history.
    CloseListBox* served = navigation->GetServedList();
    // Each row goes in at index 0, which reverses the order: chen, wang, lily here reads lily,
    // wang, chen from the top.
    for (const char* jid : {"chen@im.korvex.test", "wang@im.korvex.test", "lily@im.korvex.test"})
    {
        // The JIDs must be among those NavFillRecent has registered, as the record is used
        // straight away.
        const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
        served->InsertItem(0, user->GetDisplayName(), user->GetXmppShow(), new MessageDequeClientData(jid));
        window->Directory().Insert(jid);
    }
    // FindRow's answer is cast to unsigned, so the row has to exist by now; the loop above has
    // inserted it.
    served->SetItemStarState(static_cast<unsigned>(ChatNavigationPanel::FindRow(served, "lily@im.korvex.test")), 1);
    // Unread counts come after the loop, which has entered these JIDs in the directory. Lily gets
    // none, so rows with and without a count stand side by side.
    window->Directory().AddUnread("wang@im.korvex.test", 2);
    window->Directory().AddUnread("chen@im.korvex.test", 5);
    navigation->SelectNavButton(ChatNavigationPanel::ConversationsPage);
    navigation->ShowPage(ChatNavigationPanel::ConversationsPage);
    window->Show();
    return window;
}

// Buyers without a name of their own are numbered: a row too narrow for the number keeps its
// end, where the numbers differ; their last messages name the writer, the merchant's failed
// message included.
wxWindow* BuildAnonymousShot(wxWindow* parent)
{
    ChatDialog* window = NavWindow(parent);
    ChatNavigationPanel* navigation = window->GetNavigationPanel();
    CloseListBox* served = navigation->GetServedList();
    // The number also serves as the age in minutes, so anon1 wrote last, one minute ago, and anon4
    // four minutes ago. In the served list anon4 ends on top, since each row is inserted at index
    // 0.
    for (int number = 1; number <= 4; ++number)
    {
        const wxString jid = wxString::Format("anon%d@im.korvex.test", number);
        // For number 1 this gives 匿名用户00020261210001: the fixed 000, seven digits, then the number
        // padded to four. The names differ in their last digit alone, which is what the row has to
        // keep visible. The string is held in a variable because NavRecent takes a plain pointer
        // to it.
        const std::string nick = wxString::Format(wxString::FromUTF8("匿名用户000%07d%04d"), 2026121, number)
                                     .utf8_string();
        std::shared_ptr<UserInfo> user = NavRecent(jid.utf8_str(), nick.c_str(), 5, "在吗？", number);
        // Replaces the id type 1 that NavContact has set, before the record reaches the lists.
        user->SetIdType(0);
        navigation->InsertRecentContact(jid, user);
        served->InsertItem(0, user->GetDisplayName(), user->GetXmppShow(), new MessageDequeClientData(jid));
        window->Directory().Insert(jid);
    }
    // Addressed from anon1 to the merchant like an incoming message; the subject set below is what
    // marks it as a failed send.
    Message failed = Message::Create(Message::Received, "anon1@im.korvex.test", NavOwnJid,
                                     wxString::FromUTF8("亲，已经发货了...... 发送失败,请重新发送"), wxDateTime::Now(),
                                     false);
    failed.SetSubject(Message::subjectSendError);
    // Needs the recent row of anon1, which the loop has inserted.
    navigation->UpdateRecentContact("anon1@im.korvex.test", failed);
    window->Directory().AddUnread("anon2@im.korvex.test", 1);
    navigation->SelectNavButton(ChatNavigationPanel::ConversationsPage);
    navigation->ShowPage(ChatNavigationPanel::ConversationsPage);
    window->Show();
    return window;
}

// Takes the finished anonymous window and switches its page, so both shots show the same buyers.
// The cast holds because BuildAnonymousShot returns a ChatDialog.
wxWindow* BuildAnonymousRecentShot(wxWindow* parent)
{
    wxWindow* window = BuildAnonymousShot(parent);
    ChatNavigationPanel* navigation = static_cast<ChatDialog*>(window)->GetNavigationPanel();
    navigation->SelectNavButton(ChatNavigationPanel::RecentPage);
    navigation->ShowPage(ChatNavigationPanel::RecentPage);
    return window;
}

wxWindow* BuildRecentShot(wxWindow* parent)
{
    return NavPageShot(parent, ChatNavigationPanel::RecentPage);
}

// Opens two groups once the contacts are in them and leaves the others as they are; 老客户 must match
// the group name in NavFillRecent's table.
wxWindow* BuildFriendsShot(wxWindow* parent)
{
    ChatDialog* window = NavPageShot(parent, ChatNavigationPanel::FriendsPage);
    GroupListBox* friends = window->GetNavigationPanel()->GetFriendList();
    friends->ExpandGroup(UserInfo::GetBlacklistGroupName());
    friends->ExpandGroup(wxString::FromUTF8("老客户"));
    return window;
}

// Leaves the recent and friend lists unfilled and fills the team list: two members in 客服部, one in
// 售后. Each record gets its id type, account and team before the panel receives it, and the groups
// are expanded after the last member.
wxWindow* BuildTeamShot(wxWindow* parent)
{
    ChatDialog* window = NavWindow(parent);
    ChatNavigationPanel* navigation = window->GetNavigationPanel();
    const struct
    {
        const char* jid;
        const char* account;
        int show;
        const char* team;
    } members[] = {
        {"helper@im.korvex.test", "演示小店:小助手", 5, "客服部"},
        {"xiaomei@im.korvex.test", "演示小店:小美", 4, "客服部"},
        {"shouhou@im.korvex.test", "演示小店:老周", 1, "售后"},
    };
    for (const auto& member : members)
    {
        std::shared_ptr<UserInfo> user = NavContact(member.jid, member.account, member.show);
        user->SetIdType(3);
        user->SetUserAccount(wxString::FromUTF8(member.account));
        UserTeamInfo team;
        team.SetGroupName(wxString::FromUTF8(member.team));
        user->AddTeamGroup(team);
        navigation->UpdateTeamContact(user->GetUserJid(), user);
    }
    for (const char* group : {"售后", "客服部"})
        navigation->GetTeamList()->ExpandGroup(wxString::FromUTF8(group));
    navigation->SelectNavButton(ChatNavigationPanel::TeamPage);
    navigation->ShowPage(ChatNavigationPanel::TeamPage);
    window->Show();
    return window;
}

// Searches for a name that none of the five filled contacts has, so the result is empty although
// the lists are not.
wxWindow* BuildSearchShot(wxWindow* parent)
{
    ChatDialog* window = NavPageShot(parent, ChatNavigationPanel::RecentPage);
    window->GetNavigationPanel()->OnSearch(wxString::FromUTF8("不存在的人"), false);
    return window;
}

wxWindow* BuildSignatureShot(wxWindow* parent)
{
    ChatDialog* window = NavPageShot(parent, ChatNavigationPanel::RecentPage);
    AvatarPanel* header = window->GetAvatarPanel();
    header->EditSignature(true);
    // ChangeValue, unlike SetValue, sends no text event, so the new text does not pass for typing.
    header->GetSignatureEdit()->ChangeValue(wxString::FromUTF8("今日全场包邮，欢迎咨询"));
    return window;
}

// The step between building and taking the picture. Nothing has to be awaited, as the builders put
// their data in by direct calls.
void NavRaise(wxWindow* window)
{
    window->Raise();
}

// Constructing each constant registers its shot, so nothing needs to refer to them by name. The
// fields are the group, the shot's name, its size, the builder and the step run on the built
// window.
const GalleryShotRegistration navConversations({"shopdesk-chat-navigation", "conversations", NavShotSize,
                                                BuildConversationsShot, NavRaise});
const GalleryShotRegistration navAnonymous({"shopdesk-chat-navigation", "anonymous-buyers", NavShotSize,
                                            BuildAnonymousShot, NavRaise});
const GalleryShotRegistration navAnonymousRecent({"shopdesk-chat-navigation", "anonymous-buyers-recent", NavShotSize,
                                                  BuildAnonymousRecentShot, NavRaise});
const GalleryShotRegistration navRecent({"shopdesk-chat-navigation", "recent", NavShotSize, BuildRecentShot, NavRaise});
const GalleryShotRegistration navFriends({"shopdesk-chat-navigation", "friends", NavShotSize, BuildFriendsShot,
                                          NavRaise});
const GalleryShotRegistration navTeam({"shopdesk-chat-navigation", "team", NavShotSize, BuildTeamShot, NavRaise});
const GalleryShotRegistration navSearch({"shopdesk-chat-navigation", "search-without-hits", NavShotSize,
                                         BuildSearchShot, NavRaise});
const GalleryShotRegistration navSignature({"shopdesk-chat-avatar", "editing-signature", NavShotSize,
                                            BuildSignatureShot, NavRaise});
}
