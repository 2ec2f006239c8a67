/*
 * Runs the main bar, the small always-on-top window that opens the chat, settings and message
 * centre windows. Commands from the bus enter through Update and change the title, the visibility
 * or the checked buttons; clicks go out as commands to the other windows. docking_ is fed pointer
 * and focus events and reports back through OnActivityState, which swaps the full content for the
 * strip. Every wish to quit ends in ProcessClose and its question, while Close really ends the
 * window. minimized_ and closing_ tell the event handlers which of these paths is under way.
 */
#include "mainbar/MainBarDialog.h"

#include "ImageButton.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/AppExitEvent.h"
#include "bus/ChatCommand.h"
#include "bus/InScreenPayload.h"
#include "bus/MainBarCommand.h"
#include "bus/MessageCenterCommand.h"
#include "bus/SettingsCommand.h"
#include "bus/TrayCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UserPayload.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"
#include "dialogs/DialogLook.h"
#include "mainbar/DisplayNameShortening.h"
#include "mainbar/LeaveQuestion.h"
#include "platform/SkipTaskbar.h"
#include "platform/WindowStacking.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/taskbar.h>

#include <algorithm>


namespace
{
const int BarTitleAreaHeight = 28;
// Above and below each caption button.
const int BarCaptionMargin = 1;

// The theme's caption buttons are taller than the bar's title area; their sign sits in the middle
// of an empty margin, which gives up what the title area lacks, so the white row below starts
// where the caption ends.
void FitCaptionButton(wxBitmapButton* button)
{
    if (!button)
        return;
    const wxBitmap normal = button->GetBitmapLabel();
    // Without the theme's pictures the button keeps its own size.
    if (!normal.IsOk())
        return;
    // The normal picture decides the size for all states. At most 28 - 2 * 1 = 26 fits, so a 40 by
    // 36 picture gives 26 and a 20 by 20 one stays at 20.
    const int side = std::min({normal.GetWidth(), normal.GetHeight(), BarTitleAreaHeight - 2 * BarCaptionMargin});
    // Cuts the square from the middle: for a width of 40 and a side of 26 it starts at (40 - 26) /
    // 2 = 7. A picture that is missing or already fits is returned as it is.
    const auto centre = [side](const wxBitmap& picture) {
        if (!picture.IsOk() || (picture.GetWidth() <= side && picture.GetHeight() <= side))
            return picture;
        return picture.GetSubBitmap(
            wxRect((picture.GetWidth() - side) / 2, (picture.GetHeight() - side) / 2, side, side));
    };
    button->SetBitmapLabel(centre(normal));
    button->SetBitmapCurrent(centre(button->GetBitmapCurrent()));
    button->SetBitmapFocus(centre(button->GetBitmapFocus()));
    button->SetBitmapPressed(centre(button->GetBitmapPressed()));
    button->SetBitmapDisabled(centre(button->GetBitmapDisabled()));
    // Equal minimum and maximum keep a sizer from stretching the button.
    button->SetMinSize(wxSize(side, side));
    button->SetMaxSize(wxSize(side, side));
    if (wxSizer* row = button->GetContainingSizer())
        if (wxSizerItem* item = row->GetItem(button))
            item->SetBorder(BarCaptionMargin);
}

// The pressed picture doubles as the checked one, so a button looks held down while its window is
// open.
void SetButtonImages(ImageButton* button, ThemeBitmap normal, ThemeBitmap hover, ThemeBitmap pressed)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxBitmap normalImage = theme->GetBitmap(normal);
    button->SetImageNormal(normalImage);
    button->SetImageHover(theme->GetBitmap(hover));
    button->SetImagePressed(theme->GetBitmap(pressed));
    button->SetImageChecked(theme->GetBitmap(pressed));
    // The disabled picture is derived from the normal one, so there is none if that failed to
    // load.
    if (normalImage.IsOk())
        button->SetImageDisabled(theme->GetDisabledBitmap(normalImage));
}
} // namespace

MainBarDialog::MainBarDialog(wxWindow* parent) : MainBarDialogGui(parent), docking_(this)
{
    SetModuleId(UI_MAIN_BAR);
    // No taskbar button: a bar that is always there needs none. GTK reads the style only when
    // the window is made, so the hint is also given directly.
    SetWindowStyleFlag(GetWindowStyleFlag() | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);
    SkipTaskbar(this);
    ApplyLook();
    docking_.SetActivityStateHandler([this](ACTIVITY_STATE state) { OnActivityState(state); });
    Bind(wxEVT_ICONIZE, &MainBarDialog::OnIconize, this);
}

// Brought back from the desktop's task bar: the bar leaves it again.
void MainBarDialog::OnIconize(wxIconizeEvent& event)
{
    event.Skip();
    // Only a return from ProcessMinimize counts. ShowBar clears the flag before it restores the
    // window and handles the task bar itself, so its own restore stops here.
    if (event.IsIconized() || !minimized_)
        return;
    minimized_ = false;
    SkipTaskbar(this);
}

MainBarDialog::~MainBarDialog()
{
    // Close has already done this on the usual way out; here it covers a window destroyed without
    // Close.
    MainUi::Instance()->RemoveModule(this);
}

void MainBarDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(ThemeColour::CaptionRed));
    SetFont(theme->GetFont(ThemeFont::Text));
    CreateButtonsRedStlye(true, true, nullptr);
    SetTitleIcon(theme->GetBitmap(ThemeBitmap::MainIcon));
    SetTitleColor(*wxWHITE);
    SetTitleFont(DialogLook::Font(14, true));
    SetTitleAreaHeight(BarTitleAreaHeight);
    // A button that does not exist is silently skipped, so this belongs after
    // CreateButtonsRedStlye.
    FitCaptionButton(GetMinimizeButton());
    FitCaptionButton(GetCloseButton());
    SetTitleOffset(-5, -6);
    m_avatar->SetBitmap(theme->GetBitmapBundle(ThemeBitmap::AvatarMainBar));
    m_avatar->SetFocus();
    SetButtonImages(m_chatButton, ThemeBitmap::MainBarChatNormal, ThemeBitmap::MainBarChatHover,
                    ThemeBitmap::MainBarChatPressed);
    SetButtonImages(m_settingsButton, ThemeBitmap::MainBarSettingsNormal, ThemeBitmap::MainBarSettingsHover,
                    ThemeBitmap::MainBarSettingsPressed);
    SetButtonImages(m_messageCentreButton, ThemeBitmap::MainBarMessageCentreNormal,
                    ThemeBitmap::MainBarMessageCentreHover, ThemeBitmap::MainBarMessageCentrePressed);
    SetSize(318, 100);
    Layout();
}

// Returns false even for commands it has acted on, so the result does not tell a caller whether
// the bar understood.
bool MainBarDialog::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_USER_CHANGED:
        ShowTitleOf(UserPayload::ReadFrom(*param).jid);
        break;
    case UI_CMD_LOGGED_IN:
        ShowTitleOf(wxEmptyString);
        ShowBar();
        break;
    case UI_CMD_CREATE:
        // wxWidgets uses the top window as the default parent of dialogs. The bar takes that role
        // at once but stays hidden until a login or BAR_CMD_SHOW.
        wxTheApp->SetTopWindow(this);
        Hide();
        break;
    case UI_CMD_CLOSE:
        Close();
        break;
    case UI_CMD_LOGGED_OUT:
        m_chatButton->Check(false);
        m_settingsButton->Check(false);
        Hide();
        break;
    case BAR_CMD_SHOW:
        ShowBar();
        break;
    case BAR_CMD_HIDE:
        Hide();
        break;
    case BAR_CMD_ASK_QUIT:
        ProcessClose();
        break;
    case BAR_CMD_IS_IN_SCREEN:
        // The answer goes back in the same parameter the question came in.
        AnswerInScreen(param);
        break;
    default:
        HandleButtonCommand(param->GetCommand());
        break;
    }
    return false;
}

// The windows report their own opening and closing, which keeps the buttons right even when a
// window was not opened or closed from the bar. Unknown commands are ignored.
void MainBarDialog::HandleButtonCommand(int command)
{
    switch (command)
    {
    case BAR_CMD_CHAT_CLOSED:
    case BAR_CMD_CHAT_OPENED:
        m_chatButton->Check(command == BAR_CMD_CHAT_OPENED);
        break;
    case BAR_CMD_SETTINGS_CLOSED:
        m_settingsButton->Check(false);
        break;
    case BAR_CMD_MESSAGE_CENTRE_CLOSED:
    case BAR_CMD_MESSAGE_CENTRE_OPENED:
        m_messageCentreButton->Check(command == BAR_CMD_MESSAGE_CENTRE_OPENED);
        break;
    default:
        break;
    }
}

// Enter, leave and focus events do not travel from a control up to its parent, so they are picked
// up here, before normal handling. The event's window is not checked.
int MainBarDialog::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW)
        docking_.OnMouseEnter();
    else if (type == wxEVT_LEAVE_WINDOW)
        docking_.OnMouseLeave();
    else if (type == wxEVT_KILL_FOCUS)
        docking_.OnKillFocus();
    // -1 lets normal processing go on; 0 or 1 would end it here and the controls would miss the
    // event.
    return -1;
}

void MainBarDialog::Close()
{
    // Must be set before wxDialog::Close, whose close event would otherwise be vetoed in
    // OnCloseWindow and turned into the quit question.
    closing_ = true;
    Hide();
    MainUi::Instance()->RemoveModule(this);
    wxDialog::Close(false);
}

void MainBarDialog::OnCloseWindow(wxCloseEvent& event)
{
    // A close request from the desktop (Alt+F4) is the bar's own close button: the quit
    // question. The bar ends only with the program, which the tray and the bus rely on.
    if (!closing_ && event.CanVeto())
    {
        event.Veto();
        ProcessClose();
        return;
    }
    // Reached after Close, or when the system does not allow a veto.
    Destroy();
}

// An empty JID is the login's own: the current user is shown without a comparison.
void MainBarDialog::ShowTitleOf(const wxString& userJid)
{
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    // Without a current user, or when somebody else's data changed, the title stays as it is.
    if (!self || (!userJid.empty() && userJid != self->GetUserJid()))
        return;
    SetTitle(ShortenDisplayName(self->GetDisplayName()));
}

void MainBarDialog::ShowBar()
{
    // Cleared before Iconize(false) below, so OnIconize does not treat that as a return from the
    // task bar.
    minimized_ = false;
    // Needed on each showing, because ProcessMinimize may have given the bar a task bar entry.
    SkipTaskbar(this);
    Show();
    WindowStacking::SetTopmost(*this, true);
    if (IsIconized())
        Iconize(false);
    WindowStacking::BringToFront(*this);
    // Comes last, once the window is visible and in front, so that docking_ can bring back a bar
    // that had slid out of sight.
    docking_.Restore();
}

void MainBarDialog::AnswerInScreen(UiParam* param) const
{
    // A bar that slid up has a negative top: y = -90 answers false, y = 0 true. A minimised bar is
    // out of view whatever its position says.
    const bool inScreen = !minimized_ && GetPosition().y >= 0;
    InScreenPayload{inScreen}.WriteTo(*param);
}

void MainBarDialog::OnActivityState(ACTIVITY_STATE state)
{
    // During a slide the panels stay as they are; the strip replaces the content only once the bar
    // is out of sight.
    if (state != AS_HIDDEN && state != AS_SHOWN)
        return;
    const bool hidden = state == AS_HIDDEN;
    m_mainPanel->Show(!hidden);
    m_stripPanel->Show(hidden);
    // Showing and hiding panels does not move them, so the sizer has to run again.
    Layout();
}

void MainBarDialog::OnChatClick(wxCommandEvent&)
{
    MainUi::Instance()->Send(CHAT_CMD_SHOW);
    // Sets the state instead of toggling it, so a second click leaves the button checked.
    // BAR_CMD_CHAT_CLOSED or a logout unchecks it.
    m_chatButton->Check(true);
    MainUi::Instance()->Send(TRAY_CMD_STOP_BLINKING);
}

void MainBarDialog::OnSettingsClick(wxCommandEvent&)
{
    // Creation goes first, so that there is a window to take the show command.
    MainUi::Instance()->Send({UI_SETTINGS, UI_CMD_CREATE});
    MainUi::Instance()->Send(SETTINGS_CMD_SHOW);
    m_settingsButton->Check(true);
}

void MainBarDialog::OnMessageCentreClick(wxCommandEvent&)
{
    MainUi::Instance()->Send({UI_MESSAGE_CENTER, UI_CMD_CREATE});
    MainUi::Instance()->Send(MESSAGE_CENTRE_CMD_SHOW);
    m_messageCentreButton->Check(true);
}

void MainBarDialog::ProcessMinimize()
{
    // Set before either branch: AnswerInScreen reads it, and OnIconize acts on a later restore
    // only while it is set.
    minimized_ = true;
    if (wxTaskBarIcon::IsAvailable())
    {
        Hide();
        return;
    }
    // No tray icon could bring a hidden bar back: the desktop's task bar shows it minimised.
    SkipTaskbar(this, false);
    Iconize(true);
}

void MainBarDialog::ProcessClose()
{
    // The close button, a close request from the desktop and BAR_CMD_ASK_QUIT all meet here;
    // unless the user confirms, nothing changes.
    if (LeaveQuestion::Ask(this, LeaveQuestion::QuitEnding))
        MainUi::Instance()->GetSession().PostExit();
}

// This and the two queries below report the button, which follows clicks and reported commands,
// and do not ask the window itself.
bool MainBarDialog::IsChatChecked() const
{
    return m_chatButton->IsChecked();
}

bool MainBarDialog::IsSettingsChecked() const
{
    return m_settingsButton->IsChecked();
}

bool MainBarDialog::IsMessageCentreChecked() const
{
    return m_messageCentreButton->IsChecked();
}
