// The screen capture on a desktop that doubles every length (GDK_SCALE=2, set for this
// program): the cursor as the X server shows it, with the real pointer (XTest).
#include "ScreenShotDialog.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "PumpUntil.h"
// After the test framework: the X headers define names it uses.
#include <gdk/gdkx.h>
#include <X11/extensions/Xfixes.h>

#include <cstdlib>

namespace
{
// How many pixels of `picture` differ from the cursor on show; every pixel counts when the
// sizes differ. See-through pixels are not compared.
int DifferingFromTheCursor(const wxImage& picture)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return picture.GetWidth() * picture.GetHeight();
    int differing = 0;
    if (cursor->width != picture.GetWidth() || cursor->height != picture.GetHeight() ||
        cursor->xhot != picture.GetWidth() / 2 || cursor->yhot != picture.GetHeight() / 2)
        differing = picture.GetWidth() * picture.GetHeight();
    else
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
            {
                if (picture.IsTransparent(x, y, 254))
                    continue;
                const unsigned long pixel = cursor->pixels[y * cursor->width + x];
                if (std::abs(int((pixel >> 16) & 0xff) - picture.GetRed(x, y)) > 8 ||
                    std::abs(int((pixel >> 8) & 0xff) - picture.GetGreen(x, y)) > 8 ||
                    std::abs(int(pixel & 0xff) - picture.GetBlue(x, y)) > 8)
                    ++differing;
            }
    XFree(cursor);
    return differing;
}
}

// The server shows a cursor in its own pixels: the single cursor showed at half its size on
// a doubled desktop. Inside the selection the capture shows the cursor made at twice the
// pixels, with its hot spot in the middle.
TEST(CaptureCursorScaled, TheMoveCursorIsTheOneMadeForTheDoubledDesktop)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    auto* dialog = new ScreenShotDialog;
    dialog->SetStartDelay(1);
    ASSERT_TRUE(dialog->StartScreenShot());
    ASSERT_TRUE(PumpUntil([&] { return dialog->IsShownOnScreen() && dialog->IsFullScreen(); }));
    wxUIActionSimulator input;
    input.MouseMove(wxPoint(100, 80));
    input.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return dialog->GetSelection().IsStarted(); }));
    input.MouseMove(wxPoint(300, 240));
    ASSERT_TRUE(PumpUntil([&] { return dialog->GetSelection().GetEnd() == wxPoint(300, 240); }));
    input.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !dialog->GetSelection().IsDrawing(); }));
    input.MouseMove(wxPoint(200, 160));
    const wxImage doubled("images/cursors/move@2x.cur", wxBITMAP_TYPE_CUR);
    ASSERT_EQ(doubled.GetSize(), wxSize(64, 64));
    EXPECT_TRUE(PumpUntil([&] { return DifferingFromTheCursor(doubled) == 0; }))
        << DifferingFromTheCursor(doubled) << " of " << 64 * 64 << " pixels differ";
    dialog->Destroy();
}
