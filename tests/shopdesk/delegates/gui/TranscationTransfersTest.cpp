/*
 * Runs file and picture transfers against the test platform's file server and checks what comes
 * back to the owner that asked. A transfer starts on the builder or the http delegate, the event
 * loop is pumped until an answer arrives, and the recorded answer is compared with the file on
 * disk or the request the server kept. Phrase files are reported to the recorder inherited from
 * the fixture, while pictures need an owner that is also an ImageTransferSink. The last test needs
 * no server and checks that queued events stop at a detached handler.
 */
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "AnswerRecorder.h"
#include "ClientConfig.h"
#include "HttpFileUploadResult.h"
#include "IMClient.h"
#include "PhraseReplies.h"
#include "RecordedChatWindowTest.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/AnimationLoadEvent.h"
#include "bus/FileDownloadEvent.h"
#include "bus/FileUploadEvent.h"
#include "bus/UiModuleId.h"
#include "delegates/EventTargetHandle.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/ImageTransferSink.h"

namespace
{
// An owner that shows pictures, as the chat window does.
class PictureOwner : public UiUpdateBase, public ImageTransferSink
{
public:
    bool Update(UiParam*) override { return true; }
    void Close() override {}

    void OnFileUpload(FileUploadEvent& event) override
    {
        uploads.push_back({event.GetStatus(), event.GetUserJid(), event.GetSecondValue()});
    }
    void OnFileDownload(FileDownloadEvent& event) override
    {
        downloads.push_back({event.GetStatus(), event.GetUserJid(), event.GetSecondValue()});
    }
    void OnAnimationLoad(AnimationLoadEvent& event) override { animations.push_back(event.GetUserJid()); }

    // One transfer event as it arrived. For a finished download, first is the picture's URL; for a
    // finished upload, first is the address on the server and second the local path.
    struct Report
    {
        int status;
        wxString first;
        wxString second;
    };
    std::vector<Report> uploads;
    std::vector<Report> downloads;
    std::vector<wxString> animations;
};

std::string TransfersPngBytes()
{
    // SaveFile needs wxWidgets' PNG handler to be registered; without it nothing is encoded and
    // the returned string is empty.
    wxImage image(8, 8);
    image.SetRGB(wxRect(0, 0, 8, 8), 200, 40, 40);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// A file that cannot be opened reads as an empty string, so a search for expected text in it fails
// instead of throwing.
std::string TransfersReadFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TranscationTransfersTest : public RecordedChatWindowTest
{
protected:
    TranscationTransfersTest() : RecordedChatWindowTest(TestDataSet::Demo()) {}

    void SetUp() override
    {
        RecordedChatWindowTest::SetUp();
        // The recorder is the default owner; a test that needs pictures replaces it with its own.
        builder.SetOwner(recorder);
    }

    // Returns at the first recorded answer, so callers still check that exactly one came before
    // they read seen[0].
    bool AwaitFileAnswer()
    {
        return PumpUntil([this] { return !seen.empty(); });
    }

    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpTranscationDelegate builder;
};
}

TEST_F(TranscationTransfersTest, ThePhraseExportComesBackToItsOwnerWithItsKind)
{
    const wxString target = wxString::FromUTF8(TestFolders::Root() + "/phrases.xls");
    builder.DownloadFile(wxString::FromUTF8(platform.GetFileServer().GetAddress() + PhraseReplies::ExportPath +
                                            "?phraseType=0&phraseForeign=1&api-version=2&im_token=demo-im-token"),
                         target);

    ASSERT_TRUE(AwaitFileAnswer());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].command, UI_CMD_FILE_ANSWER);
    EXPECT_EQ(seen[0].fileStatus, IHttpFileResult::Ended);
    EXPECT_EQ(seen[0].fileErrorCode, 200);
    EXPECT_EQ(seen[0].filePath, target);
    EXPECT_EQ(seen[0].fileKept, "1");
    // The status alone would not show that the body reached the disk, so the saved file is
    // searched for a phrase.
    EXPECT_NE(TransfersReadFile(target).find("亲，在的"), std::string::npos);
}

TEST_F(TranscationTransfersTest, ThePhraseImportIsUploadedToTheFileServerWithItsQuery)
{
    TestFolders::WriteFile("import.xls", "常用语\t您好\t\n");
    HttpFile* file = http.CreateHttpFile(recorder, 36);
    file->SetFileUrl("im/phrasegroup/importExcelPhrase?phraseType=0&phraseForeign=1&isOverride=1&api-version=2");
    file->SetFilePath(wxString::FromUTF8(TestFolders::Root() + "/import.xls"));
    // Added with false, the parameter must stay out of the request: the uploaded body is searched
    // for its name below.
    file->AddParam("file_upload_type", "1", false);
    file->SetResult(std::make_shared<HttpFileUploadResult>());
    http.UploadHttpFile(file);

    ASSERT_TRUE(AwaitFileAnswer());
    // The server's own record is awaited separately, because at(0) throws when no upload has been
    // kept.
    ASSERT_TRUE(platform.GetFileServer().WaitForUploads(1));
    const FileServer::Request upload = platform.GetFileServer().GetUploads().at(0);
    EXPECT_NE(upload.path.find("phrasegroup/importExcelPhrase"), std::string::npos);
    EXPECT_NE(upload.query.find("isOverride=1"), std::string::npos);
    EXPECT_EQ(upload.body.find("file_upload_type"), std::string::npos);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].fileErrorCode, 200);
    EXPECT_EQ(seen[0].fileKept, "1");
}

TEST_F(TranscationTransfersTest, ImageTransfersReachAnOwnerThatShowsPictures)
{
    const std::string png = TransfersPngBytes();
    platform.GetFileServer().AddFile("/pictures/red.png", png);
    TestFolders::WriteFile("red.png", png);
    PictureOwner owner;
    builder.SetOwner(&owner);
    const wxString url = wxString::FromUTF8(platform.GetFileServer().GetAddress() + "/pictures/red.png");

    builder.DownloadImage(url);
    builder.UploadImage(wxString::FromUTF8(TestFolders::Root() + "/red.png"));

    // The two transfers may finish in either order, so one wait covers both and each kind has its
    // own list.
    ASSERT_TRUE(PumpUntil([&] { return owner.downloads.size() == 1 && owner.uploads.size() == 1; }));
    EXPECT_EQ(owner.downloads[0].status, DownloadFinished);
    EXPECT_EQ(owner.downloads[0].first, url);
    EXPECT_EQ(owner.uploads[0].status, UploadFinished);
    EXPECT_NE(owner.uploads[0].first.Find("/files/upload-"), wxNOT_FOUND);
    EXPECT_EQ(owner.uploads[0].second, wxString::FromUTF8(TestFolders::Root() + "/red.png"));
    EXPECT_TRUE(owner.animations.empty());
}

TEST_F(TranscationTransfersTest, ImageEventsForAnOwnerWithoutPicturesAreDropped)
{
    FileUploadEvent upload(wxID_ANY, FILE_UPLOAD_EVENT);
    upload.SetStatus(UploadFinished);
    FileDownloadEvent download(wxID_ANY, FILE_DOWNLOAD_EVENT, DownloadFinished);
    // The owner here is the recorder, which takes no pictures. ProcessEvent still returns true:
    // the builder handles the event itself and passes nothing on.
    EXPECT_TRUE(builder.ProcessEvent(upload));
    EXPECT_TRUE(builder.ProcessEvent(download));
    EXPECT_TRUE(seen.empty());
}

TEST(EventTargetHandleTest, EventsQueuedAfterTheHandlerWentAreDropped)
{
    int delivered = 0;
    auto handler = std::make_unique<wxEvtHandler>();
    handler->Bind(FILE_UPLOAD_EVENT, [&delivered](FileUploadEvent&) { ++delivered; });
    EventTargetHandle handle(handler.get());
    // Copied before the detach, so the test shows that detaching one handle also silences its
    // copies.
    const EventTargetHandle copy = handle;

    copy.Queue(new FileUploadEvent(wxID_ANY, FILE_UPLOAD_EVENT));
    ASSERT_TRUE(PumpUntil([&] { return delivered == 1; }));
    // Detach comes before the handler is destroyed, so the copy no longer leads to it when the
    // second event is queued.
    handle.Detach();
    handler.reset();
    copy.Queue(new FileUploadEvent(wxID_ANY, FILE_UPLOAD_EVENT));
    // Runs whatever is pending, so a wrongly delivered second event would raise the count from 1
    // to 2 before the check.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(delivered, 1);
}
