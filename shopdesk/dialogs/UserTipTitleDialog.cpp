/*
 * Runs one titled box in two roles: a modal message with buttons or a list, and the modeless
 * reconnect notice made by CreateReconnectTip, which sits in the lower right corner of the work
 * area. m_modal holds the role and decides whether closing or a button ends the loop or hides the
 * window. The connection methods put title, button label and message in place through ShowState.
 * The dot timer then animates the button or the message, whichever m_status selects, and the hide
 * timer removes the notice after a reconnect.
 */
#include "dialogs/UserTipTitleDialog.h"

#include <wx/arrstr.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EncryptedLogger.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"
#include "dialogs/DialogLook.h"
#include "platform/TrayIconArea.h"
#include "platform/WindowStacking.h"

namespace
{
const wxSize TitledDialogSize(353, 182);
const wxSize ReconnectTipSize(360, 200);
constexpr int ReconnectTipEdgeGap = 2;
constexpr int TitledTextPixels = 16;
constexpr int TitledListPixels = 14;
// The list's lines start where the title does.
constexpr int TitledListIndent = 10;
// Theme pictures of the list's scroll arrows: up, up hovered, down, down hovered.
constexpr ThemeBitmap TitledArrowBitmaps[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                              ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};

const wxString LostTitle = wxString::FromUTF8("断线提示");
// The button labels are also compared in OnFirstButtonClick, so the text on the button decides
// what a click does.
const wxString LostLabel = wxString::FromUTF8("立即重连");
// Ends without dots because AdvanceDots appends them; ReconnectingMessage below has its own, as it
// stands still while the button is animated.
const wxString LostMessage = wxString::FromUTF8("糟糕，您的IM掉线了，我们正在尝试为您重连");
const wxString ReconnectingMessage = wxString::FromUTF8("糟糕，您的IM掉线了，我们正在尝试为您重连……");
const wxString FailedTitle = wxString::FromUTF8("重连失败");
const wxString FailedLabel = wxString::FromUTF8("再次重连");
const wxString FailedMessage = wxString::FromUTF8("您的IM重连失败，请检查网络后重试！");
const wxString ReconnectedTitle = wxString::FromUTF8("重连成功");
const wxString ReconnectedMessage = wxString::FromUTF8("您的IM已经重连成功！");
const wxString CloseLabel = wxString::FromUTF8("关闭");
const wxString TitledFallbackLabel = wxString::FromUTF8("确定");
} // namespace

// Doubles as a marker: AdvanceDots animates the button when m_status equals this text, and the
// message line otherwise.
const wxString UserTipTitleDialog::ReconnectingLabel = wxString::FromUTF8("重连中");

UserTipTitleDialog::UserTipTitleDialog(wxWindow* parent) : UserTipTitleDialogGui(parent, TitledDialogSize)
{
    // Escape presses no button, so the box cannot be dismissed by accident.
    SetEscapeId(wxID_NONE);
    CentreOnParent();
}

UserTipTitleDialog::~UserTipTitleDialog()
{
    StopTimers();
}

UserTipTitleDialog* UserTipTitleDialog::CreateReconnectTip(wxWindow* parent)
{
    auto* tip = new UserTipTitleDialog(parent);
    // Set before anything is shown: ShowState places the window in the corner only for a notice.
    tip->m_modal = false;
    tip->SetMovable(false);
    // Has to match the size ReconnectTipOrigin calculates with, since that method never asks the
    // window.
    tip->SetSize(ReconnectTipSize);
    tip->SetTitleFont(DialogLook::Font(TitledTextPixels, true));
    tip->SetTitleColor(ThemeProvider::Instance()->GetColor(ThemeColour::PrimaryText));
    tip->PlaceReconnectTip();
    return tip;
}

wxPoint UserTipTitleDialog::ReconnectTipOrigin(const wxRect& workArea, const std::optional<wxRect>& trayIcon)
{
    // GetRight and GetBottom name the last pixel inside, hence the + 1. In a work area of 1920 by
    // 1040 at 0,0 the corner is x = 1919 + 1 - 2 - 360 = 1558 and y = 1039 + 1 - 2 - 200 = 838,
    // which leaves 2 pixels free at both edges.
    const wxPoint corner(workArea.GetRight() + 1 - ReconnectTipEdgeGap - ReconnectTipSize.x,
                         workArea.GetBottom() + 1 - ReconnectTipEdgeGap - ReconnectTipSize.y);
    if (!trayIcon || !wxRect(corner, ReconnectTipSize).Intersects(*trayIcon))
        return corner;
    // The notice must not cover the tray icon. With that corner and an icon whose top is at 1000,
    // it moves up to 1000 - 2 - 200 = 798 and keeps its x.
    const int above = trayIcon->GetTop() - ReconnectTipEdgeGap - ReconnectTipSize.y;
    if (above >= workArea.GetTop())
        return wxPoint(corner.x, above);
    // No room above: the notice goes to the left of the icon at the corner's height. An icon
    // starting at x = 1700 gives 1700 - 2 - 360 = 1338.
    return wxPoint(trayIcon->GetLeft() - ReconnectTipEdgeGap - ReconnectTipSize.x, corner.y);
}

// The tray host may embed the icon, or move it, after the notice was made: the place is
// found again whenever the notice shows.
void UserTipTitleDialog::PlaceReconnectTip()
{
    wxWindow* parent = GetParent();
    // The notice follows its parent's screen; without a parent, or with one that lies on no
    // display, it uses display 0.
    const int display = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    Move(ReconnectTipOrigin(area, TrayIconArea::Find()));
}

void UserTipTitleDialog::SetListItems(const wxString& text, wxUniChar separator)
{
    m_list->DeleteAllItems();
    // A backslash keeps a separator inside a line: with '|' as separator, "a|b\|c" gives the two
    // lines "a" and "b|c".
    for (const wxString& line : wxSplit(text, separator, '\\'))
        m_list->AddItem(line, 0, nullptr);
    m_list->EnableWrap(true, false);
    m_list->Show();
    Layout();
}

int UserTipTitleDialog::ShowModal()
{
    // OnClose vetoes close requests and Escape is off, so a box without buttons or a caption close
    // could never end its loop.
    if (!m_firstButton->IsShown() && !m_secondButton->IsShown() && !m_showCloseButton)
    {
        EncryptedLogger("UserTipTitleDialog").Error("a modal titled box without a way out; it gets a button");
        m_firstButton->Show();
        m_firstButton->SetLabelText(TitledFallbackLabel);
    }
    return UserTipTitleDialogGui::ShowModal();
}

void UserTipTitleDialog::SetTimerPeriods(int dotMs, int reconnectedHideMs)
{
    // Read when a timer starts: one already running keeps its old period.
    m_dotPeriodMs = dotMs;
    m_reconnectedHideMs = reconnectedHideMs;
}

void UserTipTitleDialog::ShowConnectionLost()
{
    m_dotTimer.Stop();
    ShowState(LostTitle, LostLabel, LostMessage);
    // The status is the message itself, so the dots grow in the text and the button keeps the
    // exact label that a click is compared with.
    StartDots(LostMessage);
}

void UserTipTitleDialog::ShowStillReconnecting()
{
    ShowState(FailedTitle, ReconnectingLabel, FailedMessage);
    // Here the dots go to the button, while title and message stay as ShowState set them.
    StartDots(ReconnectingLabel);
}

void UserTipTitleDialog::ShowReconnected(bool showTip)
{
    m_dotTimer.Stop();
    if (showTip)
        ShowState(ReconnectedTitle, CloseLabel, ReconnectedMessage);
    // Started even without showTip: a notice still on the screen then keeps its text and
    // disappears after the delay.
    m_hideTimer.StartOnce(m_reconnectedHideMs);
}

void UserTipTitleDialog::ShowReconnectFailed()
{
    // A tick after the change would write the old m_status over the new label or message.
    m_dotTimer.Stop();
    ShowState(FailedTitle, FailedLabel, FailedMessage);
}

void UserTipTitleDialog::ShowState(const wxString& title, const wxString& buttonLabel, const wxString& message)
{
    SetTitle(title);
    m_firstButton->Show();
    m_firstButton->SetLabelText(buttonLabel);
    m_plainText->SetLabelText(message);
    m_plainText->Show();
    Layout();
    // Moved before Show, so that the notice appears where it stays.
    if (!m_modal)
        PlaceReconnectTip();
    Show();
}

void UserTipTitleDialog::StartDots(const wxString& status)
{
    m_status = status;
    m_dotTimer.Start(m_dotPeriodMs);
}

void UserTipTitleDialog::StopTimers()
{
    m_dotTimer.Stop();
    m_hideTimer.Stop();
}

void UserTipTitleDialog::ProcessClose()
{
    if (!m_modal)
    {
        // Hiding leaves the timers running: the notice lives on, and the next ShowState brings it
        // back.
        Hide();
        return;
    }
    StopTimers();
    // m_modal tells what the box is meant for, IsModal whether a loop is running; EndModal is
    // valid only inside a loop.
    if (IsModal())
        EndWith(wxID_CLOSE);
    else
        Close(false);
}

void UserTipTitleDialog::OnClose(wxCloseEvent& event)
{
    // The event is not skipped, so the default handling does not run: a notice is hidden for later
    // use, and a modal box stays open.
    if (!m_modal)
        Hide();
    if (event.CanVeto())
        event.Veto();
}

void UserTipTitleDialog::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    // Comes before ApplyLook, which copies this colour to the list.
    SetBackgroundColour(*wxWHITE);
    ApplyLook();
    RouteListScrolling();
    WindowStacking::BringToFront(*this);
    if (m_topMost)
        WindowStacking::SetTopmost(*this, true);
    // The close button and topmost settings are read here, so callers have to set them before the
    // box is shown.
    CreateButtons(m_captionRow, m_showCloseButton, false);
    Layout();
}

void UserTipTitleDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_plainText->SetFont(DialogLook::Font(TitledTextPixels, true));
    m_plainText->SetForegroundColour(theme->GetColor(ThemeColour::TipText));
    DialogLook::StyleAffirmativeButton(*m_firstButton);
    DialogLook::StyleOtherButton(*m_secondButton);
    m_list->SetBackgroundColour(GetBackgroundColour());
    m_list->SetItemPaddings(TitledListIndent, 4, TitledListIndent, 4, 0, 2);
    m_list->SetItemColors(theme->GetColor(ThemeColour::TipText), wxNullColour, wxNullColour);
    m_list->SetItemFonts(DialogLook::Font(TitledListPixels, true), wxNullFont, wxNullFont);
    m_list->SetVerticalScrollArrowBitmap(theme->GetBitmap(TitledArrowBitmaps[0]), theme->GetBitmap(TitledArrowBitmaps[1]),
                                         theme->GetBitmap(TitledArrowBitmaps[2]), theme->GetBitmap(TitledArrowBitmaps[3]));
}

// The list binds no wheel or scroll events of its own: its host hands them over.
void UserTipTitleDialog::RouteListScrolling()
{
    // The init event can come with each showing; the flag keeps the handlers from being bound
    // again.
    if (m_listRouted)
        return;
    m_listRouted = true;
    m_list->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { m_list->ProcessMouseWheel(event); });
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN})
        m_list->Bind(wxEventTypeTag<wxScrollWinEvent>(type), [this](wxScrollWinEvent& event) { m_list->ProcessScrollWinLine(event); });
}

void UserTipTitleDialog::OnFirstButtonClick(wxCommandEvent&)
{
    // Taken as a copy, since StartReconnecting changes the button's text. On a notice, a label
    // under animation such as "重连中.." matches no case, and the click does nothing.
    const wxString label = m_firstButton->GetLabelText();
    if (label == FailedLabel)
        return;
    if (label == LostLabel)
        StartReconnecting();
    if (m_modal)
        EndWith(wxID_OK);
    else if (label == CloseLabel)
        Hide();
}

void UserTipTitleDialog::StartReconnecting()
{
    m_dotTimer.Stop();
    // The new status moves the dots from the message to the button; the message then gets a fixed
    // text, so no half-grown row of dots is left in it.
    m_status = ReconnectingLabel;
    m_dotTimer.Start(m_dotPeriodMs);
    SetTitle(LostTitle);
    m_firstButton->Show();
    m_firstButton->SetLabelText(ReconnectingLabel);
    m_plainText->SetLabelText(ReconnectingMessage);
    m_plainText->Show();
    Layout();
}

void UserTipTitleDialog::OnSecondButtonClick(wxCommandEvent&)
{
    if (m_modal)
        EndWith(wxID_CANCEL);
    else
        Hide();
}

void UserTipTitleDialog::EndWith(int result)
{
    if (IsModal())
        EndModal(result);
    if (wxWindow* parent = GetParent())
    {
        // Repaints the parent where the box stood.
        parent->Refresh(true);
        parent->Layout();
    }
}

void UserTipTitleDialog::OnTimer(wxTimerEvent& event)
{
    // Both timers report to this handler and are told apart by address; a tick from another timer
    // is passed on.
    if (&event.GetTimer() == &m_dotTimer)
        AdvanceDots();
    else if (&event.GetTimer() == &m_hideTimer)
        Hide();
    else
        event.Skip();
}

void UserTipTitleDialog::AdvanceDots()
{
    m_dots += ".";
    // The row starts again at one dot, not at none. Were MaxDots 3, the ticks would show ".",
    // "..", "..." and then "." again.
    if (m_dots.length() > static_cast<size_t>(MaxDots))
        m_dots = ".";
    const wxString shown = m_status + m_dots;
    if (m_status == ReconnectingLabel)
    {
        m_firstButton->SetLabelText(shown);
        m_firstButton->Refresh();
    }
    else
    {
        m_plainText->SetLabelText(shown);
        m_plainText->Refresh();
    }
}
