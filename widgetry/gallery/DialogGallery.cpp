// The frameless dialog with its title area, caption buttons and border.
#include "BorderlessDialog.h"
#include "GalleryRegistry.h"
#include "PrimaryScreen.h"
#include "ShadowWindow.h"
#include "ThemeProvider.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/weakref.h>
#include <wx/toplevel.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/stattext.h>

#include <cstdlib>

namespace
{
const wxSize DialogShotSize(360, 160);

BorderlessDialog* BuildGalleryDialog(wxWindow* parent, bool red)
{
    auto* dialog = new BorderlessDialog(parent, wxID_ANY, wxString::FromUTF8("登录 Shopdesk"), wxPoint(0, 0),
                                        DialogShotSize);
    // The theme's title colours are white, for the blue title areas of the program.
    dialog->SetBackgroundColour(red ? wxColour(0, 153, 213) : *wxWHITE);
    if (!red)
    {
        dialog->SetTitleColor(wxColour(51, 51, 51));
        dialog->SetSubtitleColor(wxColour(153, 153, 153));
    }
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->AddStretchSpacer(1);
    content->Add(new wxStaticText(dialog, wxID_ANY, wxString::FromUTF8("对话框内容 content")), 0, wxALL, 20);
    dialog->SetSizer(content);
    if (red)
        dialog->CreateButtonsRedStlye(true, true, nullptr);
    else
        dialog->CreateButtons(true, false);
    dialog->SetSubtitle(wxString::FromUTF8("副标题 subtitle"));
    dialog->SetBorderColor(wxColour(221, 221, 221));
    dialog->SetBorderSize(1);
    dialog->Show();
    return dialog;
}

// The gallery's own window is shown after the dialog and would cover it.
void RaiseGalleryDialog(wxWindow* dialog)
{
    dialog->Raise();
}

const GalleryShotRegistration dialogPlainCaption({
    "dialog", "plain-caption-border", DialogShotSize,
    [](wxWindow* parent) { return BuildGalleryDialog(parent, false); }, RaiseGalleryDialog});

const GalleryShotRegistration dialogRedCaption({
    "dialog", "red-caption-icon-bracket", DialogShotSize,
    [](wxWindow* parent) {
        BorderlessDialog* dialog = BuildGalleryDialog(parent, true);
        dialog->SetTitleIcon(ThemeProvider::Instance()->GetBitmap(ThemeBitmap::StatusOnlineLarge));
        dialog->SetSubtitle(wxEmptyString);
        dialog->SetBracketTitle("seller-1024");
        return dialog;
    },
    RaiseGalleryDialog});

// The shadow shows only through a compositing manager: the gallery runs on a display of its
// own, so it starts xcompmgr there and leaves it running until the display ends.
bool StartGalleryCompositor()
{
    if (!ShadowWindow::IsCompositing() && wxExecute("xcompmgr", wxEXEC_ASYNC) <= 0)
        return false;
    wxStopWatch clock;
    while (!ShadowWindow::IsCompositing() && clock.Time() < 10000)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return ShadowWindow::IsCompositing();
}

const wxSize ShadowShotMargin(24, 24);
const wxColour ShadowShotGround(244, 246, 248);
// A light window for the shadow to fall on, shown before the dialog so that the dialog's
// shadow window lies above it; gone once the picture is taken.
wxWeakRef<wxFrame> shadowGround;

wxBitmap GrabAroundDialog(wxWindow* dialog)
{
    // The compositor draws the shadow window from its own frame clock: give it frames.
    wxStopWatch clock;
    while (clock.Time() < 500)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    // Read through GDK: a wx screen DC keeps answering what an earlier read saw.
    const wxBitmap screen = PrimaryScreen::Grab();
    if (shadowGround)
        shadowGround->Destroy();
    const wxRect area = wxRect(dialog->GetScreenPosition(), dialog->GetSize()).Inflate(ShadowShotMargin);
    return screen.GetSubBitmap(area.Intersect(wxRect(screen.GetSize())));
}

bool ShadowShotPixelIs(const wxImage& picture, const wxPoint& at, const wxColour& colour)
{
    return std::abs(picture.GetRed(at.x, at.y) - colour.Red()) <= 3 &&
           std::abs(picture.GetGreen(at.x, at.y) - colour.Green()) <= 3 &&
           std::abs(picture.GetBlue(at.x, at.y) - colour.Blue()) <= 3;
}

// The dialog's white body in the middle, a band clearly darker than the ground just outside
// its right edge, and the bare ground further out.
wxString ProbeDialogShadow(const wxImage& picture)
{
    const int right = ShadowShotMargin.x + DialogShotSize.x;
    const int middle = ShadowShotMargin.y + DialogShotSize.y / 2;
    if (picture.GetWidth() < right + ShadowShotMargin.x || picture.GetHeight() < middle + ShadowShotMargin.y)
        return "the picture does not hold the dialog and its surroundings";
    if (!ShadowShotPixelIs(picture, wxPoint(right - 40, middle), *wxWHITE))
        return "no white dialog body in the middle";
    if (!ShadowShotPixelIs(picture, wxPoint(right + ShadowShotMargin.x - 2, middle), ShadowShotGround))
        return "no bare ground beside the dialog";
    if (picture.GetRed(right, middle) > ShadowShotGround.Red() - 15)
        return "no shadow along the dialog's right edge";
    return wxString();
}

const GalleryShotRegistration dialogShadow({
    "dialog", "shadow-with-compositor", DialogShotSize,
    [](wxWindow* parent) -> wxWindow* {
        StartGalleryCompositor();
        CWndShadow::Initialize();
        shadowGround = new wxFrame(nullptr, wxID_ANY, wxEmptyString, wxPoint(0, 0),
                                   DialogShotSize + 2 * ShadowShotMargin, wxBORDER_NONE | wxFRAME_NO_TASKBAR);
        shadowGround->SetBackgroundColour(ShadowShotGround);
        shadowGround->Show();
        BorderlessDialog* dialog = BuildGalleryDialog(parent, false);
        dialog->Move(ShadowShotMargin.x, ShadowShotMargin.y);
        return dialog;
    },
    [](wxWindow* dialog) {
        // Nothing but the dialog on its ground: earlier shots leave windows such as the single
        // image viewer.
        for (wxWindow* window : wxTopLevelWindows)
            if (window != dialog && window != shadowGround && window->IsShown())
                window->Hide();
        dialog->Raise();
    },
    GrabAroundDialog, ProbeDialogShadow});
}
