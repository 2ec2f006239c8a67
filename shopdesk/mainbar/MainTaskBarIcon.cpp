#include "mainbar/MainTaskBarIcon.h"

#include "IMClient.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "UserStatus.h"
#include "bus/ChatCommand.h"
#include "bus/LoginCommand.h"
#include "bus/MainBarCommand.h"
#include "bus/TrayCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UserPayload.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"
#include "delegates/XmppUiDelegate.h"
#include "mainbar/LeaveQuestion.h"
#include "mainbar/TrayWindow.h"
#include "protocol/ShopdeskVersion.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
// The picture of each presence key, normal and disabled; key 7 is the blink's empty frame.
ThemeBitmap TrayBitmap(int key, bool disabled)
{
    if (key == MainTaskBarIcon::BlinkFrameKey)
        return ThemeBitmap::TrayBlank;
    if (key == 4)
        return disabled ? ThemeBitmap::TrayBusyDisabled : ThemeBitmap::TrayBusy;
    if (key == 5 || key == 6)
        return disabled ? ThemeBitmap::TrayOnlineDisabled : ThemeBitmap::TrayOnline;
    return disabled ? ThemeBitmap::TrayOfflineDisabled : ThemeBitmap::TrayOffline;
}

constexpr int trayMenuOffset = 6;
} // namespace

MainTaskBarIcon::MainTaskBarIcon() : blinkTimer_(this)
{
    SetModuleId(UI_TRAY_ICON);
    LoadIcons(false);
    ShowIcon(currentKey_);
    Bind(wxEVT_TIMER, &MainTaskBarIcon::OnBlinkTick, this);
    // Without a handler for the press, GTK's status icon reports each left click as this.
    Bind(wxEVT_TASKBAR_LEFT_DCLICK, [this](wxTaskBarIconEvent&) { OnActivate(); });
    Bind(wxEVT_TASKBAR_CLICK, [this](wxTaskBarIconEvent&) { OnMenuRequest(); });
}

MainTaskBarIcon::~MainTaskBarIcon()
{
    MainUi::Instance()->RemoveModule(this);
    DestroyMenus();
}

void MainTaskBarIcon::DestroyMenus()
{
    for (TrayWindow* menu : {signedOutMenu_.get(), signedInMenu_.get()})
        if (menu)
            menu->Destroy();
}

void MainTaskBarIcon::LoadIcons(bool disabled)
{
    icons_.clear();
    bitmaps_.clear();
    for (int key = 0; key <= BlinkFrameKey; ++key)
    {
        const ThemeBitmap bitmap = TrayBitmap(key, disabled);
        wxIcon icon;
        icon.CopyFromBitmap(ThemeProvider::Instance()->GetBitmap(bitmap));
        icons_[key] = icon;
        bitmaps_[key] = bitmap;
    }
}

void MainTaskBarIcon::SetStatusIcon(int key)
{
    if (key != BlinkFrameKey)
        currentKey_ = key;
    ShowIcon(key);
}

void MainTaskBarIcon::ShowIcon(int key)
{
    const auto found = icons_.find(key);
    if (found == icons_.end())
        return;  // a show value the table does not know keeps the last picture
    shownBitmap_ = bitmaps_[key];
    if (found->second.IsOk())
        SetIcon(found->second, ShopdeskVersion::DisplayName());
}

bool MainTaskBarIcon::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_USER_STATUS:
        if (const auto self = UserManager::Instance()->GetCurrentUser();
            self && UserPayload::ReadFrom(*param).jid == self->GetUserJid())
            SetStatusIcon(self->GetXmppShow());
        break;
    case UI_CMD_CLOSE:
        Close();
        break;
    case UI_CMD_LOGGED_OUT:
        ShowSignedOut();
        break;
    case UI_CMD_DISCONNECTED:
    case UI_CMD_RECONNECTED:
        LoadIcons(param->GetCommand() == UI_CMD_DISCONNECTED);
        ShowIcon(currentKey_);
        break;
    case TRAY_CMD_START_BLINKING:
        StartBlinking();
        break;
    case TRAY_CMD_STOP_BLINKING:
        StopBlinking();
        break;
    default:
        break;
    }
    return true;
}

// As at a signed-out start: the offline picture, no lost-connection look, no waiting message.
void MainTaskBarIcon::ShowSignedOut()
{
    blinkTimer_.Stop();
    LoadIcons(false);
    SetStatusIcon(UserStatus::Offline);
}

void MainTaskBarIcon::Close()
{
    MainUi::Instance()->RemoveModule(this);
    blinkTimer_.Stop();
    Destroy();
}

void MainTaskBarIcon::StartBlinking()
{
    // A second message while blinking keeps the rhythm.
    if (blinkTimer_.IsRunning())
        return;
    blinkPhase_ = true;
    blinkTimer_.Start(blinkInterval_, wxTIMER_CONTINUOUS);
}

void MainTaskBarIcon::StopBlinking()
{
    if (!blinkTimer_.IsRunning())
        return;
    blinkTimer_.Stop();
    SetStatusIcon(currentKey_);
}

void MainTaskBarIcon::OnBlinkTick(wxTimerEvent&)
{
    if (blinkPhase_)
        ShowIcon(BlinkFrameKey);
    else
        SetStatusIcon(currentKey_);
    blinkPhase_ = !blinkPhase_;
}

void MainTaskBarIcon::OnActivate()
{
    if (!IMClient::Instance()->IsLoginSucceeded())
    {
        MainUi::Instance()->Send(LOGIN_CMD_TO_FRONT);
        return;
    }
    if (!blinkTimer_.IsRunning())
    {
        MainUi::Instance()->Send(BAR_CMD_SHOW);
        return;
    }
    StopBlinking();
    MainUi::Instance()->Send(CHAT_CMD_SHOW);
    MainUi::Instance()->Send(BAR_CMD_CHAT_OPENED);
}

void MainTaskBarIcon::OnMenuRequest()
{
    wxWindow* top = wxTheApp->GetTopWindow();
    if (!top)
        return;
    TrayWindow* menu = EnsureMenu(IMClient::Instance()->IsLoginSucceeded(), top);
    if (menu->IsShown())
        return;
    menu->Popup(MenuPosition(wxGetMousePosition(), menu->GetSize()));
}

TrayWindow* MainTaskBarIcon::EnsureMenu(bool signedIn, wxWindow* parent)
{
    wxWeakRef<TrayWindow>& menu = signedIn ? signedInMenu_ : signedOutMenu_;
    if (menu)
        return menu;
    ThemeProvider* theme = ThemeProvider::Instance();
    menu = new TrayWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "TrayWindow");
    TrayWindow* made = menu.get();
    made->signedOut = !signedIn;
    // The menu's words are part of its picture: on a doubled desktop an enlarged picture blurs
    // them, so the menu takes the picture made for its scale.
    const double scale = made->GetContentScaleFactor();
    made->addBitmap(TrayWindow::BackgroundLayer,
                    theme->GetBitmapForScale(signedIn ? ThemeBitmap::TrayMenuBackground : ThemeBitmap::TrayMenuSignedOut,
                                             scale),
                    wxPoint(0, 0), true);
    made->addBitmap(TrayWindow::HighlightLayer, theme->GetBitmapForScale(ThemeBitmap::TrayMenuHighlight, scale),
                    wxPoint(4, 2), false);
    made->FitToBackground();
    made->SetSelectHandler([this](int itemId) { OnMenuItem(itemId); });
    return made;
}

// Above and a little left of the pointer, as a tray at the bottom of the screen wants it; a
// tray at the top would push the menu off the display, so it then opens below the pointer. A
// tray in the corner would push it off the side: it is moved left until it fits.
wxPoint MainTaskBarIcon::MenuPosition(const wxPoint& pointer, const wxSize& menu)
{
    wxPoint corner(pointer.x - trayMenuOffset, pointer.y - menu.y - trayMenuOffset);
    const int display = wxDisplay::GetFromPoint(pointer);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned int>(display)).GetGeometry();
    if (corner.y < screen.y)
        corner.y = pointer.y + trayMenuOffset;
    corner.x = std::max(screen.x, std::min(corner.x, screen.GetRight() + 1 - menu.x));
    return corner;
}

void MainTaskBarIcon::OnMenuItem(int itemId)
{
    XmppUiDelegate& presence = MainUi::Instance()->GetXmppDelegate();
    switch (itemId)
    {
    case TrayWindow::ITEM_ONLINE:
        presence.SetUserStatus(UserStatus::Online);
        break;
    case TrayWindow::ITEM_BUSY:
        presence.SetUserStatus(UserStatus::DoNotDisturb);
        break;
    case TrayWindow::ITEM_AWAY:
        presence.SetUserStatus(UserStatus::Away);
        break;
    case TrayWindow::ITEM_SETTINGS:
        MainUi::Instance()->Send({UI_SETTINGS, UI_CMD_CREATE});
        break;
    case TrayWindow::ITEM_LOGOUT:
        AskLogout();
        break;
    case TrayWindow::ITEM_EXIT:
        MainUi::Instance()->Send(BAR_CMD_ASK_QUIT);
        break;
    default:
        break;
    }
}

void MainTaskBarIcon::AskLogout()
{
    // The question lives on this stack: parented to the top window, a logout from elsewhere
    // that ends that window meanwhile would delete it from under its modal run.
    if (!wxTheApp->GetTopWindow() || !LeaveQuestion::Ask(nullptr, LeaveQuestion::LogoutEnding))
        return;
    ISession& session = MainUi::Instance()->GetSession();
    session.Logout();
    session.ShowLogin();
}
