/*
 * Runs the real upload thread against a local file server and checks which files it sends, in what
 * form, and which it deletes. Rolled logs of earlier days go first, packed into one zip, and the
 * crash dumps follow one by one. A file disappears once its upload was accepted and stays when it
 * was refused. Since the thread works on its own, tests wait for uploads at the server and for
 * files to vanish before they check the rest.
 */
#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "LogUploadThread.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "WaitUntil.h"

namespace
{
class LogUploadThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration has to be parsed before a thread starts, so that its uploads go to
        // this test's server.
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        AppFolders::Ensure(logFolder);
        AppFolders::Ensure(dumpFolder);
    }

    // A thread still running when the process ends would meet the statics being destroyed.
    void TearDown() override { EXPECT_TRUE(LogUploadThread::WaitUntilNoneRuns(std::chrono::seconds(30))); }

    std::string Log(const std::string& suffix) const { return logFolder + "/shop1@im.korvex.test.log" + suffix; }
    std::string Dump(const std::string& name) const { return dumpFolder + "/" + name; }

    void Write(const std::string& path) { TestFolders::WriteFile(path, "line of " + path); }

    void RunThread(const wxString& token)
    {
        // The pointer is not kept. Tests follow the thread through the server and the folders, and
        // TearDown waits for its end.
        auto* thread = new LogUploadThread(logFolder, "shop1@im.korvex.test", token);
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    }

    static bool Exists(const std::string& path) { return wxFileName::FileExists(path); }

    const std::string logFolder = AppFolders::LogFolder("shop1@im.korvex.test");
    const std::string dumpFolder = AppFolders::DumpFolder();
    // ISO form, such as 2020-01-02, which is the suffix a rolled log carries.
    const std::string today = wxDateTime::Today().FormatISODate().utf8_string();
    TestPlatform platform;
    // Refers into platform and so must be declared after it.
    FileServer& server = platform.GetFileServer();
};

TEST_F(LogUploadThreadTest, SendsRolledLogsOfOtherDaysThenEveryDump)
{
    // Four kinds of log: the current one, today's, an old one and one whose suffix is not a date.
    // Of these the old one alone may be sent and deleted.
    for (const std::string& suffix : {std::string(), "." + today, std::string(".2020-01-02"), std::string(".notadate")})
        Write(Log(suffix));
    // The jid is what follows the first underscore, so the underscore within shop_1 has to
    // survive. The second dump has no underscore and therefore no jid.
    const std::string withJid = Dump("6F9619FF-8B86-D011-B42D-00C04FC964FF_shop_1@im.korvex.test.dmp");
    const std::string bare = Dump("6F9619FF-8B86-D011-B42D-00C04FC964F0.dmp");
    Write(withJid);
    Write(bare);

    RunThread("tok+1");
    // One archive of logs and two dumps.
    ASSERT_TRUE(server.WaitForUploads(3));
    // The server sees an upload before the thread deletes the file, so the deletion is waited for
    // and not checked at once.
    ASSERT_TRUE(WaitUntil([&] { return !Exists(Log(".2020-01-02")); }));

    const auto uploads = server.GetUploads();
    EXPECT_EQ(uploads[0].path, "/im/file/upload");
    // The plus sign must arrive as %2B, because a bare plus in a query is commonly read as a
    // space.
    EXPECT_EQ(uploads[0].query, "api-version=2&im_token=tok%2B1");
    EXPECT_NE(uploads[0].body.find("name=\"type\"\r\n\r\nlog\r\n"), std::string::npos);
    EXPECT_NE(uploads[0].body.find("name=\"userjid\"\r\n\r\nshop1@im.korvex.test\r\n"), std::string::npos);
    EXPECT_NE(uploads[0].body.find(".zip\"\r\nContent-Type: \r\n"), std::string::npos);
    // A zip stores its entry names uncompressed, so the raw body can be searched for the names of
    // the packed logs.
    EXPECT_NE(uploads[0].body.find("shop1@im.korvex.test.log.2020-01-02"), std::string::npos);
    EXPECT_EQ(uploads[0].body.find("shop1@im.korvex.test.log." + today), std::string::npos);

    std::vector<std::string> userJids;
    // The archive is upload 0. The dumps come in the order the folder lists them, so the jid is
    // counted over both and not tied to a position.
    for (size_t i = 1; i < uploads.size(); ++i)
    {
        // Unlike the archive, a dump carries api-version as a form field and has no query at all,
        // hence no token.
        EXPECT_EQ(uploads[i].query, "");
        EXPECT_NE(uploads[i].body.find("name=\"api-version\"\r\n\r\n2\r\n"), std::string::npos);
        EXPECT_NE(uploads[i].body.find("name=\"type\"\r\n\r\ndump\r\n"), std::string::npos);
        if (uploads[i].body.find("name=\"userjid\"\r\n\r\nshop_1@im.korvex.test\r\n") != std::string::npos)
            userJids.push_back("shop_1@im.korvex.test");
    }
    EXPECT_EQ(userJids.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !Exists(withJid) && !Exists(bare); }));
    EXPECT_FALSE(wxDir(logFolder).HasFiles("*.zip"));
    EXPECT_TRUE(Exists(Log("")));
    EXPECT_TRUE(Exists(Log("." + today)));
    EXPECT_TRUE(Exists(Log(".notadate")));
}

TEST_F(LogUploadThreadTest, RefusedUploadsKeepTheirFilesForTheNextLogin)
{
    Write(Log(".2020-01-02"));
    const std::string refused = Dump("A_shop1@im.korvex.test.dmp");
    const std::string accepted = Dump("B_shop1@im.korvex.test.dmp");
    Write(refused);
    Write(accepted);
    // The archive and the first dump in listing order are refused; which dump comes first
    // is the folder's business, so both refusals are scripted ahead.
    server.QueueUploadReply({200, FileServer::Envelope("x500", "busy", "", "")});
    server.QueueUploadReply({500, "<html>down</html>", "text/html"});

    RunThread("");
    ASSERT_TRUE(server.WaitForUploads(3));
    // True once exactly one dump is gone, whichever of the two the folder listed second.
    ASSERT_TRUE(WaitUntil([&] { return Exists(refused) != Exists(accepted); }));

    // An empty token leaves im_token out of the query altogether.
    EXPECT_EQ(server.GetUploads()[0].query, "api-version=2");
    EXPECT_TRUE(Exists(Log(".2020-01-02")));
    EXPECT_TRUE(wxDir(logFolder).HasFiles("*.zip"));
}

TEST_F(LogUploadThreadTest, WithoutOldLogsOnlyTheDumpsAreSent)
{
    Write(Log(""));
    Write(Log("." + today));
    // Nothing follows the underscore, so there is no jid and the form must lack the userjid field.
    const std::string dump = Dump("C_.dmp");
    Write(dump);

    RunThread("token");
    ASSERT_TRUE(WaitUntil([&] { return !Exists(dump); }));

    // A single upload shows that no archive is sent when there is no old log to pack.
    ASSERT_EQ(server.GetUploads().size(), 1u);
    EXPECT_EQ(server.GetUploads()[0].body.find("userjid"), std::string::npos);
    EXPECT_TRUE(Exists(Log("." + today)));
}
}
