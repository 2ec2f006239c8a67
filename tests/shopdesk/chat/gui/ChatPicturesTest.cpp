// Pictures in a conversation's history: one download per name however many messages name it,
// the failure picture of the placeholder's size, and a retry that asks again.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>

#include "MessageHistoryWindow.h"
#include "MessageImagePart.h"
#include "TestFolders.h"
#include "ThemeProvider.h"
#include "chat/ChatPictures.h"

class ChatPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const wxString previous = wxGetCwd();
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        wxSetWorkingDirectory(previous);
        frame = new wxFrame(nullptr, wxID_ANY, "pictures");
        view = new MessageHistoryWindow(frame, wxID_ANY);
        pictures = std::make_unique<ChatPictures>(*view, [this](const wxString& name) { asked.push_back(name); });
    }

    void TearDown() override
    {
        pictures.reset();
        frame->Destroy();
    }

    int SizeOf(const wxString& name) const
    {
        int size = 0;
        return view->GetReplaceBitmapSizeType(name, size) ? size : 0;
    }

    wxFrame* frame = nullptr;
    MessageHistoryWindow* view = nullptr;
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
