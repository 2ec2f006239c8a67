// The screen capture over a prepared desktop: a selection with its size tip, handles, dimmed
// surroundings and toolbar, the pointer resting on the complete button.
#include "ArtContactSheet.h"
#include "GalleryRegistry.h"
#include "PrimaryScreen.h"
#include "ScreenShotDialog.h"
#include "YieldUntil.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>

namespace
{
const wxSize CaptureShotSize(800, 500);
// Set by CaptureGalleryDesktop and cleared by GrabCaptureShot. SendCaptureMouse uses it without a
// check, so it may be called only between those two.
ScreenShotDialog* galleryCapture = nullptr;
// The capture reads its cursors relative to the working folder, the whole time it is shown.
wxString galleryFolderBeforeCapture;

// Something to capture: a chat window on a plain desktop.
void PaintCaptureDesktop(wxDC& dc, const wxSize& size)
{
    dc.GradientFillLinear(wxRect(wxPoint(0, 0), size), wxColour(60, 110, 160), wxColour(120, 170, 200), wxSOUTH);
    const wxRect window(120, 90, 520, 340);
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(window);
    dc.SetBrush(wxBrush(wxColour(0, 153, 213)));
    dc.DrawRectangle(window.x, window.y, window.width, 30);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8("买家 buyer-2048"), window.x + 10, window.y + 7);
    dc.SetTextForeground(wxColour(51, 51, 51));
    const char* lines[] = {"您好，这件商品还有货吗？", "有的，今天下单明天发货。", "可以开发票吗？"};
    // The text lines start at 90 + 50 = 140 and then follow at 190 and 240. Each bubble begins 6
    // pixels above its text and is 30 high, which leaves 20 pixels between bubbles.
    int y = window.y + 50;
    for (const char* line : lines)
    {
        dc.SetBrush(wxBrush(wxColour(232, 246, 252)));
        dc.DrawRoundedRectangle(window.x + 20, y - 6, 300, 30, 4);
        dc.DrawText(wxString::FromUTF8(line), window.x + 30, y);
        y += 50;
    }
    dc.SetBrush(wxBrush(wxColour(255, 144, 1)));
    dc.DrawRectangle(window.x + 360, window.y + 50, 130, 130);
}

wxWindow* BuildCaptureDesktop(wxWindow* parent)
{
    auto* desktop = new wxWindow(parent, wxID_ANY);
    desktop->SetBackgroundStyle(wxBG_STYLE_PAINT);
    desktop->Bind(wxEVT_PAINT, [desktop](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(desktop);
        PaintCaptureDesktop(dc, desktop->GetClientSize());
    });
    return desktop;
}

// Hands the event straight to the dialog, which has handled it when this returns; the real pointer
// does not move. The button flag matters for motion events, since it tells a drag from plain
// hovering.
void SendCaptureMouse(wxEventType type, const wxPoint& pt, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(pt);
    event.m_leftDown = leftDown;
    event.SetEventObject(galleryCapture);
    galleryCapture->ProcessWindowEvent(event);
}

void CaptureGalleryDesktop(wxWindow*)
{
    ArtContactSheet::LoadArtFromInstallationFolder();
    // Remembered before the change below, so that GrabCaptureShot can go back to it once the
    // dialog is gone.
    galleryFolderBeforeCapture = wxGetCwd();
    wxSetWorkingDirectory(ArtContactSheet::InstallationFolder());
    galleryCapture = new ScreenShotDialog;
    galleryCapture->SetStartDelay(1);
    galleryCapture->StartScreenShot();
    // The mouse events below need the dialog on screen, so the event loop is turned until it
    // appears, for at most five seconds.
    YieldUntil([] { return galleryCapture->IsShownOnScreen(); }, std::chrono::seconds(5));
    // The drag runs from (230, 170) to (580, 330), a selection of 350 by 160 pixels that lies
    // inside the painted chat window.
    SendCaptureMouse(wxEVT_LEFT_DOWN, wxPoint(230, 170), true);
    SendCaptureMouse(wxEVT_MOTION, wxPoint(400, 260), true);
    SendCaptureMouse(wxEVT_MOTION, wxPoint(580, 330), true);
    SendCaptureMouse(wxEVT_LEFT_UP, wxPoint(580, 330), false);
    // Over the complete button, right-aligned 5 pixels under the selection.
    SendCaptureMouse(wxEVT_MOTION, wxPoint(560, 345), false);
    int paints = 0;
    galleryCapture->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    galleryCapture->Refresh();
    YieldUntil([&paints] { return paints > 0; }, std::chrono::seconds(5));
    wxTheApp->Yield(true);
}

wxBitmap GrabCaptureShot(wxWindow*)
{
    // The screen is grabbed while the dialog still covers it; destroying it first would lose the
    // selection and toolbar from the picture.
    const wxBitmap screen = PrimaryScreen::Grab();
    galleryCapture->Destroy();
    galleryCapture = nullptr;
    wxSetWorkingDirectory(galleryFolderBeforeCapture);
    // Cuts out the top left 800 by 500 pixels, which relies on the desktop window standing at the
    // screen's origin and the screen being at least that large.
    return screen.GetSubBitmap(wxRect(wxPoint(0, 0), CaptureShotSize));
}

const GalleryShotRegistration captureSelection({"screenshot", "selection-tip-toolbar", CaptureShotSize,
                                                BuildCaptureDesktop, CaptureGalleryDesktop, GrabCaptureShot});
}
