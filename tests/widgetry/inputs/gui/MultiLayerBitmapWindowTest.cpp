/*
 * Paints stacked bitmaps into a picture in memory and reads single pixels back, so order,
 * position, visibility and alpha are checked without showing a window. A probe subclass opens the
 * paint step to the tests, and the fixture's frame is the parent that takes the windows with it
 * when it goes. Records are addressed by layer number and by index within that layer. The tests
 * keep pointers to records across paints, because a change made through such a pointer has to show
 * at the next paint.
 */
#include "MultiLayerBitmapWindow.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <cstdlib>
#include <string>

namespace
{
const wxColour LayerBackground(90, 90, 90);
const wxSize LayerWindowSize(80, 40);

wxBitmap SolidBitmap(const wxSize& size, const wxColour& colour)
{
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    // The bitmap has to leave the DC before others use it, since a bitmap can be selected into
    // only one DC at a time.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A PNG without alpha in the test's temporary folder.
wxString SolidPngFile(const std::string& name, const wxSize& size, const wxColour& colour)
{
    const wxString path = wxString::FromUTF8((TestFolders::Temp() + "/" + name).c_str());
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
}

// Paints into a picture what the window's paint would show.
class ProbedLayerWindow : public MultiLayerBitmapWindow
{
public:
    ProbedLayerWindow(wxWindow* parent, bool white) : MultiLayerBitmapWindow(parent, wxID_ANY)
    {
        // With this flag the area no record covers is painted white; without it, in the background
        // colour set here.
        whiteBackground = white;
        SetBackgroundColour(LayerBackground);
        SetSize(LayerWindowSize);
    }

    wxImage Paint()
    {
        // The picture is as large as the window, so pixel positions in the tests are window
        // positions.
        wxBitmap picture(LayerWindowSize);
        wxMemoryDC dc(picture);
        PaintLayers(dc);
        dc.SelectObject(wxNullBitmap);
        return picture.ConvertToImage();
    }
};

wxColour PixelOf(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool Near(const wxColour& actual, const wxColour& expected)
{
    // Blending may round differently, so each channel may be off by up to 3.
    return std::abs(actual.Red() - expected.Red()) <= 3 && std::abs(actual.Green() - expected.Green()) <= 3 &&
           std::abs(actual.Blue() - expected.Blue()) <= 3;
}
}

class MultiLayerBitmapWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "layers"); }
    void TearDown() override { frame->Destroy(); }

    // Red square in layer 5, a green one in layer 1 overlapping its right half, and a small
    // blue one in layer 1 over the green: layer 1 added first, so order of adding is not
    // what puts it on top.
    ProbedLayerWindow* StackedWindow()
    {
        // The frame owns the window, so the tests never delete it.
        auto* window = new ProbedLayerWindow(frame, false);
        EXPECT_EQ(window->addBitmap(1, SolidBitmap(wxSize(40, 40), *wxGREEN), wxPoint(20, 0), true), 0);
        EXPECT_EQ(window->addBitmap(1, SolidBitmap(wxSize(10, 10), *wxBLUE), wxPoint(30, 10), true), 1);
        EXPECT_EQ(window->addBitmap(5, SolidBitmap(wxSize(40, 40), *wxRED), wxPoint(0, 0), true), 0);
        return window;
    }

    wxFrame* frame = nullptr;
};

TEST_F(MultiLayerBitmapWindowTest, IndexesCountPerLayerAndLookupsOfMissingRecordsAnswerNothing)
{
    ProbedLayerWindow* window = StackedWindow();
    EXPECT_EQ(window->addBitmap(1, SolidBitmap(wxSize(4, 4), *wxBLACK), wxPoint(0, 0), false), 2);
    // A ready record can be added as well as a bitmap; this copy lands behind the original, at
    // index 1.
    DetailImage copy = *window->getBitmap(5, 0);
    window->addBitmap(5, copy);
    ASSERT_NE(window->getBitmap(5, 1), nullptr);
    EXPECT_EQ(window->getBitmap(5, 1)->bitmap.GetSize(), wxSize(40, 40));
    EXPECT_EQ(window->getBitmap(5, 2), nullptr);
    EXPECT_EQ(window->getBitmap(3, 0), nullptr);
    EXPECT_EQ(window->getBitmap(1, -1), nullptr);
    EXPECT_FALSE(window->setPosition(3, 0, wxPoint(1, 1)));
    // Layer 1 holds indexes 0 to 2 by now, so 3 is the first one past its end.
    EXPECT_FALSE(window->setPosition(1, 3, wxPoint(1, 1)));

    {
        // Keeps the expected load error out of the log.
        wxLogNull quiet;
        EXPECT_EQ(window->addBitmap(7, "no-such-picture.png", wxPoint(0, 0), true, false, 0), -1);
    }
    // The failed load left no record behind and used up no index: the next picture in this layer
    // gets 0.
    EXPECT_EQ(window->getBitmap(7, 0), nullptr);
    EXPECT_EQ(window->addBitmap(7, SolidBitmap(wxSize(4, 4), *wxBLACK), wxPoint(0, 0), true), 0);
}

TEST_F(MultiLayerBitmapWindowTest, LowerLayerNumbersAndLaterImagesAreOnTop)
{
    ProbedLayerWindow* window = StackedWindow();
    const wxImage painted = window->Paint();
    // Red covers x 0 to 39, green 20 to 59 and blue 30 to 39 in rows 10 to 19. So x 10 has red
    // alone, 25 has green over red, 35 at row 15 has all three, and 70 lies outside them.
    EXPECT_EQ(PixelOf(painted, 10, 30), *wxRED);
    EXPECT_EQ(PixelOf(painted, 25, 30), *wxGREEN);
    EXPECT_EQ(PixelOf(painted, 35, 15), *wxBLUE);
    EXPECT_EQ(PixelOf(painted, 70, 20), LayerBackground);
}

TEST_F(MultiLayerBitmapWindowTest, ARecordChangedThroughItsPointerShowsSoAtTheNextPaint)
{
    ProbedLayerWindow* window = StackedWindow();
    DetailImage* blue = window->getBitmap(1, 1);
    ASSERT_NE(blue, nullptr);
    // Hiding the blue square uncovers the green one of the same layer, while the record keeps its
    // index and its address.
    blue->shown = false;
    EXPECT_EQ(PixelOf(window->Paint(), 35, 15), *wxGREEN);
    EXPECT_EQ(window->getBitmap(1, 1), blue);

    // Green now covers x 40 to 79: the red it hid at 25 shows again, and 70 is no longer
    // background.
    EXPECT_TRUE(window->setPosition(1, 0, wxPoint(40, 0)));
    const wxImage moved = window->Paint();
    EXPECT_EQ(PixelOf(moved, 25, 30), *wxRED);
    EXPECT_EQ(PixelOf(moved, 70, 20), *wxGREEN);
}

TEST_F(MultiLayerBitmapWindowTest, AlphaAppliesToFileImagesOnlyWhenEnabled)
{
    auto* window = new ProbedLayerWindow(frame, true);
    const wxString red = SolidPngFile("layer-red.png", wxSize(20, 20), *wxRED);
    // An alpha of 0 would make the picture vanish, but it is passed with alpha switched off, so
    // the red still paints in full.
    ASSERT_EQ(window->addBitmap(0, red, wxPoint(0, 0), true, false, 0), 0);
    DetailImage* record = window->getBitmap(0, 0);
    ASSERT_NE(record, nullptr);

    // The answer tells that the record exists, not that alpha was applied: with alpha off the
    // image stays as it was. A missing index or layer answers false.
    EXPECT_TRUE(window->setAlpha(0, 0, false, 128));
    EXPECT_FALSE(record->image.HasAlpha());
    EXPECT_EQ(PixelOf(window->Paint(), 5, 5), *wxRED);
    EXPECT_FALSE(window->setAlpha(0, 1, true, 128));
    EXPECT_FALSE(window->setAlpha(4, 0, true, 128));

    EXPECT_TRUE(window->setAlpha(0, 0, true, 128));
    ASSERT_TRUE(record->image.HasAlpha());
    EXPECT_EQ(record->image.GetAlpha(19, 19), 128);
    // Half of the red over the white background, and white where no record lies.
    const wxImage painted = window->Paint();
    // At alpha 128 white keeps 127 of 255 parts: red stays at 255, while green and blue fall to
    // 127.
    EXPECT_TRUE(Near(PixelOf(painted, 5, 5), wxColour(255, 127, 127))) << PixelOf(painted, 5, 5).GetAsString();
    EXPECT_EQ(PixelOf(painted, 60, 30), *wxWHITE);

    // Given at adding, the alpha replaces whatever the file had.
    ASSERT_EQ(window->addBitmap(0, red, wxPoint(20, 0), true, true, 200), 1);
    EXPECT_EQ(window->getBitmap(0, 1)->alpha, 200);
    EXPECT_EQ(window->getBitmap(0, 1)->image.GetAlpha(0, 0), 200);
    // A later alpha is set in place of the earlier one, not multiplied with it: 30 after 200 gives
    // 30.
    EXPECT_TRUE(window->setAlpha(0, 1, true, 30));
    EXPECT_EQ(window->getBitmap(0, 1)->image.GetAlpha(0, 0), 30);

    ASSERT_EQ(window->addBitmap(2, SolidBitmap(wxSize(4, 4), *wxBLUE), wxPoint(0, 0), true), 0);
    EXPECT_TRUE(window->setAlpha(2, 0, true, 10));
    // A record added as a bitmap has no file image for alpha to work on, so the call answers true
    // and the image stays empty.
    EXPECT_FALSE(window->getBitmap(2, 0)->image.IsOk());
}

TEST_F(MultiLayerBitmapWindowTest, IsCreatableByNameAsAHiddenPopup)
{
    wxObject* made = wxCreateDynamicObject("MultiLayerBitmapWindow");
    ASSERT_NE(made, nullptr);
    auto* window = wxDynamicCast(made, MultiLayerBitmapWindow);
    ASSERT_NE(window, nullptr);
    // An object made by name has no window yet; Create makes it, and leaves it hidden.
    ASSERT_TRUE(window->Create(frame, wxID_ANY));
    EXPECT_TRUE(window->IsKindOf(wxCLASSINFO(wxPopupWindow)));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetBackgroundStyle(), wxBG_STYLE_PAINT);
}
