// The image viewer at its fitted size and zoomed to 200 %.
#include "BitmapViewDialog.h"
#include "GalleryRegistry.h"

#include <wx/dcmemory.h>

namespace
{
wxBitmap ViewerGalleryPicture(int width, int height)
{
    wxBitmap picture(width, height);
    wxMemoryDC dc(picture);
    dc.GradientFillLinear(wxRect(0, 0, width, height), wxColour(40, 110, 200), wxColour(250, 200, 80));
    dc.SetPen(wxPen(*wxWHITE, 3));
    dc.DrawLine(0, 0, width, height);
    dc.DrawLine(0, height, width, 0);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(wxString::FromUTF8("商品图片 300 x 200"), 10, 10);
    // The bitmap must be out of the DC before it is handed on: one still selected into a
    // wxMemoryDC may not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return picture;
}

// Both shots use the one shared viewer, so the picture is set again each time, before any wheel
// turn. With 0 notches no wheel event is sent and the viewer stays as SetBitmap left it.
wxWindow* BuildGalleryViewer(int notches)
{
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    viewer->SetBitmap("", ViewerGalleryPicture(300, 200));
    if (notches != 0)
    {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelDelta = 120;
        // Five notches become one event with a rotation of 600, and it is processed before the
        // viewer is shown.
        wheel.m_wheelRotation = 120 * notches;
        viewer->ProcessWindowEvent(wheel);
    }
    viewer->Move(0, 0);
    viewer->Show();
    return viewer;
}

void RaiseGalleryViewer(wxWindow* viewer)
{
    viewer->Raise();
}

const wxSize ViewerShotSize(600, 400);

// The parent goes unused, as the viewer comes from BitmapViewDialog::Instance().
const GalleryShotRegistration viewerFit({
    "bitmapview", "fit", ViewerShotSize, [](wxWindow*) { return BuildGalleryViewer(0); }, RaiseGalleryViewer});

const GalleryShotRegistration viewerZoomed({
    "bitmapview", "zoom-200", ViewerShotSize, [](wxWindow*) { return BuildGalleryViewer(5); }, RaiseGalleryViewer});
}
