/*
 * Carries out the toolbar's friend, back office, suggestion and screen capture actions on widgets
 * and services lent by the host. A friend toggle is locked when pressed, the navigation column
 * learns of the pending contact, and then the request goes out; UpdateFriendButtons later unlocks
 * the toggle that fits. A capture starts in OnScreenShotToggle and ends in OnScreenShotComplete,
 * reached through the callback that RegisterScreenShotCallback has to install first.
 */
#include "chat/conversation/ChatPanelToolbar.h"

#include <memory>

#include <wx/weakref.h>

#include "AccountKind.h"
#include "BitmapToggleButton.h"
#include "BrowserLauncher.h"
#include "HistoryLinkAddress.h"
#include "MessageEditCtrl.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "chat/conversation/ChatPanelDialogs.h"
#include "chat/conversation/ChatScreenCapture.h"
#include "chat/conversation/VisibleFocus.h"
#include "chat/model/INavigationColumn.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/SuggestionDialog.h"
#include "protocol/MerchantSite.h"

namespace
{
// Undoes what a press left behind, both the pressed look and the lock.
void ToolbarRelease(BitmapToggleButton* toggle)
{
    toggle->SetValue(false);
    toggle->Enable(true);
}
}

ChatPanelToolbar::ChatPanelToolbar(Host host) : host_(std::move(host))
{
}

// ---- friends ----

void ChatPanelToolbar::UpdateFriendButtons()
{
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid());
    if (!buyer)
        return;
    // Both go first, so that one toggle at most is visible after the branches below.
    host_.addFriend->Hide();
    host_.removeFriend->Hide();
    if (buyer->GetGuessedIdType() == AccountKind::Staff)
    {
        ToolbarRelease(host_.addFriend);
        // A staff account sees the add toggle greyed out; the release before it only clears the
        // pressed look.
        host_.addFriend->Enable(false);
        host_.addFriend->Show();
    }
    else if (buyer->InAnonymousGroup())
    {
        ToolbarRelease(host_.addFriend);
        host_.addFriend->Show();
    }
    else
    {
        ToolbarRelease(host_.removeFriend);
        // A buyer in a team group cannot be removed: the toggle is visible but disabled. For one
        // in another named group it is enabled.
        host_.removeFriend->Enable(!buyer->InTeamGroup());
        host_.removeFriend->Show();
    }
    // Hiding and showing changes the room each toggle needs in the row, so the sizer has to run
    // again.
    host_.layout();
}

// The toggle stays disabled until the request's answer updates the buttons again.
void ChatPanelToolbar::OnAddFriendToggle()
{
    host_.addFriend->SetValue(false);
    host_.addFriend->Enable(false);
    TellWindowAboutFriend();
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid());
    // A buyer who is unknown or has no group yet is inserted; one who already has a group is
    // updated.
    if (!buyer || buyer->GetGroup().empty())
        host_.requests()->InsertFriendsInfo(host_.buyerJid(), 0, 0);
    else
        host_.requests()->UpdateFriendsInfo(host_.buyerJid(), 0, 0);
}

void ChatPanelToolbar::OnRemoveFriendToggle()
{
    host_.removeFriend->SetValue(false);
    host_.removeFriend->Enable(false);
    TellWindowAboutFriend();
    const std::shared_ptr<UserInfo> buyer = UserManager::Instance()->GetUser(host_.buyerJid());
    // The flag is 1 only for a known, blacklisted buyer; an unknown one sends 0.
    host_.requests()->DeleteFriendsInfo(host_.buyerJid(), buyer && buyer->Blacklisted() ? 1 : 0);
}

void ChatPanelToolbar::TellWindowAboutFriend()
{
    // Without a navigation column there is nobody to tell, and the request still goes out.
    if (INavigationColumn* navigation = host_.navigation())
        navigation->SetPendingContact(UserManager::Instance()->GetUser(host_.buyerJid()));
}

// ---- the back office ----

wxString ChatPanelToolbar::BackOfficeAddress()
{
    return MerchantSite::PageAddress("/seller/index");
}

void ChatPanelToolbar::OnBackOfficeClick()
{
    LaunchBrowser(HistoryLinkAddress(BackOfficeAddress()));
}

// ---- the suggestion form ----

void ChatPanelToolbar::OnSuggestionClick()
{
    // The local pointer shares ownership with the holder, so the dialog object outlives a panel
    // close during ShowModal and can still be compared below.
    const std::shared_ptr<SuggestionDialog> dialog =
        host_.dialogs->Hold(ChatPanelDialogs::Suggestion, new SuggestionDialog(host_.owner));
    dialog->SetRequestBuilder(host_.requests());
    dialog->ShowModal();
    if (!host_.dialogs->Holds(ChatPanelDialogs::Suggestion, dialog.get()))
        host_.finishClose();
}

// ---- the screen capture ----

void ChatPanelToolbar::OnScreenShotToggle(const wxPoint& pointer)
{
    BitmapToggleButton* toggle = host_.screenShot;
    toggle->UnsetToolTip();
    // Covers x from 0 to 21: a press at x = 21 captures at once, one at x = 22 opens the options.
    const wxRect capture(0, 0, CaptureAreaWidth, toggle->GetSize().GetHeight());
    ChatScreenCapture* screenCapture = host_.screenCapture();
    if (!screenCapture)
        return;
    if (capture.Contains(pointer))
    {
        screenCapture->StartScreenShot();
        return;
    }
    // The options open at the capture part's last pixel, (21, height - 1) in the toggle, converted
    // to screen coordinates.
    screenCapture->ShowOptions(toggle->ClientToScreen(capture.GetBottomRight()), toggle);
}

void ChatPanelToolbar::RegisterScreenShotCallback()
{
    ChatScreenCapture* screenCapture = host_.screenCapture();
    if (!screenCapture)
        return;
    // Turns null when the panel is destroyed, so the callback can tell whether `this` may still be
    // used.
    wxWeakRef<wxWindow> owner(host_.owner);
    // The capture belongs to the window, which outlives the panel and its toolbar.
    ChatScreenCapture& capture = *screenCapture;
    capture.SetCallback([this, owner, &capture](wxBitmap bitmap, bool ok) {
        if (owner)
            OnScreenShotComplete(bitmap, ok);
        else
            capture.OnScreenShotDone();
    });
}

void ChatPanelToolbar::OnScreenShotComplete(const wxBitmap& bitmap, bool ok)
{
    if (host_.screenShot->GetValue())
        host_.screenShot->SetValue(false);
    // The capture is ended before the editor takes the picture and the focus, so the chat window
    // is back by then.
    if (ChatScreenCapture* screenCapture = host_.screenCapture())
        screenCapture->OnScreenShotDone();
    // A capture without a result leaves the editor's content alone, but the editor still gets the
    // focus.
    if (ok)
        host_.editor->ReplaceWithMemoryBitmap(bitmap, true);
    VisibleFocus::Give(*host_.editor);
    host_.screenShot->SetToolTip(wxString::FromUTF8("截屏"));
}
