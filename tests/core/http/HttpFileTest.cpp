/*
 * Runs real uploads and downloads through HttpFileManager against a local file server and checks
 * callbacks, results, files on disk and the bytes sent. A test builds an HttpFile with a result
 * object, starts it with the recorder's callback, waits for the end and then inspects the file.
 * Transfers run while the test goes on, so nothing about the outcome may be checked before the
 * wait. The file and the recorder must outlive the transfer, since the callback uses both.
 */
#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "ClientConfig.h"
#include "FileServer.h"
#include "HttpFile.h"
#include "HttpFileDownloadResult.h"
#include "HttpFileManager.h"
#include "HttpFileUploadResult.h"
#include "MultipartBody.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "WaitUntil.h"

namespace
{
std::string ReadAll(const wxString& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so callers check the size.
    std::ifstream file(path.utf8_string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every callback with the status the result had when it came.
class CallbackRecorder
{
public:
    // The callback holds a plain pointer to the recorder and notes the status at the moment of the
    // call, because the result moves on afterwards.
    HttpFileCallback Callback()
    {
        return [this](IHttpFile* file) {
            // The test may read the list while a transfer is adding to it, so both sides take the
            // lock.
            std::lock_guard<std::mutex> guard(lock_);
            statuses_.push_back(file->GetResult()->GetStatus());
        };
    }

    // Returns a copy made under the lock, so the caller can walk through it while further
    // callbacks arrive.
    std::vector<IHttpFileResult::Status> Statuses() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return statuses_;
    }

    // Works on the copy from Statuses and must not take the lock itself: std::mutex is not
    // recursive, and locking it twice on one thread is undefined.
    size_t Ends() const
    {
        size_t ends = 0;
        for (IHttpFileResult::Status status : Statuses())
            ends += status == IHttpFileResult::Ended;
        return ends;
    }

    // Returns at the first end and does not wait for a second one. Callers assert the result,
    // since a wait that gave up must stop the test.
    bool WaitForEnd() const
    {
        return WaitUntil([this] { return Ends() > 0; });
    }

private:
    mutable std::mutex lock_;
    std::vector<IHttpFileResult::Status> statuses_;
};

class HttpFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration has to be written before it is parsed. It is read again for each test,
        // as ClientConfig is a singleton that keeps earlier values.
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
    }

    // An empty target leaves the choice of the local file to the download, which then stores the
    // chosen path in the file.
    std::unique_ptr<HttpFile> DownloadFile(const std::string& path, const wxString& target = wxString())
    {
        auto file = std::make_unique<HttpFile>(37);
        file->SetFileUrl(server.GetAddress() + path);
        file->SetFilePath(target);
        file->SetResult(std::make_shared<HttpFileDownloadResult>());
        return file;
    }

    std::unique_ptr<HttpFile> ChatUpload(const wxString& localPath)
    {
        auto file = std::make_unique<HttpFile>(36);
        // A relative address, unlike the full one of a download: the request arrives at the
        // configured server under "/im/upload/uploadSingleFile".
        file->SetFileUrl("im/upload/uploadSingleFile");
        file->SetFilePath(localPath);
        file->SetResult(std::make_shared<HttpFileUploadResult>());
        file->AddParam("userJid", "u1", true);
        // The false flag keeps this parameter on the object without sending it, and the upload
        // test checks both.
        file->AddParam("hash", "kept for the caller", false);
        return file;
    }

    // Members are destroyed in reverse order, so the manager goes first, while the recorder and
    // the servers still exist. The server reference is bound to the platform and must stay
    // declared after it.
    TestPlatform platform;
    FileServer& server = platform.GetFileServer();
    CallbackRecorder recorder;
    HttpFileManager manager;
};

TEST_F(HttpFileTest, DownloadOfTwoFullChunksReportsEachChunkThenTheEnd)
{
    // 131072 bytes are two chunks of 65536, which gives two Moving callbacks and then the end.
    auto file = DownloadFile("/bytes/131072");
    ASSERT_TRUE(manager.DownloadHttpFile(file.get(), recorder.Callback()));
    ASSERT_TRUE(recorder.WaitForEnd());

    using S = IHttpFileResult::Status;
    EXPECT_EQ(recorder.Statuses(), (std::vector<S>{S::Moving, S::Moving, S::Ended}));
    EXPECT_EQ(file->GetResult()->GetErrorCode(), 200);
    EXPECT_EQ(file->GetResult()->GetProgressSize(), 131072u);
    EXPECT_EQ(file->GetFileUpLoadProgress(), 100.0f);
    // No target was given, and the last part of the address has no extension, so the chosen name
    // gets the default one.
    EXPECT_TRUE(wxString(file->GetFilePath()).EndsWith(".png"));
    const std::string bytes = ReadAll(file->GetFilePath());
    ASSERT_EQ(bytes.size(), 131072u);
    // Byte i of the reply is i % 251, so the last one is 131071 % 251 = 49. Because 251 does not
    // divide the chunk size, a first chunk written twice would end in 65535 % 251 = 24 and be
    // noticed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[131071]), 131071 % 251);
    struct stat info;
    ASSERT_EQ(::stat(file->GetFilePath().utf8_string().c_str(), &info), 0);
    // The mask removes the file type bits. Mode 0600 lets the owner alone read and write the
    // download.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(HttpFileTest, SmallDownloadReportsOnlyTheEnd)
{
    const wxString target = TestFolders::Temp() + "/small.bin";
    // Ten bytes do not fill a chunk, so no Moving callback comes before the end.
    auto file = DownloadFile("/bytes/10?delayMs=20", target);
    manager.DownloadHttpFile(file.get(), recorder.Callback());
    ASSERT_TRUE(recorder.WaitForEnd());

    EXPECT_EQ(recorder.Statuses().size(), 1u);
    EXPECT_EQ(file->GetFilePath(), target);
    EXPECT_EQ(ReadAll(target).size(), 10u);
}

TEST_F(HttpFileTest, MissingFileEndsWithTheStatusAndWritesNothing)
{
    const wxString target = TestFolders::Temp() + "/missing.png";
    // Runs once with a given target and once with an empty one, where a name would have been
    // chosen on success.
    for (const wxString& path : {target, wxString()})
    {
        // Each pass needs its own recorder: a shared one would still hold the first end and let
        // the second wait return at once.
        CallbackRecorder ends;
        auto file = DownloadFile("/no/such/file.png", path);
        manager.DownloadHttpFile(file.get(), ends.Callback());
        ASSERT_TRUE(ends.WaitForEnd());

        EXPECT_EQ(ends.Statuses().size(), 1u);
        EXPECT_EQ(file->GetResult()->GetErrorCode(), 404);
        EXPECT_EQ(file->GetResult()->GetErrorInfo(), "Not Found");
        // A failed download leaves the path as it was, so an empty one stays empty.
        EXPECT_EQ(file->GetFilePath(), path);
        EXPECT_FALSE(wxFileName::FileExists(target));
        // Also catches a temporary file left under a name the test does not know.
        EXPECT_FALSE(wxDir(TestFolders::Temp()).HasFiles());
    }
}

TEST_F(HttpFileTest, TargetThatCannotBeCreatedIsReportedAsFailure)
{
    auto file = DownloadFile("/bytes/100", TestFolders::Temp() + "/no/such/folder/file.bin");
    manager.DownloadHttpFile(file.get(), recorder.Callback());
    ASSERT_TRUE(recorder.WaitForEnd());

    EXPECT_EQ(file->GetResult()->GetStatus(), IHttpFileResult::Ended);
    // The local failure has its own code in place of an HTTP status, so a caller can tell it from
    // a server's answer.
    EXPECT_EQ(file->GetResult()->GetErrorCode(), HttpFileDownloadResult::CannotOpenTarget);
    EXPECT_EQ(file->GetResult()->GetErrorInfo(), "Can't open file.");
}

TEST_F(HttpFileTest, ServerThatIsGoneEndsOnceWithTheClientError)
{
    auto file = std::make_unique<HttpFile>(37);
    file->SetResult(std::make_shared<HttpFileDownloadResult>());
    // Nothing is expected to listen on port 1, so the connection fails before any HTTP status
    // exists. The error code depends on the system, which is why the checks ask for a code other
    // than 200 and a text that is not empty.
    file->SetFileUrl("http://127.0.0.1:1/file.png");
    manager.DownloadHttpFile(file.get(), recorder.Callback());
    ASSERT_TRUE(recorder.WaitForEnd());

    EXPECT_EQ(recorder.Statuses().size(), 1u);
    EXPECT_NE(file->GetResult()->GetErrorCode(), 200);
    EXPECT_FALSE(file->GetResult()->GetErrorInfo().empty());
}

TEST_F(HttpFileTest, UploadSendsTheFieldsAndTheFileUnderItsName)
{
    ::mkdir("pictures", 0700);
    TestFolders::WriteFile("pictures/a.gif", "GIF");
    auto file = ChatUpload(TestFolders::Root() + "/pictures/a.gif");
    ASSERT_TRUE(manager.UploadHttpFile(file.get(), recorder.Callback()));
    ASSERT_TRUE(recorder.WaitForEnd());

    ASSERT_EQ(server.GetUploads().size(), 1u);
    const FileServer::Request upload = server.GetUploads()[0];
    const std::string B = MultipartBody::Boundary;
    EXPECT_EQ(upload.path, "/im/upload/uploadSingleFile");
    EXPECT_EQ(upload.contentType, "multipart/form-data; boundary=" + B);
    // Compares the whole body: flagged parameters come first, then the file under its bare name
    // without the folder. The unflagged "hash" must not appear, and the last boundary ends in two
    // extra dashes to close the body.
    EXPECT_EQ(upload.body, "--" + B + "\r\n"
                           "Content-Disposition: form-data; name=\"userJid\"\r\n"
                           "\r\n"
                           "u1\r\n"
                           "--" + B + "\r\n"
                           "Content-Disposition: form-data; name=\"file\"; filename=\"a.gif\"\r\n"
                           "Content-Type: image/png\r\n"
                           "\r\n"
                           "GIF\r\n"
                           "--" + B + "--\r\n");
    auto result = std::dynamic_pointer_cast<HttpFileUploadResult>(file->GetResult());
    EXPECT_EQ(result->GetErrorCode(), 200);
    EXPECT_EQ(result->GetUserResponseCode(), 200);
    EXPECT_EQ(result->GetFileUrl(), server.GetAddress() + "/files/upload-1");
    EXPECT_EQ(file->GetFileUpLoadProgress(), 100.0f);
    // Sending does not remove parameters that were kept back.
    EXPECT_EQ(file->GetParam("hash"), "kept for the caller");
}

TEST_F(HttpFileTest, QuotesAndLineBreaksCannotBreakTheBody)
{
    // Quotes and line breaks are legal in Linux file names, and unescaped they would end the
    // filename or start a new header line.
    TestFolders::WriteFile("a\"b\r\nc.png", "X");
    auto file = ChatUpload(TestFolders::Root() + "/a\"b\r\nc.png");
    // The value imitates a closing boundary on a line of its own, which would cut off the file
    // part if it were sent unchanged.
    file->AddParam("na\"me", "line1\r\n--" + wxString(MultipartBody::Boundary) + "--", true);
    manager.UploadHttpFile(file.get(), recorder.Callback());
    ASSERT_TRUE(recorder.WaitForEnd());

    const std::string body = server.GetUploads().at(0).body;
    EXPECT_NE(body.find("name=\"na%22me\"\r\n\r\nline1%0D%0A--"), std::string::npos);
    EXPECT_NE(body.find("filename=\"a%22b%0D%0Ac.png\"\r\n"), std::string::npos);
    // A delimiter counts with the line break before it, so the boundary that opens the body is not
    // found. Three parts then leave two delimiters between them and the closing one, 3 in all; a
    // forged one would make it 4.
    const std::string delimiter = std::string("\r\n--") + MultipartBody::Boundary;
    size_t delimiters = 0;
    for (size_t at = body.find(delimiter); at != std::string::npos; at = body.find(delimiter, at + 1))
        ++delimiters;
    EXPECT_EQ(delimiters, 3u);
}

TEST_F(HttpFileTest, ProgressStaysBelowCompleteUntilTheReplyArrives)
{
    // Must come before the upload starts, or the reply could arrive before the progress is
    // checked.
    server.HoldUploads();
    TestFolders::WriteFile("photo.png", std::string(200000, 'p'));
    auto file = ChatUpload(TestFolders::Root() + "/photo.png");
    manager.UploadHttpFile(file.get(), recorder.Callback());
    ASSERT_TRUE(server.WaitForUploads(1));
    // Waits until every byte is counted as sent, the one moment when 99 and 100 could be confused.
    ASSERT_TRUE(WaitUntil([&] { return file->GetResult()->GetProgressSize() == file->GetResult()->GetTotalSize(); }));

    EXPECT_EQ(file->GetFileUpLoadProgress(), 99.0f);
    EXPECT_EQ(recorder.Ends(), 0u);
    server.ReleaseUploads();
    ASSERT_TRUE(recorder.WaitForEnd());
    EXPECT_EQ(file->GetFileUpLoadProgress(), 100.0f);
}

TEST_F(HttpFileTest, CancelledUploadEndsExactlyOnceAndStaysCancelled)
{
    server.HoldUploads();
    TestFolders::WriteFile("photo.png", "PNG");
    auto file = ChatUpload(TestFolders::Root() + "/photo.png");
    manager.UploadHttpFile(file.get(), recorder.Callback());
    // Cancels when the request has reached the server, so a running transfer is stopped and not
    // one that never began.
    ASSERT_TRUE(server.WaitForUploads(1));
    file->CancelUpLoad();
    ASSERT_TRUE(recorder.WaitForEnd());
    // Released after the end was seen, so that end came from the cancellation and not from the
    // server's reply.
    server.ReleaseUploads();

    EXPECT_EQ(recorder.Ends(), 1u);
    EXPECT_NE(file->GetResult()->GetErrorCode(), 200);

    // A fresh recorder, since the old one already holds an end.
    CallbackRecorder again;
    file->Upload(again.Callback());
    ASSERT_TRUE(again.WaitForEnd());
    EXPECT_EQ(again.Ends(), 1u);
    // The second attempt reports its end without sending anything: the server still knows one
    // upload.
    EXPECT_EQ(server.GetUploads().size(), 1u);
}
}
