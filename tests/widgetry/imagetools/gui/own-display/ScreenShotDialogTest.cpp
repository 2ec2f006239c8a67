#include "ScreenShotDialog.h"
#include "TestFolders.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <optional>

#include "PumpUntil.h"

// The capture reads the real screen and takes the real pointer (XTest), on a display of its own.
namespace
{
// Every pixel of the top-left 400 x 300 of the screen tells where it lies.
wxColour PatternColourAt(int x, int y)
{
    return wxColour(x & 255, y & 255, 8 + 64 * (x >> 8) + 16 * (y >> 8));
}

wxBitmap PatternPicture(const wxSize& size)
{
    wxImage image(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const wxColour colour = PatternColourAt(x, y);
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    return wxBitmap(image, 24);
}

// A borderless window at the screen's origin showing the pattern, on the screen once this
// answers.
wxFrame* ShowPatternWindow()
{
    const wxSize size(400, 300);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pattern", wxPoint(0, 0), size, wxBORDER_NONE);
    auto* surface = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), size);
    surface->SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxBitmap picture = PatternPicture(size);
    auto paints = std::make_shared<int>(0);
    surface->Bind(wxEVT_PAINT, [surface, picture, paints](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(surface);
        dc.DrawBitmap(picture, 0, 0);
        ++*paints;
    });
    frame->Show();
    // Without a window manager the position given at creation does not reach the server.
    frame->Move(0, 0);
    EXPECT_TRUE(PumpUntil([&] { return *paints > 0 && frame->GetScreenPosition() == wxPoint(0, 0); }));
    const int before = *paints;
    surface->Refresh();
    EXPECT_TRUE(PumpUntil([&] { return *paints > before; }));
    // One more turn copies GTK's buffer to the window.
    wxTheApp->Yield(true);
    return frame;
}

struct CaptureResult
{
    wxBitmap area;
    bool completed;
};

class ScreenShotDialogTest : public ::testing::Test
{
protected:
    ScreenShotDialogTest()
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        dialog = new ScreenShotDialog;
        dialog->SetCompleteCallback([this](wxBitmap area, bool completed) {
            ++calls;
            result = CaptureResult{area, completed};
        });
    }

    ~ScreenShotDialogTest() override { dialog->Destroy(); }

    // Starts a capture and waits until the frozen screen covers the display.
    void StartAndWaitForTheCapture()
    {
        ASSERT_TRUE(dialog->StartScreenShot());
        ASSERT_TRUE(PumpUntil([&] {
            // Without a window manager full screen is one pixel larger than the screen.
            return dialog->IsShownOnScreen() && dialog->GetScreenRect().Contains(wxRect(0, 0, 1280, 800));
        }));
    }

    void DragWithThePointer(const wxPoint& from, const wxPoint& to)
    {
        input.MouseMove(from);
        input.MouseDown();
        ASSERT_TRUE(PumpUntil([&] { return dialog->GetSelection().IsStarted(); }));
        input.MouseMove(to);
        ASSERT_TRUE(PumpUntil([&] { return dialog->GetSelection().GetEnd() == to; }));
        input.MouseUp();
        ASSERT_TRUE(PumpUntil([&] { return !dialog->GetSelection().IsDrawing(); }));
    }

    void WaitForTheCallback()
    {
        ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
        // Give a second report the chance to arrive.
        wxTheApp->Yield(true);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(dialog->IsShown());
    }

    ScreenShotDialog* dialog = nullptr;
    wxUIActionSimulator input;
    int calls = 0;
    std::optional<CaptureResult> result;
};
}

TEST_F(ScreenShotDialogTest, TheCaptureWindowCoversTheScreenAboveOtherWindowsWithoutATaskBarEntry)
{
    const wxClassInfo* info = wxClassInfo::FindClass("ScreenShotDialog");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxDialog)));
    EXPECT_TRUE(dialog->IsKindOf(info));
    // Window managers act on these hints; a bare X server shows only the flags.
    EXPECT_TRUE(dialog->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(dialog->HasFlag(wxFRAME_NO_TASKBAR));
    EXPECT_FALSE(dialog->IsShown());
    // Its owner builds it with the chat window: the screen is read only once a capture is asked.
    EXPECT_FALSE(dialog->GetScreenPicture().IsOk()) << "no grab before a capture";
    EXPECT_EQ(dialog->GetSize(), wxSize(1280, 800));
    dialog->SetStartDelay(1);
    StartAndWaitForTheCapture();
    EXPECT_TRUE(dialog->IsFullScreen());
    EXPECT_EQ(dialog->GetScreenPicture().GetSize(), wxSize(1280, 800));
    // Nothing is selected yet: the whole screen is, and a double click hands it all back.
    input.MouseMove(wxPoint(640, 400));
    input.MouseDblClick();
    WaitForTheCallback();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->completed);
    EXPECT_EQ(result->area.GetSize(), wxSize(1280, 800));
}

TEST_F(ScreenShotDialogTest, ADragAndADoubleClickHandBackExactlyTheSelectedPixels)
{
    EXPECT_EQ(dialog->GetStartDelay(), 100);
    wxFrame* pattern = ShowPatternWindow();
    StartAndWaitForTheCapture();
    // Dragged from bottom right to top left: the area is the same either way.
    DragWithThePointer(wxPoint(150, 120), wxPoint(50, 40));
    input.MouseMove(wxPoint(100, 80));
    input.MouseDblClick();
    WaitForTheCallback();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->completed);
    ASSERT_TRUE(result->area.IsOk());
    ASSERT_EQ(result->area.GetSize(), wxSize(100, 80));
    const wxImage pixels = result->area.ConvertToImage();
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const wxColour expected = PatternColourAt(50 + x, 40 + y);
            if (pixels.GetRed(x, y) != expected.Red() || pixels.GetGreen(x, y) != expected.Green() ||
                pixels.GetBlue(x, y) != expected.Blue())
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    pattern->Destroy();
}

TEST_F(ScreenShotDialogTest, TheRightButtonCancelsAndAFlatSelectionHandsBackNothing)
{
    dialog->SetStartDelay(1);
    StartAndWaitForTheCapture();
    input.MouseMove(wxPoint(200, 200));
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    WaitForTheCallback();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->completed);
    EXPECT_FALSE(result->area.IsOk());

    // The same dialog again: a selection without height is a cancel, not an empty success.
    calls = 0;
    result.reset();
    StartAndWaitForTheCapture();
    DragWithThePointer(wxPoint(50, 40), wxPoint(150, 40));
    input.MouseMove(wxPoint(100, 40));
    input.MouseDblClick();
    WaitForTheCallback();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->completed);
    EXPECT_FALSE(result->area.IsOk());
}

TEST_F(ScreenShotDialogTest, SavingWritesTheFormatOfTheChosenNameAndReportsAFailedWrite)
{
    const wxString folder = wxFileName::CreateTempFileName("capture");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    struct Case
    {
        const char* name;
        const char* signature;
        int length;
    };
    // Whatever the name asks for, it is kept as chosen.
    const Case cases[] = {
        {"shot.jpg", "\xFF\xD8\xFF", 3}, {"shot.JPEG", "\xFF\xD8\xFF", 3}, {"shot.bmp", "BM", 2},
        {"shot.PNG", "\x89PNG", 4},      {"shot.p", "\x89PNG", 4},         {"shot", "\x89PNG", 4},
    };
    // The save button shows during a capture, over the screen it froze.
    dialog->SetStartDelay(1);
    StartAndWaitForTheCapture();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = wxFileName(folder, c.name).GetFullPath();
        ASSERT_TRUE(dialog->SaveSelection(path));
        wxFFile file(path, "rb");
        ASSERT_TRUE(file.IsOpened());
        char head[4] = {};
        ASSERT_EQ(file.Read(head, c.length), size_t(c.length));
        EXPECT_EQ(std::string(head, c.length), std::string(c.signature, c.length));
        file.Close();
        // Before any drag the whole screen is the selection.
        EXPECT_EQ(wxImage(path).GetSize(), wxSize(1280, 800));
    }
    // A regular file where a folder should be: no one can write below it, root included.
    const wxString notAFolder = wxFileName(folder, "notes.txt").GetFullPath();
    ASSERT_TRUE(wxFFile(notAFolder, "w").Close());
    EXPECT_FALSE(dialog->SaveSelection(wxFileName(notAFolder, "shot.png").GetFullPath()));
    EXPECT_EQ(calls, 0);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
