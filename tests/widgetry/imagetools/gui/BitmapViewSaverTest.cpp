/*
 * Saves pictures into a temporary folder and checks which of three ways was taken: a byte copy
 * when the extensions match, a re-encoding when they differ, or the shown image when there is no
 * source file. A failed save has to leave the target as it was.
 */
#include "BitmapViewSaver.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

namespace
{
// ISO 8859-1 maps each byte to one character, so the comparison also works for bytes that are not
// valid text.
wxString ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString bytes;
    file.ReadAll(&bytes, wxConvISO8859_1);
    return bytes;
}

void WriteAll(const wxString& path, const wxString& bytes)
{
    wxFFile file(path, "wb");
    file.Write(bytes, wxConvISO8859_1);
}

wxImage Blue()
{
    wxImage image(6, 4);
    image.SetRGB(wxRect(0, 0, 6, 4), 0, 0, 220);
    return image;
}
}

class BitmapViewSaverTest : public ::testing::Test
{
protected:
    // The name is reserved by an empty file, which has to go before a folder can take its place.
    BitmapViewSaverTest() : folder(wxFileName::CreateTempFileName("viewsave"))
    {
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder);
    }
    ~BitmapViewSaverTest() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    wxString At(const wxString& name) const { return folder + "/" + name; }

    wxString folder;
};

TEST_F(BitmapViewSaverTest, SameExtensionInOtherCapitalsIsAByteCopy)
{
    // Not a decodable PNG at all: only a byte copy reproduces it.
    WriteAll(At("source.png"), "raw bytes that no decoder reads");
    // The image handed over is invalid, so success has to come from the source file.
    ASSERT_TRUE(BitmapViewSaver::Save(At("source.png"), wxImage(), At("copy.PNG")));
    EXPECT_EQ(ReadAll(At("copy.PNG")), "raw bytes that no decoder reads");
}

TEST_F(BitmapViewSaverTest, OtherExtensionReencodesTheSource)
{
    ASSERT_TRUE(Blue().SaveFile(At("source.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(BitmapViewSaver::Save(At("source.png"), wxImage(), At("copy.bmp")));
    wxImage back;
    ASSERT_TRUE(back.LoadFile(At("copy.bmp"), wxBITMAP_TYPE_BMP));
    EXPECT_EQ(back.GetBlue(2, 2), 220);
}

TEST_F(BitmapViewSaverTest, FailuresLeaveTheExistingFileIntactAndAreReported)
{
    WriteAll(At("kept.png"), "precious");
    WriteAll(At("broken.gif"), "not an image");
    // The valid blue image is at hand but must not be used, because the source exists and merely
    // fails to decode.
    EXPECT_FALSE(BitmapViewSaver::Save(At("broken.gif"), Blue(), At("kept.png")))
        << "an undecodable source is not silently replaced by something else";
    EXPECT_FALSE(BitmapViewSaver::Save("", wxImage(), At("kept.png")));
    EXPECT_EQ(ReadAll(At("kept.png")), "precious");
    // No partly written file may stay beside the target.
    EXPECT_FALSE(wxFileName::FileExists(At("kept.png.part")));

    ASSERT_TRUE(BitmapViewSaver::Save(At("missing.png"), Blue(), At("kept.png")))
        << "without a source file the shown image is saved";
    wxImage back;
    ASSERT_TRUE(back.LoadFile(At("kept.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetSize(), wxSize(6, 4));
}
