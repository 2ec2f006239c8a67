#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stream.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "FileManager.h"
#include "FileUploadTask.h"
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
    EXPECT_TRUE(again.done);
    EXPECT_EQ(again.thread, std::this_thread::get_id());
    EXPECT_EQ(again.first.As<wxString>(), local);
}

TEST_F(FileManagerTest, MappedFileThatWasDeletedIsFetchedAgain)
{
    platform.GetFileServer().AddFile("/img/b.png", "PNG");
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
    EXPECT_EQ(request->query, "proxyUrl=http%3A%2F%2Fimg.test%2Fa.png%3Fa%3D1%26b%3D2");
    ASSERT_TRUE(fetched.Wait());
}

TEST_F(FileManagerTest, InvalidUrlIsReportedAsFailure)
{
    TransferOutcome fetched;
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
    EXPECT_LT(body.find("name=\"a\""), body.find("name=\"b\""));
    EXPECT_NE(body.find("filename=\"photo.JPG\"\r\nContent-Type: \r\n\r\nJPEG\r\n"), std::string::npos);
}

TEST_F(FileManagerTest, RefusedOrBrokenUploadsFailWithTheirReason)
{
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
