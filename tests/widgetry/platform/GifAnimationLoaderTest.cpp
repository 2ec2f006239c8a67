/*
 * Builds small GIFs in memory, loads them from files and streams, and checks the frames, the
 * delays and the separately kept layout of frame positions and disposals. A layout is looked up by
 * animation: loading through GifAnimationLoader provides it, while an animation loaded by
 * wxWidgets itself has none until RecordLayout reads it from the file. The later tests cover the
 * limits on frame count and canvas size, using the decode counter to tell whether and how often a
 * GIF was really decoded.
 */
#include "GifAnimationLoader.h"
#include "TestFolders.h"
#include "TestGif.h"

#include <gtest/gtest.h>
#include <wx/generic/animate.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace
{
const TestGifColour LoaderPalette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};

// A 3 x 3 picture: a full frame of 70 ms kept in place, then an undelayed pixel at (2, 1)
// that is cleared to the background.
std::string LoaderGif()
{
    // GIF counts delays in hundredths of a second, so the 7 comes back as 70 ms. Disposal 1 keeps
    // the frame and 2 clears it to the background, and the pixel data holds one palette index per
    // pixel, nine for the full frame.
    return MakeTestGif(3, 3, LoaderPalette,
                       {{0, 0, 3, 3, 7, 1, -1, std::vector<uint8_t>(9, 1)},
                        {2, 1, 1, 1, 0, 2, -1, {2}}});
}
}

TEST(GifAnimationLoaderTest, LoadsFramesDelaysAndTheLayoutThatCopiesShare)
{
    TestFolders::WriteFile("moving.gif", LoaderGif());
    wxAnimation animation;
    std::vector<int> delays;

    ASSERT_TRUE(GifAnimationLoader::LoadFile("moving.gif", animation, delays));

    EXPECT_EQ(animation.GetFrameCount(), 2u);
    EXPECT_EQ(animation.GetSize(), wxSize(3, 3));
    // A frame keeps its own size rather than the canvas size, which is why its place on the canvas
    // has to come from the layout.
    EXPECT_EQ(animation.GetFrame(1).GetSize(), wxSize(1, 1));
    EXPECT_EQ(delays, (std::vector<int>{70, 0}));

    const wxAnimation copy = animation;
    // Looking up through the copy shows that the layout hangs on what copies share, not on the one
    // object that was loaded.
    const auto layout = GifAnimationLoader::FindLayout(copy);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->disposals, (std::vector<wxAnimationDisposal>{wxANIM_DONOTREMOVE, wxANIM_TOBACKGROUND}));
    EXPECT_EQ(layout->positions, (std::vector<wxPoint>{wxPoint(0, 0), wxPoint(2, 1)}));
}

TEST(GifAnimationLoaderTest, AStreamAndAFileOfTheSameGifLoadAlike)
{
    const std::string gif = LoaderGif();
    // The stream reads straight from the string's memory, so the string has to outlive it.
    wxMemoryInputStream stream(gif.data(), gif.size());
    wxAnimation animation;
    std::vector<int> delays;

    ASSERT_TRUE(GifAnimationLoader::Load(stream, animation, delays));
    EXPECT_EQ(animation.GetFrameCount(), 2u);
    EXPECT_NE(GifAnimationLoader::FindLayout(animation), nullptr);
}

TEST(GifAnimationLoaderTest, RefusesWhatIsNoGifAndLeavesTheOutputsAlone)
{
    TestFolders::WriteFile("still.png", "\x89PNG\r\n\x1a\n not really");
    const struct
    {
        const char* path;
    } cases[] = {{"still.png"}, {"missing.gif"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        wxAnimation animation;
        // Starts out filled, so that a loader clearing the delays before it fails would be
        // noticed.
        std::vector<int> delays{1, 2};
        EXPECT_FALSE(GifAnimationLoader::LoadFile(c.path, animation, delays));
        EXPECT_FALSE(animation.IsOk());
        EXPECT_EQ(delays, (std::vector<int>{1, 2}));
    }
}

TEST(GifAnimationLoaderTest, AnAnimationLoadedElsewhereGetsItsLayoutFromItsFile)
{
    TestFolders::WriteFile("remote.gif", LoaderGif());
    // The engine's image store loads its GIFs itself and hands over the local path.
    wxAnimation fromStore = wxGenericAnimationCtrl::CreateCompatibleAnimation();
    ASSERT_TRUE(fromStore.LoadFile("remote.gif", wxANIMATION_TYPE_GIF));
    EXPECT_EQ(GifAnimationLoader::FindLayout(fromStore), nullptr);

    ASSERT_TRUE(GifAnimationLoader::RecordLayout(fromStore, "remote.gif"));
    const auto layout = GifAnimationLoader::FindLayout(fromStore);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->positions.at(1), wxPoint(2, 1));

    EXPECT_FALSE(GifAnimationLoader::RecordLayout(fromStore, "missing.gif"));
}

namespace
{
// Keeps every log line, so that a test can see what was reported.
class RecordingGifLog : public wxLog
{
public:
    std::vector<wxString> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { lines.push_back(text); }
};

std::string GifOfFrames(int width, int height, int frames)
{
    std::vector<TestGifFrame> all;
    // The remainder keeps the pixel within the four palette entries. Each frame is a single pixel
    // whatever the canvas, so even a huge canvas makes a small file.
    for (int frame = 0; frame < frames; ++frame)
        all.push_back({0, 0, 1, 1, 2, 1, -1, {static_cast<uint8_t>(frame % 4)}});
    return MakeTestGif(width, height, LoaderPalette, all);
}
}

TEST(GifAnimationLoaderTest, AManyFrameGifIsDecodedOnceWithItsFirstFiveHundredFrames)
{
    TestFolders::WriteFile("long.gif", GifOfFrames(2, 2, 2000));
    auto* log = new RecordingGifLog;
    // SetActiveTarget returns the old target without deleting it, so the test has to put it back
    // and delete its own log. Both happen before the first ASSERT, which would otherwise return
    // with the recorder still installed.
    wxLog* previous = wxLog::SetActiveTarget(log);
    const unsigned long decodesBefore = GifAnimationLoader::DecodeCount();
    wxAnimation animation;
    std::vector<int> delays;

    const bool loaded = GifAnimationLoader::LoadFile("long.gif", animation, delays);
    wxLog::SetActiveTarget(previous);
    const std::vector<wxString> lines = log->lines;
    delete log;

    ASSERT_TRUE(loaded);
    // The counter runs on across loads, so only the difference counts. One decode for 2000 frames
    // means that the cut to 500 takes no second pass.
    EXPECT_EQ(GifAnimationLoader::DecodeCount(), decodesBefore + 1);
    EXPECT_EQ(animation.GetFrameCount(), 500u);
    EXPECT_EQ(delays.size(), 500u);
    const auto layout = GifAnimationLoader::FindLayout(animation);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->disposals.size(), 500u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Find("2000"), wxNOT_FOUND) << lines[0];
    EXPECT_NE(lines[0].Find("500"), wxNOT_FOUND) << lines[0];
}

TEST(GifAnimationLoaderTest, ACanvasAboveTheLimitIsRefusedUndecoded)
{
    struct Case
    {
        int width, height;
        bool loads;
    };
    // 50 megapixels exactly, one more row, and a canvas of 65535 x 65535 (4.3 gigapixels).
    const Case cases[] = {{10000, 5000, true}, {10000, 5001, false}, {65535, 65535, false}};
    for (const Case& c : cases)
    {
        const std::string gif = GifOfFrames(c.width, c.height, 2);
        wxMemoryInputStream stream(gif.data(), gif.size());
        const unsigned long decodesBefore = GifAnimationLoader::DecodeCount();
        wxAnimation animation;
        std::vector<int> delays;
        EXPECT_EQ(GifAnimationLoader::Load(stream, animation, delays), c.loads) << c.width << " x " << c.height;
        EXPECT_EQ(GifAnimationLoader::DecodeCount(), decodesBefore + (c.loads ? 1 : 0)) << c.width << " x " << c.height;
    }
}
