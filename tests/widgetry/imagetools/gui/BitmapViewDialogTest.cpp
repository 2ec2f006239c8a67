/*
 * Puts still images, animations and picture files into the image viewer and checks its window
 * size, zoom, buttons, clipboard data and background decoding. The tests share one viewer, because
 * Instance hands back the same dialog, so each begins by giving it a new picture and ends by
 * hiding it. Giving it a file also starts a decode whose result arrives later, and a test has to
 * pump events until that is over.
 */
#include "BitmapButtonOwn.h"
#include "BitmapViewDialog.h"
#include "BitmapViewTools.h"
#include "GifAnimationLoader.h"
#include "MessageEditDataObject.h"
#include "TestFolders.h"
#include "TestGif.h"
#include "TestPng.h"
#include "PumpUntil.h"

#include <wx/clipbrd.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

namespace
{
wxBitmap ViewerSquare(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 30, 160, 90);
    return wxBitmap(image);
}

// Builds a GIF of two identical 4 x 3 frames, hence 12 pixels each, all with palette index 1,
// which is green. The delays read from it are dropped; the tests hand the viewer their own.
bool LoadViewerGif(wxAnimation& animation)
{
    const TestGifColour palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    const std::vector<uint8_t> pixels(12, 1);
    const std::string gif = MakeTestGif(4, 3, palette, {{0, 0, 4, 3, 10, 0, -1, pixels}, {0, 0, 4, 3, 10, 0, -1, pixels}});
    // The stream reads from the string's memory without copying it, so the string has to outlive
    // the stream.
    wxMemoryInputStream stream(gif.data(), gif.size());
    std::vector<int> delays;
    return GifAnimationLoader::Load(stream, animation, delays);
}
}

class BitmapViewDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        viewer = BitmapViewDialog::Instance();
    }
    // Hidden, not destroyed: the next test gets the same dialog.
    void TearDown() override { viewer->Hide(); }

    int ActualSizeState() const { return viewer->GetTools()->GetButton(BitmapViewTools::ActualSizeKey)->state; }

    BitmapViewDialog* viewer = nullptr;
};

TEST_F(BitmapViewDialogTest, SmallImagesShowAtNaturalSizeInTheDefaultWindow)
{
    viewer->SetBitmap("", ViewerSquare(300, 200));
    EXPECT_EQ(viewer->GetSize(), wxSize(600, 400));
    EXPECT_EQ(viewer->GetZoom().GetDisplaySize(), wxSize(300, 200));
    EXPECT_EQ(ActualSizeState(), BitmapButtonOwn::Disabled) << "\"view the original\" is off at 100 %";

    viewer->SetBitmap("", ViewerSquare(800, 300));
    // Each side of the window follows the image on its own: the width grows from 600 to 800, while
    // 300 is below the default height, which stays at 400.
    EXPECT_EQ(viewer->GetSize(), wxSize(800, 400));
    EXPECT_TRUE(viewer->GetZoom().IsNatural());
}

TEST_F(BitmapViewDialogTest, RotatingLeftSwapsTheSidesButNotForAnimations)
{
    viewer->SetBitmap("", ViewerSquare(400, 900));
    viewer->TurnLeft();
    EXPECT_EQ(viewer->GetZoom().GetImageSize(), wxSize(900, 400));

    wxAnimation animation;
    ASSERT_TRUE(LoadViewerGif(animation));
    viewer->SetAnimation("", animation, {100, 100});
    // Called directly, past the disabled button, so the turn itself has to leave an animation
    // alone.
    viewer->TurnLeft();
    EXPECT_EQ(viewer->GetZoom().GetImageSize(), wxSize(4, 3));
    EXPECT_EQ(viewer->GetTools()->GetButton(BitmapViewTools::TurnLeftKey)->state, BitmapButtonOwn::Disabled);
}

TEST_F(BitmapViewDialogTest, CloseRequestHidesAndTheInstanceStaysUsable)
{
    viewer->SetBitmap("", ViewerSquare(50, 50));
    viewer->Show();
    EXPECT_TRUE(viewer->Close());
    EXPECT_FALSE(viewer->IsShown());
    EXPECT_EQ(BitmapViewDialog::Instance(), viewer);
    viewer->SetBitmap("", ViewerSquare(60, 40));
    viewer->Show();
    EXPECT_TRUE(viewer->IsShown());
    EXPECT_EQ(viewer->GetZoom().GetDisplaySize(), wxSize(60, 40));
}

TEST_F(BitmapViewDialogTest, CopyOffersRecordsFilesAndABitmapOnlyForStillImages)
{
    const wxString file = wxFileName::CreateTempFileName("viewcopy") + ".png";
    ASSERT_TRUE(ViewerSquare(20, 10).SaveFile(file, wxBITMAP_TYPE_PNG));
    viewer->SetBitmap(file, ViewerSquare(20, 10));
    viewer->CopyImage();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_FILENAME)));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)));
    MessageEditDataObject records;
    ASSERT_TRUE(wxTheClipboard->GetData(records));
    // Closed before the viewer copies again, because the clipboard cannot be opened while it is
    // still open.
    wxTheClipboard->Close();
    wxString path;
    // A record is read in two steps, first its type and then its content with the getter that fits
    // the type.
    EXPECT_EQ(records.GetNextType(), MessageEditDataObject::LocalImageRecord);
    ASSERT_TRUE(records.GetAsText(path));
    EXPECT_EQ(path, file);

    // An animation without a file copies its first frame as a record, and no bitmap.
    wxAnimation animation;
    ASSERT_TRUE(LoadViewerGif(animation));
    viewer->SetAnimation("", animation, {100, 100});
    viewer->CopyImage();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)));
    MessageEditDataObject frame;
    ASSERT_TRUE(wxTheClipboard->GetData(frame));
    // The data object already holds its data, so the bitmap can still be read from it after the
    // clipboard is emptied.
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    wxBitmap first;
    EXPECT_EQ(frame.GetNextType(), MessageEditDataObject::ImageRecord);
    EXPECT_TRUE(frame.GetBitmap(first));
    EXPECT_EQ(first.GetSize(), animation.GetSize());
    wxRemoveFile(file);
}

// The history keeps a picture only at the size it shows it: the viewer decodes the picture's
// file itself, on a thread of its own, showing the small one meanwhile, and within a bound of
// its own (a 7,000 x 7,000 picture is 200 MB decoded whole).
TEST_F(BitmapViewDialogTest, TheViewerDecodesThePicturesFileWithinItsBound)
{
    // The call creates an empty file to reserve the name. That file is removed, and the name
    // serves as a unique prefix for the pictures.
    const wxString folder = wxFileName::CreateTempFileName("viewfull");
    wxRemoveFile(folder);
    struct Case
    {
        const char* what;
        std::string bytes;
        wxSize shown;
    };
    const Case cases[] = {
        {"a picture within the bound, whole", MakeTestPng(3000, 2000), wxSize(3000, 2000)},
        {"a picture above it, reduced to it", MakeTestPng(7000, 7000), wxSize(4000, 4000)},
        {"a file that is no picture: the small one stays", std::string("no picture at all"), wxSize(200, 200)},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString file = folder + wxString::Format("-%d.png", index++);
        // The temporary file object closes at the end of this statement, so the bytes are written
        // before the viewer is given the path.
        wxFile(file, wxFile::write).Write(c.bytes.data(), c.bytes.size());
        viewer->SetBitmap(file, ViewerSquare(200, 200));
        // No events have run since SetBitmap, so the small picture still has to be the one shown.
        EXPECT_EQ(viewer->GetPictureSize(), wxSize(200, 200));
        // Seconds for 49 megapixels in a sanitized build on a busy machine.
        ASSERT_TRUE(PumpUntil([this] { return !viewer->IsDecoding(); }, std::chrono::minutes(3)));
        EXPECT_EQ(viewer->GetPictureSize(), c.shown);
        // The reduced picture has 4000 x 4000 = 16,000,000 pixels, against 49,000,000 in its file.
        // The product is taken in 64 bits so that larger sizes cannot overflow it.
        EXPECT_EQ(static_cast<int64_t>(c.shown.x) * c.shown.y <= BitmapViewDecoder::MaxPixels, true);
        // Back to natural size, where the display size equals that of the decoded picture and no
        // longer that of the small one.
        viewer->ResetToOrgin();
        EXPECT_EQ(viewer->GetZoom().GetDisplaySize(), c.shown);
        wxRemoveFile(file);
    }
    // A picture shown without a file keeps what it was given.
    viewer->SetBitmap("", ViewerSquare(120, 80));
    EXPECT_FALSE(viewer->IsDecoding());
    EXPECT_EQ(viewer->GetPictureSize(), wxSize(120, 80));
}
