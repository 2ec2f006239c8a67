#include <sys/resource.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "ClientConfig.h"
#include "FileManager.h"
#include "GifAnimationLoader.h"
#include "ImageManager.h"
#include "TestPlatform.h"
#include "TestPng.h"
#include "WaitUntil.h"

namespace
{
// 1 x 1 pixel, three frames shown for 100, 200 and 300 ms.
std::string ThreeFrameGif()
{
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
    for (char hundredths : {10, 20, 30})
    {
        gif += std::string("\x21\xf9\x04\x00", 4) + hundredths + std::string("\x00\x00\x00", 3);
        gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif += std::string("\x02\x02\x44\x01\x00", 5);
    }
    return gif + "\x3b";
}

// A 1 x 1 GIF of `frames` frames.
std::string GifOfFrames(int frames)
{
    std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
    for (int i = 0; i < frames; ++i)
    {
        gif += std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif += std::string("\x02\x02\x44\x01\x00", 5);
    }
    return gif + "\x3b";
}

// A PNG whose header declares `width` x `height`, followed by nothing a decoder could use: a
// small file from a buyer may state any size.
std::string PngDeclaring(unsigned width, unsigned height)
{
    std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    for (unsigned value : {width, height})
        for (int shift : {24, 16, 8, 0})
            png += static_cast<char>((value >> shift) & 0xff);
    png += std::string("\x08\x02\x00\x00\x00\x00\x00\x00\x00", 9);
    return png + std::string(64, '\0');
}

std::string PngOf(int width, int height)
{
    wxImage image(width, height);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class ImageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        FileManager::Instance()->Start();
        images.Start();
    }

    void TearDown() override
    {
        FileManager::Instance()->Stop();
        images.Stop();
        images.Clear();
    }

    // Downloads the file served at `path` and answers its remote name once it is stored.
    wxString Download(const std::string& path, const std::string& bytes)
    {
        platform.GetFileServer().AddFile(path, bytes);
        const wxString url = platform.GetFileServer().GetAddress() + path;
        std::atomic<bool> done{false};
        images.DownloadImage(
            url, [&](DownloadStatus status, const wxAny& payload) {
                EXPECT_EQ(status, DownloadFinished);
                EXPECT_EQ(payload.As<wxString>(), url);
                decodedAtNice = getpriority(PRIO_PROCESS, 0);
                done = true;
            },
            [this](const wxString& name) {
                std::lock_guard<std::mutex> guard(lock);
                animated.push_back(name);
                animatedOn.push_back(std::this_thread::get_id());
            });
        // A large picture's decode takes seconds in a sanitized build on a busy machine.
        EXPECT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        return url;
    }

    TestPlatform platform;
    ImageManager& images = *ImageManager::Instance();
    // The nice value of the worker that decoded the last download (Linux: that thread's own).
    int decodedAtNice = 0;
    std::mutex lock;
    std::vector<wxString> animated;
    std::vector<std::thread::id> animatedOn;
};

TEST_F(ImageManagerTest, StoredImageIsScaledToFitTheLimits)
{
    // Within the size the history shows, so that it is kept as it is.
    const wxString name = Download("/img/wide.png", PngOf(240, 120));
    struct Case
    {
        int maxWidth, maxHeight, width, height;
    };
    const Case cases[] = {{100, 100, 100, 50}, {1000, 1000, 240, 120}, {-1, 100, 200, 100},
                          {-1, 400, 800, 400}, {-1, -1, 240, 120},     {100, -1, 100, 50}};
    for (const Case& c : cases)
    {
        wxImage unscaled;
        const wxImage image = images.GetImage(name, c.maxWidth, c.maxHeight, &unscaled);
        EXPECT_EQ(image.GetSize(), wxSize(c.width, c.height)) << c.maxWidth << " x " << c.maxHeight;
        EXPECT_EQ(unscaled.GetSize(), wxSize(240, 120));
    }
    EXPECT_TRUE(images.HasImage(name));
    EXPECT_FALSE(images.IsAnimation(name));
    EXPECT_FALSE(images.GetLocalPath(name).empty());

    wxImage unscaled(1, 1);
    EXPECT_FALSE(images.GetImage("not stored", 10, 10, &unscaled).IsOk());
    EXPECT_FALSE(unscaled.IsOk());
}

// A 7,000 x 7,000 picture of 190 KB held 150 MB decoded, and a message may name a hundred: a
// picture is kept at the size the history shows, decoded on the manager's workers (a file
// already on disk was decoded on the caller's thread, the UI's), and its file stays for the
// viewer.
TEST_F(ImageManagerTest, APictureIsKeptAtTheHistorysSizeDecodedOnAWorker)
{
    struct Case
    {
        const char* path;
        std::string bytes;
        wxSize kept;
    };
    const Case cases[] = {{"/img/square.png", MakeTestPng(7000, 7000), wxSize(200, 200)},
                          {"/img/wide.png", PngOf(400, 200), wxSize(300, 150)},
                          {"/img/small.png", PngOf(30, 20), wxSize(30, 20)}};
    for (const Case& c : cases)
    {
        const wxString name = Download(c.path, c.bytes);
        wxImage unscaled;
        EXPECT_EQ(images.GetImage(name, 300, 200, &unscaled).GetSize(), c.kept) << c.path;
        EXPECT_EQ(unscaled.GetSize(), c.kept) << c.path;
        EXPECT_TRUE(wxFileExists(images.GetLocalPath(name))) << c.path;

        // Asked again, the file is on disk and the transfer ends at once, on this thread.
        images.Clear();
        std::atomic<bool> done{false};
        std::thread::id doneOn;
        images.DownloadImage(
            name, [&](DownloadStatus, const wxAny&) {
                doneOn = std::this_thread::get_id();
                done = true;
            },
            nullptr);
        ASSERT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        EXPECT_NE(doneOn, std::this_thread::get_id()) << c.path;
        EXPECT_EQ(images.GetImage(name, -1, -1).GetSize(), c.kept) << c.path;
    }
}

// The UI thread shares the processors with the decoding: four workers busy with a buyer's large
// pictures kept it waiting for a processor for seconds.
TEST_F(ImageManagerTest, PicturesAreDecodedAtALowerPriorityThanTheThreadThatAsked)
{
    const int asking = getpriority(PRIO_PROCESS, 0);
    Download("/img/priority.png", PngOf(30, 20));
    EXPECT_GT(decodedAtNice, asking);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), asking) << "the asking thread keeps its own";
}

TEST_F(ImageManagerTest, AnimatedGifIsKeptWithItsFrameDelays)
{
    const wxString name = Download("/img/moving.gif", ThreeFrameGif());
    ASSERT_TRUE(WaitUntil([this] {
        std::lock_guard<std::mutex> guard(lock);
        return !animated.empty();
    }));

    EXPECT_EQ(animated, std::vector<wxString>{name});
    EXPECT_NE(animatedOn.at(0), std::this_thread::get_id());
    EXPECT_TRUE(images.IsAnimation(name));
    EXPECT_EQ(images.GetImage(name, -1, -1).GetSize(), wxSize(1, 1));
    wxString path;
    wxAnimation animation;
    std::vector<int> delays{7};
    ASSERT_TRUE(images.GetAnimation(name, path, animation, delays));
    EXPECT_EQ(delays, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(animation.GetFrameCount(), 3u);
    EXPECT_EQ(path, images.GetLocalPath(name));
}

TEST_F(ImageManagerTest, PicturesABuyerSizedAreBoundedBeforeAnythingIsDecoded)
{
    const wxString huge = Download("/img/huge.png", PngDeclaring(20000, 20000));
    EXPECT_TRUE(images.HasImage(huge));
    EXPECT_FALSE(images.GetImage(huge, -1, -1).IsOk());

    const unsigned long decodesBefore = GifAnimationLoader::DecodeCount();
    const wxString many = Download("/img/many.gif", GifOfFrames(600));
    ASSERT_TRUE(WaitUntil([this] {
        std::lock_guard<std::mutex> guard(lock);
        return !animated.empty();
    }));

    wxString path;
    wxAnimation animation;
    std::vector<int> delays;
    ASSERT_TRUE(images.GetAnimation(many, path, animation, delays));
    EXPECT_EQ(animation.GetFrameCount(), 500u);
    EXPECT_EQ(delays.size(), 500u);
    EXPECT_EQ(GifAnimationLoader::DecodeCount() - decodesBefore, 1u);  // counted without decoding, decoded once
}

TEST_F(ImageManagerTest, SecondDownloadOfANameKeepsTheFirstImageAndPath)
{
    const wxString name = Download("/img/same.png", PngOf(40, 20));
    const wxString firstPath = images.GetLocalPath(name);
    // Fetched afresh rather than served from the mapping, and other bytes under the same name.
    FileManager::Instance()->ClearFileMapping();
    Download("/img/same.png", PngOf(10, 10));

    EXPECT_EQ(images.GetImage(name, -1, -1).GetSize(), wxSize(40, 20));
    EXPECT_EQ(images.GetLocalPath(name), firstPath);
    EXPECT_NE(FileManager::Instance()->GetLocalFile(name), firstPath);
}

TEST_F(ImageManagerTest, UndecodableFileIsStoredAsAnInvalidImage)
{
    const wxString name = Download("/img/broken.png", "not a picture at all");
    EXPECT_TRUE(images.HasImage(name));
    EXPECT_FALSE(images.GetImage(name, 50, 50).IsOk());
    EXPECT_FALSE(images.IsAnimation(name));
    wxString path = "unchanged";
    wxAnimation animation;
    std::vector<int> delays{1};
    EXPECT_FALSE(images.GetAnimation(name, path, animation, delays));
    EXPECT_TRUE(delays.empty());
    EXPECT_EQ(path, "unchanged");
}

TEST_F(ImageManagerTest, UploadedImageIsStoredUnderItsNewRemoteName)
{
    const std::string png = PngOf(30, 20);
    wxFile("up.png", wxFile::write).Write(png.data(), png.size());
    std::atomic<bool> done{false};
    wxString remote;
    images.UploadImage(
        "up.png", [&](UploadStatus status, const wxAny& url, const wxAny& local) {
            EXPECT_EQ(status, UploadFinished);
            EXPECT_EQ(local.As<wxString>(), "up.png");
            remote = url.As<wxString>();
            done = true;
        },
        nullptr);
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    EXPECT_EQ(images.GetImage(remote, -1, -1).GetSize(), wxSize(30, 20));
    EXPECT_EQ(images.GetLocalPath(remote), "up.png");
    EXPECT_EQ(platform.GetFileServer().GetUploads().at(0).path, "/im/upload/uploadImage");
}
}
