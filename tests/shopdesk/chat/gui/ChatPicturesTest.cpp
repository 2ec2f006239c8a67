// Pictures in a conversation's history: one download per name however many messages name it,
// the failure picture of the placeholder's size, a retry that asks again, the bounds of what a
// message and a conversation keep decoded, and outcomes shown together.
#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "BitmapViewDialog.h"
#include "ClientConfig.h"
#include "FileManager.h"
#include "ImageManager.h"
#include "MessageHistoryWindow.h"
#include "MessageImagePart.h"
#include "MessageItemBitmapPart.h"
#include "PumpUntil.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "ThemeProvider.h"
#include "WaitUntil.h"
#include "chat/conversation/ChatPictures.h"

namespace
{
// The history's count of entries still to measure, read from outside.
class MeasuredHistory : public MessageHistoryWindow
{
public:
    using MessageHistoryWindow::MessageHistoryWindow;
    using MessageHistoryWindow::MeasureCount;
    using MessageHistoryWindow::UnmeasuredCount;
};

std::string PicturesPng(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
}

class ChatPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const wxString previous = wxGetCwd();
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        wxSetWorkingDirectory(previous);
        frame = new wxFrame(nullptr, wxID_ANY, "pictures", wxDefaultPosition, wxSize(600, 500));
        view = new MeasuredHistory(frame, wxID_ANY);
        view->SetRemoteImageManager(ImageManager::Instance());
        pictures = std::make_unique<ChatPictures>(*view, [this](const wxString& name) { asked.push_back(name); });
    }

    void TearDown() override
    {
        pictures.reset();
        frame->Destroy();
        if (started)
        {
            FileManager::Instance()->Stop();
            ImageManager::Instance()->Stop();
        }
    }

    // The outcomes queued so far, shown.
    void Settle()
    {
        ASSERT_TRUE(PumpUntil([this] { return !pictures->HasQueuedOutcomes(); }));
    }

    // A picture on the test platform's file server, not downloaded yet.
    wxString Served(const std::string& path, const std::string& bytes)
    {
        if (!started)
        {
            platform.WriteClientConfig();
            ClientConfig::Instance()->ParseFile("im.cfg");
            FileManager::Instance()->Start();
            ImageManager::Instance()->Start();
            started = true;
        }
        platform.GetFileServer().AddFile(path, bytes);
        return platform.GetFileServer().GetAddress() + path;
    }

    // A picture downloaded into the engine's store from the test platform's file server.
    wxString Stored(const std::string& path, const std::string& bytes)
    {
        const wxString url = Served(path, bytes);
        std::atomic<bool> done{false};
        ImageManager::Instance()->DownloadImage(url, [&](DownloadStatus, const wxAny&) { done = true; }, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::seconds(60)));
        return url;
    }

    // How many of the entry's pictures show the placeholder that opens them, and how many the
    // picture itself.
    std::pair<int, int> OnDemandAndShown(long item) const
    {
        std::pair<int, int> counts;
        const wxBitmap onDemand = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::PictureOnDemand);
        const wxBitmap loading = ThemeProvider::Instance()->GetBitmap(ThemeBitmap(ChatPictures::SmallLoading));
        for (const auto& part : view->FindItem(item)->GetParts())
        {
            const auto* picture = dynamic_cast<const MessageItemBitmapPart*>(part.get());
            if (!picture || picture->GetShownBitmap().GetRefData() == loading.GetRefData())
                continue;
            if (picture->GetShownBitmap().GetRefData() == onDemand.GetRefData())
                ++counts.first;
            else
                ++counts.second;
        }
        return counts;
    }

    int SizeOf(const wxString& name) const
    {
        int size = 0;
        return view->GetReplaceBitmapSizeType(name, size) ? size : 0;
    }

    TestPlatform platform;
    bool started = false;
    wxFrame* frame = nullptr;
    MeasuredHistory* view = nullptr;
    std::unique_ptr<ChatPictures> pictures;
    std::vector<wxString> asked;
};

TEST_F(ChatPicturesTest, TwoMessagesNamingOneUncachedPictureAskForItOnce)
{
    const wxString name = "http://127.0.0.1:1/never-cached.png";
    for (int message = 0; message < 2; ++message)
        pictures->Append(view->AppendItem(1, "buyer", wxDateTime::Now()), MessageImagePart(name));
    EXPECT_EQ(asked, std::vector<wxString>{name});
    EXPECT_EQ(SizeOf(name), ChatPictures::SmallLoading);
    EXPECT_TRUE(pictures->IsPending(name));

    // Its end, whatever it is, leaves the set: a later message asks again.
    pictures->OnDownloaded(name, false);
    Settle();
    EXPECT_FALSE(pictures->IsPending(name));
    pictures->Append(view->AppendItem(1, "buyer", wxDateTime::Now()), MessageImagePart(name));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ChatPicturesTest, AFailedPictureShowsTheFailureOfItsSizeAndARetryAsksAgain)
{
    struct Case
    {
        int recorded;
        int failed;
        int retried;
    };
    const Case cases[] = {{ChatPictures::SmallLoading, ChatPictures::SmallFailed, ChatPictures::SmallLoading},
                          {ChatPictures::MediumLoading, ChatPictures::MediumFailed, ChatPictures::MediumLoading},
                          {ChatPictures::LargeLoading, ChatPictures::LargeFailed, ChatPictures::LargeLoading},
                          {0, ChatPictures::SmallFailed, ChatPictures::SmallLoading}};
    int row = 0;
    for (const Case& entry : cases)
    {
        const wxString name = wxString::Format("http://127.0.0.1:1/picture-%d.png", row++);
        pictures->Append(view->AppendItem(1, "buyer", wxDateTime::Now()), MessageImagePart(name));
        if (entry.recorded != 0)
            view->SetReplaceBitmapSizeType(name, entry.recorded);
        else
            view->SetReplaceBitmapSizeType(name, 999);
        asked.clear();
        pictures->OnDownloaded(name, false);
        Settle();
        EXPECT_EQ(SizeOf(name), entry.failed) << entry.recorded;
        EXPECT_TRUE(asked.empty());

        pictures->Retry(name);
        EXPECT_EQ(SizeOf(name), entry.retried) << entry.recorded;
        EXPECT_EQ(asked, std::vector<wxString>{name});
        EXPECT_TRUE(pictures->IsPending(name));
    }
    asked.clear();
    pictures->Retry(wxString());
    EXPECT_TRUE(asked.empty());
}

// A picture records its placeholder's size on its own part. Recorded on every part of its name
// in the whole history, each of a message's pictures walked every entry (the history's length
// times the pictures), and an order card's picture of the same address lost its larger size.
TEST_F(ChatPicturesTest, APictureRecordsItsSizeOnItsOwnPartAlone)
{
    const wxString name = "http://127.0.0.1:1/card-and-chat.png";
    const long card = view->AppendItem(1, "buyer", wxDateTime::Now());
    view->AppendBitmap(card, name, wxNullBitmap, wxNullBitmap);
    view->SetReplaceBitmapSizeType(name, ChatPictures::LargeLoading);

    const long message = view->AppendItem(1, "buyer", wxDateTime::Now());
    for (int i = 0; i < 3; ++i)
        pictures->Append(message, MessageImagePart(name));

    const auto recorded = [this, &name](long item) {
        int size = 0;
        return view->FindItem(item)->GetReplaceBitmapSizeType(name, size) ? size : 0;
    };
    EXPECT_EQ(recorded(card), ChatPictures::LargeLoading);
    EXPECT_EQ(recorded(message), ChatPictures::SmallLoading);
}

// A picture kept decoded costs four bytes a pixel in the history. One message holds at most
// MessageBytesMax of them and the conversation ConversationBytesMax; the pictures past either
// show the placeholder, and a click on it opens the picture's file in the viewer.
TEST_F(ChatPicturesTest, PicturesPastAMessagesOrTheConversationsBoundShowThePlaceholderThatOpensThem)
{
    const wxString stored = Stored("/pictures/full.png", PicturesPng(600, 400));
    const size_t each = 300 * 200 * 4;
    const int fitting = static_cast<int>(ChatPictures::MessageBytesMax / each);
    ASSERT_LT(fitting, 60);

    // Cached already, and arriving with a download: both keep to the bounds.
    const long cached = view->AppendItem(1, "buyer", wxDateTime::Now());
    for (int i = 0; i < 60; ++i)
        pictures->Append(cached, MessageImagePart(stored));
    EXPECT_EQ(OnDemandAndShown(cached), std::make_pair(60 - fitting, fitting));
    EXPECT_EQ(pictures->HeldBytes(cached), fitting * each);

    const wxString arriving = Served("/pictures/later.png", PicturesPng(300, 200));
    const long waiting = view->AppendItem(1, "buyer", wxDateTime::Now());
    for (int i = 0; i < 60; ++i)
        pictures->Append(waiting, MessageImagePart(arriving));
    EXPECT_EQ(OnDemandAndShown(waiting), std::make_pair(0, 0));
    EXPECT_EQ(pictures->HeldBytes(waiting), 0u);
    ASSERT_EQ(Stored("/pictures/later.png", PicturesPng(300, 200)), arriving);
    pictures->OnDownloaded(arriving, true);
    Settle();
    EXPECT_EQ(OnDemandAndShown(waiting), std::make_pair(60 - fitting, fitting));
    EXPECT_EQ(pictures->HeldBytes(waiting), fitting * each);

    // The conversation's bound: messages of pictures until it is full, then only placeholders.
    long last = waiting;
    while (pictures->HeldBytes() + each <= ChatPictures::ConversationBytesMax)
    {
        last = view->AppendItem(1, "buyer", wxDateTime::Now());
        for (int i = 0; i < fitting; ++i)
            pictures->Append(last, MessageImagePart(stored));
    }
    const long beyond = view->AppendItem(1, "buyer", wxDateTime::Now());
    pictures->Append(beyond, MessageImagePart(stored));
    EXPECT_EQ(OnDemandAndShown(beyond), std::make_pair(1, 0));
    EXPECT_LE(pictures->HeldBytes(), ChatPictures::ConversationBytesMax);

    // The placeholder opens the file's own picture in the viewer, decoded there.
    auto* placeholder = dynamic_cast<MessageItemBitmapPart*>(view->FindItem(beyond)->GetParts().back().get());
    ASSERT_TRUE(placeholder);
    placeholder->DoMouseLeftDown(wxMouseEvent(wxEVT_LEFT_DOWN));
    BitmapViewDialog* viewer = BitmapViewDialog::Instance();
    EXPECT_TRUE(viewer->IsShown());
    ASSERT_TRUE(PumpUntil([viewer] { return !viewer->IsDecoding(); }));
    EXPECT_EQ(viewer->GetPictureSize(), wxSize(600, 400));
    viewer->Hide();
}

TEST_F(ChatPicturesTest, PicturesArrivingTogetherAreShownInOneLayoutOfTheirEntryAlone)
{
    frame->Show();
    // Large messages above: laid out again for every picture, each cost the window its time.
    for (int message = 0; message < 20; ++message)
    {
        const long big = view->AppendItem(1, "buyer", wxDateTime::Now());
        wxString text;
        for (int line = 0; line < 200; ++line)
            text += wxString::Format("line %d of a long message\n", line);
        view->AppendText(big, text, false);
    }
    const long message = view->AppendItem(1, "buyer", wxDateTime::Now());
    for (int i = 0; i < 100; ++i)
        pictures->Append(message, MessageImagePart(wxString::Format("http://127.0.0.1:1/batch-%d.png", i)));
    view->ScrollToBottom();
    ASSERT_TRUE(PumpUntil([this] { return view->UnmeasuredCount() == 0; }));
    const size_t layouts = view->GetLayoutCount();
    const long long measured = view->MeasureCount();

    for (int i = 0; i < 100; ++i)
        pictures->OnDownloaded(wxString::Format("http://127.0.0.1:1/batch-%d.png", i), false);
    Settle();
    EXPECT_EQ(view->MeasureCount() - measured, 1);
    EXPECT_TRUE(view->AtBottom());
    EXPECT_LE(view->GetLayoutCount() - layouts, 1u);
    EXPECT_FALSE(pictures->IsPending("http://127.0.0.1:1/batch-99.png"));
}
