#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/cursor.h>
#include <wx/image.h>

// The capture cursors load the way the screen capture loads them, with their hot spot in the
// middle of the 32 x 32 picture; a doubled desktop's cursor has twice the pixels and its hot
// spot in the same place.
TEST(CursorArtTest, EachCaptureCursorLoadsWithItsHotSpot)
{
    wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    struct Scale
    {
        const char* suffix;
        int side;
    };
    for (const Scale scale : {Scale{"", 32}, Scale{"@2x", 64}})
        for (const char* name : {"left_up", "right_up", "hor", "ver", "move"})
        {
            const wxString path = wxString("images/cursors/") + name + scale.suffix + ".cur";
            SCOPED_TRACE(path);
            EXPECT_TRUE(wxCursor(path, wxBITMAP_TYPE_CUR, 32, 32).IsOk());
            wxImage picture(path, wxBITMAP_TYPE_CUR);
            ASSERT_TRUE(picture.IsOk());
            const int middle = scale.side / 2;
            EXPECT_EQ(picture.GetSize(), wxSize(scale.side, scale.side));
            EXPECT_EQ(picture.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), middle);
            EXPECT_EQ(picture.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), middle);
            // Transparent around the arrows, drawn at the hot spot.
            EXPECT_TRUE(picture.IsTransparent(0, 0));
            EXPECT_FALSE(picture.IsTransparent(middle, middle));
        }
}
