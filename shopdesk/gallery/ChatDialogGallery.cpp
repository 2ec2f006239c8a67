// The chat window: empty, as it opens before the first buyer writes, and serving three buyers
// with the newest conversation open.
#include "CloseListBox.h"
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "Message.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/ChatDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"

namespace
{
const wxSize ChatShotSize(1024, 640);

ChatDialog* MakeChatShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* window = new ChatDialog(parent);
    window->SetSize(0, 0, ChatShotSize.x, ChatShotSize.y);
    return window;
}

wxWindow* BuildEmptyChatShot(wxWindow* parent)
{
    ChatDialog* window = MakeChatShot(parent);
    window->Show();
    return window;
}

// A buyer known to the registry with a name and presence, without asking any server.
void AddGalleryBuyer(const char* jid, const char* nick, int show)
{
    auto user = std::make_shared<UserInfo>(wxString::FromUTF8(jid));
    UserManager::Instance()->SetUser(user->GetUserJid(), user);
    user->SetNickName(wxString::FromUTF8(nick));
    user->SetIdType(1);
    user->SetXmppShow(show);
}

Message GalleryMessage(const char* from, const char* body, int minutesAgo)
{
    return Message::Create(Message::Received, wxString::FromUTF8(from), "demo@im.korvex.test",
                           wxString::FromUTF8(body), wxDateTime::Now() - wxTimeSpan::Minutes(minutesAgo), false);
}

wxWindow* BuildThreeConversationsShot(wxWindow* parent)
{
    ChatDialog* window = MakeChatShot(parent);
    AddGalleryBuyer("lily@im.korvex.test", "莉莉的小铺", 6);
    AddGalleryBuyer("wang@im.korvex.test", "王先生", 2);
    AddGalleryBuyer("chen@im.korvex.test", "陈小姐", 6);
    window->Conversations().InsertConversation("lily@im.korvex.test", false, false);
    window->Conversations().InsertConversation("wang@im.korvex.test", false, false);
    window->Conversations().InsertConversation("chen@im.korvex.test", false, true);
    // The conversations' page, as after the merchant opened one from a list.
    window->GetNavigationPanel()->SelectNavButton(ChatNavigationPanel::ConversationsPage);
    window->GetNavigationPanel()->ShowPage(ChatNavigationPanel::ConversationsPage);
    window->Show();
    ChatConversations& conversations = window->Conversations();
    conversations.DeliverMessages("wang@im.korvex.test", {GalleryMessage("wang@im.korvex.test", "发货了吗？", 3),
                                                          GalleryMessage("wang@im.korvex.test", "单号发我一下", 2)});
    conversations.DeliverMessages("chen@im.korvex.test",
                                  {GalleryMessage("chen@im.korvex.test", "你好，这件连衣裙有M码吗？", 5),
                                   GalleryMessage("chen@im.korvex.test", "今天下单什么时候能发货？", 4)});
    return window;
}

const GalleryShotRegistration chatEmpty({"shopdesk-chat", "empty", ChatShotSize, BuildEmptyChatShot,
                                         [](wxWindow* window) { window->Raise(); }});

// Something of the page is on the screen: WebKit draws it once its web process has rendered it
// at the column's size.
bool CustomerPageDrawn(wxWindow* window, const wxWindow* view)
{
    const wxImage screen = GalleryScreen::GrabOver(window).ConvertToImage();
    const wxRect area(view->GetScreenPosition() - window->GetScreenPosition(), view->GetSize());
    for (int y = area.GetTop(); y <= area.GetBottom(); y += 2)
        for (int x = area.GetLeft(); x <= area.GetRight(); x += 2)
            if (screen.GetRed(x, y) != 255 || screen.GetGreen(x, y) != 255 || screen.GetBlue(x, y) != 255)
                return true;
    return false;
}

// The open conversation's customer page comes a few turns after its messages, as it does for
// the merchant.
void ShowThreeConversations(wxWindow* window)
{
    ChatInfoColumn* column = static_cast<ChatDialog*>(window)->GetInfoColumn();
    GalleryLoop::RunUntil([column] {
        wxString text;
        return !column->IsCustomerViewQueued() && column->IsCustomerPageLoaded() &&
               column->GetCustomerView()->IsShown() &&
               column->GetCustomerPage().RunScript("document.body ? document.body.innerText : ''", &text) &&
               text.Contains(wxString::FromUTF8("陈小姐"));
    });
    window->Raise();
    GalleryLoop::RunUntil([window, column] { return CustomerPageDrawn(window, column->GetCustomerView()); });
}

const GalleryShotRegistration chatThree({"shopdesk-chat", "three-conversations", ChatShotSize,
                                         BuildThreeConversationsShot, ShowThreeConversations,
                                         GalleryScreen::GrabOver});
}
