// The main bar after login, in view and slid up at the display's top; the two tray menus and
// the screenshot options.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "PrimaryScreen.h"
#include "ThemeProvider.h"
#include "gallery/GalleryLoop.h"
#include "mainbar/MainBarDialog.h"
#include "widgets/ScreenShotSettingWindow.h"
#include "mainbar/TrayWindow.h"

#include <wx/panel.h>
#include <wx/uiaction.h>

namespace
{
const wxSize BarShotSize(318, 100);

MainBarDialog* ShowBarAtTop(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* bar = new MainBarDialog(parent);
    bar->SetTitle(wxString::FromUTF8("晨光文具旗舰店"));
    bar->Show();
    bar->Move(0, 0);
    return bar;
}

wxWindow* BuildShownBar(wxWindow* parent)
{
    wxUIActionSimulator().MouseMove(wxPoint(900, 600));
    return ShowBarAtTop(parent);
}

void RaiseBar(wxWindow* window)
{
    window->Raise();
}

// The pointer crosses the docked bar, as a merchant's does on the way elsewhere.
void SlideBarUp(wxWindow* window)
{
    auto* bar = static_cast<MainBarDialog*>(window);
    bar->Raise();
    wxUIActionSimulator pointer;
    pointer.MouseMove(wxPoint(150, 60));
    GalleryLoop::RunUntil([bar] { return bar->GetDocking().IsPointerInside(); });
    pointer.MouseMove(wxPoint(900, 600));
    GalleryLoop::RunUntil([bar] { return bar->GetDocking().GetState() == AS_HIDDEN; });
}

// What shows of the display's top while the bar is up: its strip and what lies below.
wxBitmap GrabDisplayTop(wxWindow*)
{
    return PrimaryScreen::Grab().GetSubBitmap(wxRect(wxPoint(0, 0), BarShotSize));
}

wxWindow* BuildBackdrop(wxWindow* parent)
{
    auto* panel = new wxPanel(parent);
    panel->SetBackgroundColour(wxColour(0xee, 0xf1, 0xf5));
    return panel;
}

TrayWindow* MakeTrayMenu(wxWindow* backdrop, bool signedOut)
{
    const GalleryArtFolder art;
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* menu = new TrayWindow(backdrop, wxID_ANY);
    menu->signedOut = signedOut;
    menu->addBitmap(TrayWindow::BackgroundLayer,
                    theme->GetBitmap(signedOut ? ThemeBitmap::TrayMenuSignedOut : ThemeBitmap::TrayMenuBackground),
                    wxPoint(0, 0), true);
    menu->addBitmap(TrayWindow::HighlightLayer, theme->GetBitmap(ThemeBitmap::TrayMenuHighlight), wxPoint(4, 2), false);
    menu->FitToBackground();
    menu->Popup(backdrop->GetScreenPosition() + wxPoint(10, 10));
    return menu;
}

// The signed-in menu with the pointer on its busy row.
void ShowSignedInMenu(wxWindow* backdrop)
{
    MakeTrayMenu(backdrop, false)->PointerMoved(wxPoint(30, 45));
}

void ShowSignedOutMenu(wxWindow* backdrop)
{
    MakeTrayMenu(backdrop, true)->PointerMoved(wxPoint(30, 15));
}

// Opened under the chat window's screenshot button; the chat window is to be hidden, the
// pointer rests on the main window option.
void ShowScreenShotOptions(wxWindow* backdrop)
{
    const GalleryArtFolder art;
    auto* popup = new ScreenShotSettingWindow(backdrop, wxID_ANY);
    popup->BuildItems(true, false, 0);
    popup->Popup(backdrop->GetScreenPosition() + wxPoint(10, 10));
    popup->PointerMoved(wxPoint(60, 75));
}

const GalleryShotRegistration barShown({"shopdesk-mainbar", "shown", BarShotSize, BuildShownBar, RaiseBar});
const GalleryShotRegistration barSlidUp({"shopdesk-mainbar", "slid-up", BarShotSize, BuildShownBar, SlideBarUp,
                                         GrabDisplayTop});
const GalleryShotRegistration trayMenuSignedIn({"shopdesk-traymenu", "signed-in", wxSize(140, 220), BuildBackdrop,
                                                ShowSignedInMenu, GalleryScreen::GrabOver});
const GalleryShotRegistration trayMenuSignedOut({"shopdesk-traymenu", "signed-out", wxSize(140, 60), BuildBackdrop,
                                                 ShowSignedOutMenu, GalleryScreen::GrabOver});
const GalleryShotRegistration screenShotOptions({"shopdesk-screenshotoptions", "hide-chat", wxSize(200, 116),
                                                 BuildBackdrop, ShowScreenShotOptions, GalleryScreen::GrabOver});
} // namespace
