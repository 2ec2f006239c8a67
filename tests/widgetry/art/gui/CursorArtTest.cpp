#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/cursor.h>
#include <wx/image.h>

// The capture cursors load the way the screen capture loads them, with their hot spot in the
// middle of the 32 x 32 picture.
TEST(CursorArtTest, EachCaptureCursorLoadsWithItsHotSpot)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    for (const char* name : {"left_up", "right_up", "hor", "ver", "move"})
    {
        SCOPED_TRACE(name);
        const wxString path = wxString("images/cursors/") + name + ".cur";
        EXPECT_TRUE(wxCursor(path, wxBITMAP_TYPE_CUR, 32, 32).IsOk());
        wxImage picture(path, wxBITMAP_TYPE_CUR);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetSize(), wxSize(32, 32));
        EXPECT_EQ(picture.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 16);
        EXPECT_EQ(picture.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 16);
        // Transparent around the arrows, drawn at the hot spot.
        EXPECT_TRUE(picture.IsTransparent(0, 0));
        EXPECT_FALSE(picture.IsTransparent(16, 16));
    }
}
