/*
 * Runs FileManager transfers against local servers and checks the reported status, the files on
 * disk and the mapping from URL to file. Transfers are asynchronous: a TransferOutcome supplies
 * the callback and keeps its arguments, so a test waits on it before reading them. FileManager is
 * a singleton shared by the tests, hence the fixture stops it and clears its mapping, and tests
 * that change the download limits put the defaults back. StreamingHttpServer plays servers whose
 * bodies never end, stall or trickle.
 */
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/stream.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "DownloadLimits.h"
#include "FileManager.h"
#include "FileUploadTask.h"
#include "StreamingHttpServer.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "TransferOutcome.h"
#include "WaitUntil.h"

namespace
{
class FileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration is written first because ParseFile reads it, and the manager starts
        // last, once the user database can be opened.
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        // The login makes the user's folder before anything opens the user database.
        AppFolders::Ensure(AppFolders::UserFolder("tester"));
        DatabaseManager::SetUserName("tester");
        manager.Start();
    }

    void TearDown() override
    {
        manager.Stop();
        manager.ClearFileMapping();
    }

    std::string Url(const std::string& path) { return platform.GetFileServer().GetAddress() + path; }

    TestPlatform platform;
    FileManager& manager = *FileManager::Instance();
};

TEST_F(FileManagerTest, SavedDownloadIsMappedAndServedFromDiskNextTime)
{
    platform.GetFileServer().AddFile("/img/a.gif", "GIF89a");
    TransferOutcome fetched;
    // The first flag chooses a file over a stream in memory, the second routes the request through
    // the proxy.
    manager.Download(Url("/img/a.gif"), true, false, fetched.Download());
    ASSERT_TRUE(fetched.Wait());
    ASSERT_EQ(fetched.status, DownloadFinished);
    const wxString local = fetched.first.As<wxString>();
    EXPECT_TRUE(local.EndsWith(".gif"));
    // The temporary folder is shared with other users.
    struct stat info;
    ASSERT_EQ(::stat(local.utf8_string().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(manager.GetLocalFile(Url("/img/a.gif")), local);
    EXPECT_EQ(DatabaseManager::Instance()->GetMappingFile(Url("/img/a.gif")), local);

    TransferOutcome again;
    manager.Download(Url("/img/a.gif"), true, false, again.Download());
    // `done` is checked without waiting: a mapped file is reported before Download returns, on the
    // calling thread.
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.thread, std::this_thread::get_id());
    EXPECT_EQ(again.first.As<wxString>(), local);
}

TEST_F(FileManagerTest, MappedFileThatWasDeletedIsFetchedAgain)
{
    platform.GetFileServer().AddFile("/img/b.png", "PNG");
    // The mapping names a file that was never created, which looks the same as one deleted after
    // its download.
    manager.SetFileMapping(Url("/img/b.png"), TestFolders::Temp() + "/gone.png");
    TransferOutcome fetched;
    manager.Download(Url("/img/b.png"), true, false, fetched.Download());
    ASSERT_TRUE(fetched.Wait());
    EXPECT_EQ(fetched.status, DownloadFinished);
    EXPECT_NE(manager.GetLocalFile(Url("/img/b.png")), TestFolders::Temp() + "/gone.png");
}

TEST_F(FileManagerTest, AnyStatusButOkIsAFailureAndLeavesNothing)
{
    const wxString target = TestFolders::Temp() + "/target.png";
    // The three ways to receive a body: a temporary file, a target named by the caller, and
    // memory.
    TransferOutcome toFile, toTarget, toMemory;
    manager.Download(Url("/none.png"), true, false, toFile.Download());
    manager.DownloadFileEx(Url("/none.png"), target, toTarget.Download());
    manager.Download(Url("/none.png"), false, false, toMemory.Download());
    for (TransferOutcome* outcome : {&toFile, &toTarget, &toMemory})
    {
        ASSERT_TRUE(outcome->Wait());
        EXPECT_EQ(outcome->status, DownloadFailed);
        EXPECT_EQ(outcome->first.As<int>(), 0);
    }
    EXPECT_FALSE(wxFileName::FileExists(target));
    EXPECT_FALSE(wxDir(TestFolders::Temp()).HasFiles());
    EXPECT_EQ(manager.GetLocalFile(Url("/none.png")), "");
    EXPECT_EQ(DatabaseManager::Instance()->GetMappingFile(Url("/none.png")), "");
}

TEST_F(FileManagerTest, DownloadIntoMemoryHandsOverAStream)
{
    TransferOutcome fetched;
    manager.Download(Url("/bytes/300"), false, false, fetched.Download());
    ASSERT_TRUE(fetched.Wait());
    ASSERT_EQ(fetched.status, DownloadFinished);
    // The callback hands over a raw pointer, so the receiver has to delete the stream.
    std::unique_ptr<wxInputStream> stream(fetched.first.As<wxInputStream*>());
    EXPECT_EQ(stream->GetSize(), 300u);
}

TEST_F(FileManagerTest, DownloadThatCannotWriteItsTargetFails)
{
    TransferOutcome fetched;
    manager.DownloadFileEx(Url("/bytes/10"), TestFolders::Temp() + "/no/folder/x.bin", fetched.Download());
    ASSERT_TRUE(fetched.Wait());
    EXPECT_EQ(fetched.status, DownloadFailed);
}

TEST_F(FileManagerTest, ProxyDownloadCarriesTheWholeUrlInOneParameter)
{
    TransferOutcome fetched;
    manager.Download("http://img.test/a.png?a=1&b=2", false, true, fetched.Download());
    const auto request = platform.GetIMServer().WaitForRequest("im/proxy/get");
    ASSERT_TRUE(request);
    // The `&` of the inner URL becomes `%26`; left as it is, `b=2` would be a separate parameter
    // of the proxy request.
    EXPECT_EQ(request->query, "proxyUrl=http%3A%2F%2Fimg.test%2Fa.png%3Fa%3D1%26b%3D2");
    ASSERT_TRUE(fetched.Wait());
}

TEST_F(FileManagerTest, InvalidUrlIsReportedAsFailure)
{
    TransferOutcome fetched;
    // An address that cannot be parsed must still reach the callback, since a caller waits for
    // that and not for an exception.
    manager.Download("http://[broken", true, false, fetched.Download());
    ASSERT_TRUE(fetched.Wait());
    EXPECT_EQ(fetched.status, DownloadFailed);
}

TEST_F(FileManagerTest, UploadReportsTheUrlAndMapsItWhenAsked)
{
    TestFolders::WriteFile("photo.JPG", "JPEG");
    const wxString local = TestFolders::Root() + "/photo.JPG";
    TransferOutcome sent;
    manager.UploadFile(local, "/im/upload/uploadImage", sent.Upload(), wxString(), {{"b", "2"}, {"a", "1"}}, true);
    ASSERT_TRUE(sent.Wait());

    ASSERT_EQ(sent.status, UploadFinished);
    const wxString url = sent.first.As<wxString>();
    EXPECT_EQ(url, Url("/files/upload-1"));
    EXPECT_EQ(sent.second.As<wxString>(), local);
    EXPECT_EQ(manager.GetLocalFile(url), local);
    const std::string body = platform.GetFileServer().GetUploads().at(0).body;
    // The parameters were given as b, a, yet `a` comes first in the body: they are sent in name
    // order.
    EXPECT_LT(body.find("name=\"a\""), body.find("name=\"b\""));
    // The part's Content-Type is empty because ContentTypeOf matches the extension exactly and
    // does not know `.JPG`.
    EXPECT_NE(body.find("filename=\"photo.JPG\"\r\nContent-Type: \r\n\r\nJPEG\r\n"), std::string::npos);
}

TEST_F(FileManagerTest, RefusedOrBrokenUploadsFailWithTheirReason)
{
    // The HTTP status is 200, so the failure comes from the envelope, whose message `busy` becomes
    // the second callback argument.
    platform.GetFileServer().QueueUploadReply({200, FileServer::Envelope("x500", "busy", "", "")});
    TestFolders::WriteFile("a.png", "PNG");
    TransferOutcome refused, missing;
    manager.Upload(TestFolders::Root() + "/a.png", "/im/upload/uploadImage", refused.Upload(), {}, true);
    manager.Upload(TestFolders::Root() + "/missing.png", "/im/upload/uploadImage", missing.Upload(), {}, true);
    ASSERT_TRUE(refused.Wait());
    ASSERT_TRUE(missing.Wait());

    EXPECT_EQ(refused.status, UploadFailed);
    EXPECT_EQ(refused.first.As<int>(), 0);
    EXPECT_EQ(refused.second.As<wxString>(), "busy");
    EXPECT_EQ(missing.status, UploadFailed);
    EXPECT_EQ(missing.second.As<wxString>(), wxString::FromUTF8("文件上传失败"));
    // Only the refused file got to the server; the missing one failed before any upload was
    // recorded.
    EXPECT_EQ(platform.GetFileServer().GetUploads().size(), 1u);
}

TEST(FileUploadTaskTest, ContentTypeFollowsTheExactExtension)
{
    EXPECT_EQ(FileUploadTask::ContentTypeOf("/a/b.bmp"), "image/bitmap");
    EXPECT_EQ(FileUploadTask::ContentTypeOf("b.jpeg"), "image/jpeg");
    EXPECT_EQ(FileUploadTask::ContentTypeOf("b.gif"), "image/gif");
    EXPECT_EQ(FileUploadTask::ContentTypeOf("photo.JPG"), "");
    EXPECT_EQ(FileUploadTask::ContentTypeOf("notes"), "");
}
}

namespace
{
// One piece of a picture's body as a hostile server sends it.
StreamingHttpServer::GeneratorFactory Pieces(std::size_t size)
{
    // The outer call makes a generator and each call of that returns another `size` bytes, so the
    // body has no end of its own and the shape or the client must stop it.
    return [size] { return [size] { return std::string(size, 'x'); }; };
}

std::string ServedBy(const StreamingHttpServer& server)
{
    return "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/pic.png";
}

// One server behaviour with the limits it is meant to hit. The shape holds the declared length,
// the number of bytes after which sending stalls, and the pause between pieces; nullopt leaves out
// either of the first two.
struct HostileAnswer
{
    const char* name;
    StreamingHttpServer::Shape shape;
    std::size_t pieceBytes;
    DownloadLimits limits;
    // The most the server may have sent before the client hung up.
    std::uint64_t mostSent;
};

DownloadLimits Limits(std::uint64_t maxBytes, std::chrono::milliseconds stall, std::chrono::milliseconds total)
{
    DownloadLimits limits;
    limits.maxBytes = maxBytes;
    limits.stall = stall;
    limits.total = total;
    return limits;
}
}

TEST(DownloadLimits, TheRealBoundsArePicturesOwn)
{
    const DownloadLimits limits;
    EXPECT_EQ(limits.maxBytes, 20u * 1024 * 1024);
    EXPECT_EQ(limits.stall, std::chrono::milliseconds(30000));
    EXPECT_EQ(limits.total, std::chrono::milliseconds(300000));
}

// Whatever a server sends, the download ends on its own, takes no more than the bound and
// leaves no file behind; the socket buffers between the two ends hold a few megabytes at most.
TEST_F(FileManagerTest, AHostileAnswerEndsAtItsBoundAndLeavesNothing)
{
    using namespace std::chrono_literals;
    const std::uint64_t MiB = 1024 * 1024;
    const std::uint64_t tenGiB = 10 * 1024 * MiB;
    // `mostSent` shows which bound ended the transfer. The endless body may pass 1 MiB by 32 MiB
    // of buffered data. With ten GiB declared, 64 KiB every 50 ms needs 64 pieces, about 3.2 s, to
    // reach the 4 MiB bound, so staying within 1 MiB, or 16 pieces, shows that the declared length
    // was enough to refuse it. The stalling server stops at 64 KiB and the 300 ms stall limit ends
    // it. The trickling one sends about 25 bytes in its 500 ms.
    const HostileAnswer answers[] = {
        {"endless", {}, 64 * 1024, Limits(MiB, 60s, 600s), MiB + 32 * MiB},
        // Slowly, so that a client taking the body up to the byte bound would get well past
        // what it takes before it reads the length.
        {"ten GiB declared", {tenGiB, std::nullopt, 50ms}, 64 * 1024, Limits(4 * MiB, 60s, 600s), MiB},
        {"stalling", {std::nullopt, 64 * 1024, 0ms}, 16 * 1024, Limits(MiB, 300ms, 600s), 64 * 1024},
        // A byte now and then never stalls, and would reach the byte bound only after minutes.
        {"trickling", {std::nullopt, std::nullopt, 20ms}, 1, Limits(MiB, 60s, 500ms), 1024},
    };
    for (const HostileAnswer& answer : answers)
    {
        SCOPED_TRACE(answer.name);
        manager.SetDownloadLimits(answer.limits);
        StreamingHttpServer server(Pieces(answer.pieceBytes), answer.shape);
        const wxString target = TestFolders::Temp() + "/kept.png";
        // The unnamed stream closes at the end of this statement, so `earlier` is on disk before a
        // download starts.
        std::ofstream(target.utf8_string()) << "earlier";
        TransferOutcome toFile, toTarget, toMemory;
        manager.Download(ServedBy(server), true, false, toFile.Download());
        ASSERT_TRUE(toFile.Wait());
        // Read before the other two downloads connect to the same server, so the count covers the
        // first transfer alone.
        const std::optional<std::uint64_t> sent = server.WaitForBodyWritten(std::chrono::seconds(20));
        ASSERT_TRUE(sent.has_value()) << "the client still reads";
        EXPECT_LE(*sent, answer.mostSent);
        manager.DownloadFileEx(ServedBy(server), target, toTarget.Download());
        ASSERT_TRUE(toTarget.Wait());
        manager.Download(ServedBy(server), false, false, toMemory.Download());
        ASSERT_TRUE(toMemory.Wait());
        for (TransferOutcome* outcome : {&toFile, &toTarget, &toMemory})
            EXPECT_EQ(outcome->status, DownloadFailed);
        std::ifstream kept(target.utf8_string());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier") << "the target was replaced";
        wxArrayString left;
        wxDir::GetAllFiles(TestFolders::Temp(), &left);
        // The one file left is the target itself; it is removed below so that the next round
        // counts just its own leftovers.
        EXPECT_EQ(left.size(), 1u) << wxJoin(left, ' ');
        wxRemoveFile(target);
    }
    manager.SetDownloadLimits(DownloadLimits());
}

TEST_F(FileManagerTest, ACompleteAnswerTakesTheTargetsPlaceOnlyWhenItIsWhole)
{
    platform.GetFileServer().AddFile("/img/c.png", "PNG-new");
    const wxString target = TestFolders::Temp() + "/c.png";
    std::ofstream(target.utf8_string()) << "earlier";
    TransferOutcome fetched;
    manager.DownloadFileEx(Url("/img/c.png"), target, fetched.Download());
    ASSERT_TRUE(fetched.Wait());
    ASSERT_EQ(fetched.status, DownloadFinished);
    EXPECT_EQ(fetched.first.As<wxString>(), target);
    std::ifstream placed(target.utf8_string());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(placed), {}), "PNG-new");
    wxArrayString left;
    wxDir::GetAllFiles(TestFolders::Temp(), &left);
    // Just the target remains: whatever the body was collected in is gone.
    EXPECT_EQ(left.size(), 1u) << wxJoin(left, ' ');
}

TEST_F(FileManagerTest, CancelledDownloadsEndAtOnceAndHangUp)
{
    using namespace std::chrono_literals;
    // Long bounds: only the cancellation ends it.
    manager.SetDownloadLimits(Limits(1024 * 1024, 600s, 600s));
    // The body stops after 4096 bytes, far below the byte bound, so the client is left waiting for
    // more.
    StreamingHttpServer server(Pieces(1024), {std::nullopt, 4096, 0ms});
    TransferOutcome fetched;
    manager.Download(ServedBy(server), true, false, fetched.Download());
    // Cancelling before the connection exists would not show that an open transfer hangs up.
    ASSERT_TRUE(server.WaitForConnection(20s));

    manager.CancelDownloads();

    ASSERT_TRUE(fetched.Wait());
    EXPECT_EQ(fetched.status, DownloadFailed);
    // A value here means the server's writing has ended, which for this stalled body takes the
    // client closing the connection.
    EXPECT_TRUE(server.WaitForBodyWritten(20s).has_value()) << "the connection stays open";
    manager.SetDownloadLimits(DownloadLimits());
}
