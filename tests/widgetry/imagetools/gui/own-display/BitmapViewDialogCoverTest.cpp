#include "BitmapViewDialog.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "PumpUntil.h"

// The viewer closing over another window of the program, on a display of its own: nothing
// else may expose that window meanwhile.
namespace
{
wxBitmap CoverPicture()
{
    wxImage image(500, 300);
    image.SetRGB(wxRect(0, 0, 500, 300), 30, 160, 90);
    return wxBitmap(image);
}

// A borderless window at the screen's origin whose surface remembers whether a paint reached
// a given point of it.
struct PaintedWindow
{
    PaintedWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "below", wxPoint(0, 0), wxSize(400, 300), wxBORDER_NONE);
        surface = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        surface->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            ++paints;
            repaintedCorner = repaintedCorner || surface->GetUpdateRegion().Contains(corner) == wxInRegion;
        });
        frame->Show();
        frame->Move(0, 0);
    }
    ~PaintedWindow() { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxWindow* surface = nullptr;
    int paints = 0;
    // Far from where the viewer lies: the server never exposes it when the viewer goes.
    wxPoint corner{5, 5};
    bool repaintedCorner = false;
};
} // namespace

// A web page under the viewer does not always draw again for the server's exposure, and the
// part it lay over stayed blank: the windows the viewer covered draw themselves again, whole.
TEST(BitmapViewDialogCover, AWindowTheViewerLayOverDrawsItselfAgainWhole)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    PaintedWindow below;
    ASSERT_TRUE(PumpUntil([&] { return below.paints > 0 && below.frame->GetScreenPosition() == wxPoint(0, 0); }));

    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    viewer->SetBitmap("", CoverPicture());
    viewer->Show();
    viewer->Move(200, 150);
    ASSERT_TRUE(PumpUntil([&] { return viewer->GetScreenPosition() == wxPoint(200, 150); }));
    ASSERT_FALSE(viewer->GetScreenRect().Contains(below.corner));
    ASSERT_TRUE(viewer->GetScreenRect().Intersects(below.frame->GetScreenRect()));
    below.repaintedCorner = false;

    viewer->Hide();
    EXPECT_TRUE(PumpUntil([&] { return below.repaintedCorner; }))
        << "the covered window was not drawn again";
}
