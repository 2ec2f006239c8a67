/*
 * Follows a crash dump from its file name through its upload to its second sending at the next
 * login. The first tests call KeptDumpName and DumpUploader directly, against a local file server,
 * a port that refuses or a server that cuts its reply short. The CrashPathTest fixtures run the
 * whole path: a helper starts the crash server and crashes, and the test reads the upload from the
 * platform's file server and the server's lines from a stderr file. There the helper is reaped
 * first, so that the next child to end is the crash server, and its exit code is collected before
 * the results it leaves are checked.
 */
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <random>
#include <regex>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "ChildProcess.h"
#include "ClientConfig.h"
#include "CrashMessages.h"
#include "DumpUploader.h"
#include "FileServer.h"
#include "KeptDumpName.h"
#include "LogUploadThread.h"
#include "MinidumpParser.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "WaitUntil.h"

namespace
{
namespace fs = std::filesystem;

const std::string CrashPath = "/com.palmora.im.userCenter/win/im/file/upload";
// The same name with and without its ending; the expected names are built from the stem, so the
// two change together.
const std::string DumpName = "0a1b2c3d-0000-4000-8000-00000000abcd.dmp";
const std::string DumpStem = "0a1b2c3d-0000-4000-8000-00000000abcd";

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Sorted, because a directory is listed in no fixed order and the tests compare whole lists. The
// folder has to exist: the iterator throws otherwise.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The parts of a multipart body in order: (disposition line, content).
std::vector<std::pair<std::string, std::string>> PartsOf(const std::string& contentType, const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> parts;
    // The 9 skips "boundary=" itself. In the body each boundary has two more dashes in front than
    // in the header.
    const std::string boundary = "--" + contentType.substr(contentType.find("boundary=") + 9);
    size_t at = body.find(boundary);
    // After a boundary come either two dashes, which close the body, or a line break and the next
    // part.
    while (at != std::string::npos && body.compare(at + boundary.size(), 2, "--") != 0)
    {
        const size_t headerStart = at + boundary.size() + 2;
        const size_t headerEnd = body.find("\r\n\r\n", headerStart);
        const size_t next = body.find("\r\n" + boundary, headerEnd);
        // A part without the end of its headers or without a following boundary ends the walk. The
        // parts found so far are returned, so a body cut short shows up as too few parts.
        if (headerEnd == std::string::npos || next == std::string::npos)
            break;
        const std::string headers = body.substr(headerStart, headerEnd - headerStart);
        // The content lies between the blank line and the line break before the next boundary.
        // With headerEnd at 100 and the content "dump", next is 108, so 108 - 100 - 4 = 4 bytes
        // are taken from 104 on.
        parts.push_back({headers, body.substr(headerEnd + 4, next - headerEnd - 4)});
        // Skips the line break, so that at stands on the dashes of the boundary again, as the loop
        // expects.
        at = next + 2;
    }
    return parts;
}

// Checks one crash upload as the platform's endpoint expects it; answers the file part.
std::string CheckCrashUpload(const FileServer::Request& upload, const std::string& jid, const std::string& fileName)
{
    EXPECT_EQ(upload.path, CrashPath);
    EXPECT_EQ(upload.query, "");
    EXPECT_EQ(upload.userAgent, "Breakpad/1.0 (Windows)");
    EXPECT_TRUE(std::regex_match(upload.contentType,
                                 std::regex("multipart/form-data; boundary=-{27}[0-9A-F]{16}")))
        << upload.contentType;
    const auto parts = PartsOf(upload.contentType, upload.body);
    EXPECT_EQ(parts.size(), 3u);
    // EXPECT_EQ doesn't leave the function, so this keeps the indexes below in range.
    if (parts.size() != 3)
        return std::string();
    EXPECT_EQ(parts[0], std::make_pair(std::string("Content-Disposition: form-data; name=\"type\""), std::string("dump")));
    EXPECT_EQ(parts[1], std::make_pair(std::string("Content-Disposition: form-data; name=\"userjid\""), jid));
    // fileName becomes part of the expression, so a caller may pass a pattern for a name it can't
    // know beforehand. The dot in a plain name then matches any character.
    EXPECT_TRUE(std::regex_match(parts[2].first, std::regex("Content-Disposition: form-data; name=\"file\"; filename=\""
                                                            + fileName + "\"\r\nContent-Type: application/octet-stream")))
        << parts[2].first;
    // These texts must be nowhere in the body. The log upload at the next login does send an
    // api-version, so the two kinds of upload differ here.
    for (const char* secret : {"im_token", "api-version", "Cookie"})
        EXPECT_EQ(upload.body.find(secret), std::string::npos) << secret;
    return parts[2].second;
}

// Answers every connection with a 200 whose body ends before its announced length.
class CutShortServer
{
public:
    // The port stays 0 in the address, so the kernel picks a free one and getsockname reads it
    // back. The socket listens before the thread starts: a client may connect as soon as the
    // constructor is done, and waits in the queue until Serve accepts it.
    CutShortServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 4);
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The shutdown makes a blocked accept fail, which ends the loop in Serve. Without it the join
    // could wait forever.
    ~CutShortServer()
    {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + CrashPath; }

private:
    void Serve()
    {
        for (int connection; (connection = ::accept(listener_, nullptr, nullptr)) >= 0;)
            Answer(connection);
    }

    static void Answer(int connection)
    {
        std::string request;
        char chunk[4096];
        // Reads until the closing boundary has come, since closing a socket with unread bytes can
        // reset the connection and lose the reply. Only the last 8 bytes are searched, so a long
        // request isn't scanned again after every chunk. A client that closes, or an error, also
        // ends the loop.
        for (ssize_t length; request.find("--\r\n", request.size() > 8 ? request.size() - 8 : 0) == std::string::npos
                             && (length = ::recv(connection, chunk, sizeof(chunk), 0)) > 0;)
            request.append(chunk, static_cast<size_t>(length));
        // Announces 1000 bytes but sends the 5 of "short", so the client sees a status of 200 and
        // then a broken transfer.
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nshort";
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(connection);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Binds to port 0 to have the kernel name a free port, then gives the port up. The socket never
// listens, so a connection there is refused as long as nothing else takes the port.
std::string RefusingAddress()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);  // nobody listens there now
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + CrashPath;
}
}

// The user's part is encoded so that the name stays one plain component of its folder, and
// reads back as exactly the JID; names kept before the encoding read back as they are.
TEST(KeptDumpNameTest, KeepsTheStemAndReadsBackTheUser)
{
    struct Case
    {
        std::string fileName;
        std::string jid;
        std::string expected;
    };
    // The slash, the space, control bytes and bytes outside ASCII become % and two hex digits. The
    // percent sign is encoded too, as %25, or a literal one in a JID could be read back as an
    // escape. The underscore stays, because the reader splits at the first one and the stem has
    // none. The NUL case passes its length of 5, as a plain C string would stop at the NUL.
    for (const Case& c : std::vector<Case>{{DumpName, "u@test", DumpStem + "_u@test.dmp"},
                                           {DumpName, "", DumpStem + "_.dmp"},
                                           {DumpName, "../x/y", DumpStem + "_..%2Fx%2Fy.dmp"},
                                           {DumpName, "a b\xe4\xb8\xad", DumpStem + "_a%20b%E4%B8%AD.dmp"},
                                           {DumpName, "100%_a", DumpStem + "_100%25_a.dmp"},
                                           {DumpName, std::string("nul\0\x01", 5), DumpStem + "_nul%00%01.dmp"},
                                           {"a.dmp.dmp", "u", "a_u.dmp"},
                                           {"plain", "u", "plain_u.dmp"}})
    {
        const std::string name = KeptDumpName::Of(c.fileName, c.jid);
        EXPECT_EQ(name, c.expected) << c.fileName << " / " << c.jid;
        EXPECT_EQ(KeptDumpName::UserOf(name), c.jid) << name;
    }
    // A name without an underscore has no user. A percent sign that two hex digits don't follow
    // stays as it is, so "50%" and "%zz%4" come back unchanged. Only the last ending is cut off:
    // "_a.dmp.dmp" gives "a.dmp".
    for (const auto& [name, user] : std::vector<std::pair<std::string, std::string>>{
             {DumpStem + "_shop_1@im.test.dmp", "shop_1@im.test"},
             {DumpStem + "_.._x_y.dmp", ".._x_y"},
             {DumpName, ""},
             {DumpStem + "_a.dmp.dmp", "a.dmp"},
             {DumpStem + "_50%.dmp", "50%"},
             {DumpStem + "_%zz%4.dmp", "%zz%4"}})
        EXPECT_EQ(KeptDumpName::UserOf(name), user) << name;
}

struct OutcomeCase
{
    const char* name;
    int httpStatus;  // 0: the address refuses, -1: the reply is cut short
    std::string jid;
    // Whether a file already has the name the dump would be kept under.
    bool targetTaken;
    DumpUploader::Result result;
    std::vector<std::string> namesAfter;
};

class DumpUploadOutcomeTest : public ::testing::TestWithParam<OutcomeCase>
{
};

TEST_P(DumpUploadOutcomeTest, DeletesOnlyWhatWasDeliveredAndRenamesTheRest)
{
    const OutcomeCase& c = GetParam();
    // The folder's own name holds ".dmp" as well, so a rename that looked for the ending in the
    // whole path instead of the file name would go wrong here.
    const std::string folder = TestFolders::Temp() + "/dump.dmp.folder";
    fs::create_directories(folder);
    const std::string path = folder + "/" + DumpName;
    TestFolders::WriteFile(path, "MDMP dump bytes");
    if (c.targetTaken)
        TestFolders::WriteFile(folder + "/" + DumpStem + "_u@test.dmp", "older dump");

    FileServer server;
    std::unique_ptr<CutShortServer> cutShort;
    std::string address = server.GetAddress() + CrashPath;
    if (c.httpStatus == 0)
        address = RefusingAddress();
    else if (c.httpStatus < 0)
    {
        cutShort = std::make_unique<CutShortServer>();
        address = cutShort->Address();
    }
    else
        for (int post = 0; post < 2; ++post)
            server.QueueUploadReply({c.httpStatus, "reply", "text/plain"});

    const DumpUploader uploader(address);
    // Send only posts and reports, and leaves the file in place. UploadDump then posts the same
    // file again and deletes or renames it. That is why two replies are queued and two uploads are
    // expected.
    EXPECT_EQ(uploader.Send(path, c.jid), c.result);
    uploader.UploadDump({7, path, c.jid});
    EXPECT_EQ(NamesIn(folder), c.namesAfter);
    if (c.targetTaken)
    {
        EXPECT_EQ(ReadWhole(folder + "/" + DumpStem + "_u@test.dmp"), "older dump");
    }
    if (c.httpStatus > 0)
    {
        ASSERT_EQ(server.GetUploads().size(), 2u);
        EXPECT_EQ(CheckCrashUpload(server.GetUploads()[0], c.jid, DumpName), "MDMP dump bytes");
    }
}

// Only a complete reply with status 200 removes the dump. The statuses 400 and 404 give Rejected,
// while 500, a refused connection and a cut reply give Failed, yet both results keep the file
// under its user. When that name is taken, the older file stays untouched and the new dump keeps
// its first name.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, DumpUploadOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Delivered", 200, "u@test", false, DumpUploader::Delivered, {}},
        OutcomeCase{"ServerError", 500, "u@test", false, DumpUploader::Failed, {DumpStem + "_u@test.dmp"}},
        OutcomeCase{"NotFound", 404, "u@test", false, DumpUploader::Rejected, {DumpStem + "_u@test.dmp"}},
        OutcomeCase{"BadRequest", 400, "u@test", false, DumpUploader::Rejected, {DumpStem + "_u@test.dmp"}},
        OutcomeCase{"Refused", 0, "u@test", false, DumpUploader::Failed, {DumpStem + "_u@test.dmp"}},
        OutcomeCase{"ReplyCutShort", -1, "u@test", false, DumpUploader::Failed, {DumpStem + "_u@test.dmp"}},
        OutcomeCase{"NoUser", 500, "", false, DumpUploader::Failed, {DumpStem + "_.dmp"}},
        OutcomeCase{"UserWithPathParts", 500, "a/../b", false, DumpUploader::Failed, {DumpStem + "_a%2F..%2Fb.dmp"}},
        OutcomeCase{"TargetTaken", 500, "u@test", true, DumpUploader::Failed, {DumpName, DumpStem + "_u@test.dmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole crash path against the test platform: the helper starts the server, registers,
// crashes; the server writes the dump, posts it and ends once the upload is done.
class CrashPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server outlives the helper that started it; it becomes our child to be waited for.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
    }

    // The helper starts the server, which inherits its environment.
    void StartCrashingHelper(const std::vector<std::string>& arguments = {"start-crash", "u@test"},
                             std::map<std::string, std::string> environment = {})
    {
        std::vector<std::string> command = {TestFolders::ProgramFolder() + "/CrashingHelper"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Set after the caller's values, so this address wins even if a test passes its own.
        environment["SHOPDESK_CRASH_UPLOAD_URL"] = server.GetAddress() + CrashPath;
        helper = std::make_unique<ChildProcess>(command, stderrPath, environment);
        const auto line = helper->ReadLine();
        // A failed ASSERT leaves only this method, not the test, which then goes on with an empty
        // report and a status of 0.
        ASSERT_TRUE(line.has_value());
        report = *line;
        pid = std::to_string(helper->Pid());
        // This wait also reaps the helper. If it stayed unreaped, the waitpid for any child in
        // ServerExitCode could pick up the helper instead of the server.
        const auto status = helper->Wait();
        ASSERT_TRUE(status.has_value());
        helperStatus = *status;
    }

    // The file part of the one upload, written where a debugger can open it.
    std::string UploadedDump()
    {
        // Expects exactly one upload and gives an empty path otherwise, so callers check the path
        // before they open the dump.
        const auto uploads = server.GetUploads();
        EXPECT_EQ(uploads.size(), 1u);
        if (uploads.size() != 1)
            return std::string();
        const std::string path = TestFolders::Temp() + "/uploaded.dmp";
        TestFolders::WriteFile(path, CheckCrashUpload(uploads[0], "u@test", R"([0-9a-f-]{36}\.dmp)"));
        return path;
    }

    // The server's exit code: it is the only other child left.
    static int ServerExitCode()
    {
        // Polls with WNOHANG, so a server that never ends can't hang the test. It gives -1 when
        // the server didn't end in time or was killed by a signal. The wait reaps the server, so a
        // second call finds nothing.
        int status = 0;
        const bool ended = WaitUntil([&] { return ::waitpid(-1, &status, WNOHANG) > 0; });
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The server writes to the stderr file of the helper that started it, so lines from both
    // processes would show up here.
    std::vector<std::string> ServerLines() const
    {
        std::ifstream file(stderrPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Matches whole lines only, so a pid that begins with another pid's digits isn't mistaken for
    // it.
    bool ServerSaid(const std::string& line) const
    {
        const auto lines = ServerLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TestPlatform platform;
    // Refers into platform, which therefore has to be declared first.
    FileServer& server = platform.GetFileServer();
    const std::string stderrPath = TestFolders::Temp() + "/helper.err";
    std::unique_ptr<ChildProcess> helper;
    std::string report;
    int helperStatus = 0;
    std::string pid;
};

TEST_F(CrashPathTest, DeliveredDumpIsDeletedAndTheHeldUploadKeepsTheServer)
{
    // Held before the helper starts, since otherwise the upload could be done before the test
    // looks at the waiting server.
    server.HoldUploads();
    StartCrashingHelper();
    ASSERT_TRUE(server.WaitForUploads(1));
    // The missing exit line means something only once the client is gone: with a client still
    // connected the server would stay anyway.
    ASSERT_TRUE(WaitUntil([&] { return ServerSaid("Client disconnected, pid = " + pid); }));
    EXPECT_FALSE(ServerSaid("No client connected, exit")) << "the server must wait for its upload";
    server.ReleaseUploads();
    EXPECT_EQ(ServerExitCode(), 0);

    // The finish line stands after the disconnect because the upload was held until then. The
    // whole file is compared, so any further line fails the test.
    const std::vector<std::string> expected = {
        "Client connected, pid = " + pid,
        "Start dump client, pid = " + pid,
        "Client disconnected, pid = " + pid,
        "Finish dump client, pid = " + pid,
        "Client reference is zero, remove it, pid = " + pid,
        "No client connected, exit",
    };
    EXPECT_EQ(ServerLines(), expected);
    EXPECT_EQ(NamesIn(AppFolders::DumpFolder()), std::vector<std::string>{});
    const auto uploads = server.GetUploads();
    ASSERT_EQ(uploads.size(), 1u);
    const std::string dump = CheckCrashUpload(uploads[0], "u@test", R"([0-9a-f-]{36}\.dmp)");
    const std::string copy = TestFolders::Temp() + "/uploaded.dmp";
    TestFolders::WriteFile(copy, dump);
    EXPECT_EQ(MinidumpParser(copy).exceptionCode, 11u);
}

TEST_F(CrashPathTest, FailedDumpIsKeptUnderTheUserAndSentAgainAtTheNextLogin)
{
    // One reply is queued, so just the crash server's own post fails; the second sending finds
    // none queued.
    server.QueueUploadReply({500, "busy", "text/plain"});
    StartCrashingHelper();
    EXPECT_EQ(ServerExitCode(), 0);
    const auto names = NamesIn(AppFolders::DumpFolder());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"([0-9a-f-]{36}_u@test\.dmp)"))) << names[0];
    ASSERT_EQ(server.GetUploads().size(), 1u);
    const std::string kept = AppFolders::DumpFolder() + "/" + names[0];
    // The kept file has the same bytes as the upload: keeping a dump changes its name, not its
    // content.
    EXPECT_EQ(CheckCrashUpload(server.GetUploads()[0], "u@test", R"([0-9a-f-]{36}\.dmp)"), ReadWhole(kept));

    // The next login's log upload sends it to its own path, with the user and its api version.
    (new LogUploadThread(TestFolders::Temp(), "u@test", ""))->Run();
    ASSERT_TRUE(server.WaitForUploads(2));
    const FileServer::Request resend = server.GetUploads()[1];
    EXPECT_EQ(resend.path, "/im/file/upload");
    EXPECT_NE(resend.body.find("name=\"userjid\"\r\n\r\nu@test\r\n"), std::string::npos);
    EXPECT_NE(resend.body.find("name=\"api-version\"\r\n\r\n2\r\n"), std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(kept); }));
    // The upload thread has to be done before the fixture takes down the platform it talks to.
    EXPECT_TRUE(LogUploadThread::WaitUntilNoneRuns(std::chrono::seconds(30)));
}

namespace
{
// Takes the text from the blank line after the field's name to the next line break, so "u@test"
// for the user field of a login as u@test. An absent field gives "<missing>", which can't be
// confused with an empty value.
std::string FieldOf(const std::string& body, const std::string& name)
{
    const std::string start = "name=\"" + name + "\"\r\n\r\n";
    const size_t at = body.find(start);
    if (at == std::string::npos)
        return "<missing>";
    const size_t value = at + start.size();
    return body.substr(value, body.find("\r\n", value) - value);
}
}

// A dump kept under its user is sent again at the next login under exactly the JID the crash
// server read from its client, also where the old name replaced characters, and never leaves
// the dump folder.
TEST(KeptDumpResendTest, NextLoginSendsTheDumpUnderTheJidWritten)
{
    TestPlatform platform;
    platform.WriteClientConfig();
    ClientConfig::Instance()->ParseFile("im.cfg");
    FileServer& server = platform.GetFileServer();
    const std::string folder = AppFolders::DumpFolder();
    ASSERT_TRUE(AppFolders::Ensure(folder));
    const std::string han = "\xe4\xb8\xad";
    // The character takes 3 bytes, so longJid has 1 + 22 * 3 = 67 bytes. Of the 63 that fit, 1 +
    // 20 * 3 = 61 form whole characters; the next would end at byte 64, so its first 2 bytes are
    // dropped and cutJid remains.
    std::string longJid = "a", cutJid = "a";
    for (int i = 0; i < 22; ++i)
        longJid += han;
    for (int i = 0; i < 20; ++i)
        cutJid += han;
    struct Case
    {
        std::string jid;
        std::string written;  // as the server reads it from the client's registration
    };
    const std::vector<Case> cases = {
        {"\xe5\xba\x97\xe4\xb8\xbb\xe4\xb8\x80\xe5\x8f\xb7@im.test", "\xe5\xba\x97\xe4\xb8\xbb\xe4\xb8\x80\xe5\x8f\xb7@im.test"},
        {"shop+cs1@im.test/desk", "shop+cs1@im.test/desk"},
        {"../../x", "../../x"},
        {longJid, cutJid},  // 63 bytes end inside a character
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        CrashMessages::Entry entry;
        CrashMessages::CopyEntryText(entry.name, "userjid", 7);
        CrashMessages::CopyEntryText(entry.value, cases[i].jid.c_str(), cases[i].jid.size());
        // Writes and reads the entry with the same functions as the messages use, so the test goes
        // on with the JID after any cut, not with the one the client passed.
        const std::string written = CrashMessages::ReadEntries(&entry, 1).at(0).value;
        EXPECT_EQ(written, cases[i].written);

        const std::string path = folder + "/" + DumpName;
        // The number makes each round's dump different, so a resend of an earlier one would be
        // noticed.
        TestFolders::WriteFile(path, "MDMP dump " + std::to_string(i));
        // The address refuses, so UploadDump fails and keeps the file under its user, which is the
        // state the next login finds.
        DumpUploader(RefusingAddress()).UploadDump({7, path, written});
        // Exactly one file, directly in the folder: for "../../x" this shows that the name did not
        // lead out of it.
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{KeptDumpName::Of(DumpName, written)}) << written;

        (new LogUploadThread(TestFolders::Temp(), "u@test", ""))->Run();
        // One file server collects the uploads of all rounds, so round i waits for i + 1 of them
        // and reads the one at index i.
        ASSERT_TRUE(server.WaitForUploads(i + 1));
        const FileServer::Request resend = server.GetUploads()[i];
        EXPECT_EQ(FieldOf(resend.body, "userjid"), written);
        EXPECT_NE(resend.body.find("MDMP dump " + std::to_string(i)), std::string::npos);
        // The next round needs an empty folder for its comparison of names, and no upload thread
        // still running that could pick up its dump.
        ASSERT_TRUE(WaitUntil([&] { return NamesIn(folder).empty(); }));
        ASSERT_TRUE(LogUploadThread::WaitUntilNoneRuns(std::chrono::seconds(30)));
    }
}

namespace
{
const char* const Debugger = "/usr/bin/lldb-14";
// The value the helper leaves on its stack; it has to be the same on both sides.
const uint64_t HelperStackMarker = 0x5eedc0de5eedc0deULL;

// Runs one debugger command on the dump and returns what it prints, errors included. Both texts
// are put in single quotes on a shell line, so neither may contain one. The result is empty when
// the pipe can't be opened.
std::string DebuggerOutput(const std::string& dumpPath, const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen((std::string(Debugger) + " -b -c '" + dumpPath + "' -o '" + command + "' 2>&1").c_str(), "r");
    if (!pipe)
        return output;
    char chunk[4096];
    while (size_t length = std::fread(chunk, 1, sizeof(chunk), pipe))
        output.append(chunk, length);
    ::pclose(pipe);
    return output;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Reads the address as hex digits without a prefix: "marker=7f10" gives 0x7f10, and a report
// without a marker gives 0.
uint64_t MarkerAddressOf(const std::string& report)
{
    std::smatch match;
    return std::regex_search(report, match, std::regex("marker=([0-9a-f]+)")) ? std::stoull(match[1], nullptr, 16) : 0;
}
}

struct CrashKindCase
{
    const char* name;
    const char* kind;
    int signal;
};

class CrashKindTest : public CrashPathTest, public ::testing::WithParamInterface<CrashKindCase>
{
};

// Every kind of crash gives one uploaded dump in which the debugger walks the crashing thread's
// stack; a stack overflow too, on whichever thread, also one started before the crash handler.
TEST_P(CrashKindTest, UploadedDumpShowsTheCrashingThreadsBacktrace)
{
    if (!fs::exists(Debugger))
        GTEST_SKIP() << "lldb-14 is installed by scripts/setup.sh";
    StartCrashingHelper({"start-crash-as", GetParam().kind, "u@test"});
    // Writing the dump must not swallow the crash: the helper still ends by the signal of its
    // case.
    EXPECT_TRUE(WIFSIGNALED(helperStatus) && WTERMSIG(helperStatus) == GetParam().signal) << helperStatus;
    EXPECT_EQ(ServerExitCode(), 0);
    const std::string dump = UploadedDump();
    ASSERT_FALSE(dump.empty());
    const std::string output = DebuggerOutput(dump, "thread backtrace");
    // sigabbrev_np leaves out the prefix, "SEGV" for SIGSEGV, so "SIG" is put in front.
    EXPECT_NE(output.find(std::string("stop reason = signal SIG") + sigabbrev_np(GetParam().signal)), std::string::npos)
        << output;
    // One frame could come from the registers alone. Three show that the debugger got from the
    // crashing function up to its callers, which takes the stack memory in the dump.
    EXPECT_GE(CountOf(output, "frame #"), 3u) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CrashKindTest,
    ::testing::Values(CrashKindCase{"NullWrite", "null-write", SIGSEGV}, CrashKindCase{"Abort", "abort", SIGABRT},
                      CrashKindCase{"DivideByZero", "divide-by-zero", SIGFPE},
                      CrashKindCase{"SecondThread", "second-thread", SIGSEGV},
                      CrashKindCase{"StackOverflowOnMainThread", "overflow-main", SIGSEGV},
                      CrashKindCase{"StackOverflowOnSecondThread", "overflow-thread", SIGSEGV},
                      CrashKindCase{"StackOverflowOnThreadStartedBeforeTheHandler", "overflow-early-thread", SIGSEGV}),
    [](const auto& info) { return std::string(info.param.name); });

struct SecretCase
{
    const char* name;
    // Unset takes the variable out of the helper's environment; "1" makes the client's own copy of
    // the stack stand in.
    const char* refuseTracing;
};

class CrashSecretTest : public CrashPathTest, public ::testing::WithParamInterface<SecretCase>
{
};

// The main thread's stack reaches the kernel's copy of the arguments and the environment;
// neither leaves the machine, whether the server reads the stack or the client's own copy
// of it stands in. The crashing frame is still there.
TEST_P(CrashSecretTest, UploadHoldsNeitherArgumentsNorEnvironment)
{
    // A new value for each run, so that a match can come only from the arguments or the
    // environment and not from a text built into a program. Two numbers padded to 8 hex digits and
    // the closing NUL fill the 17 bytes.
    std::random_device random;
    char secret[17];
    std::snprintf(secret, sizeof(secret), "%08x%08x", random(), random());
    StartCrashingHelper({"start-crash-as", "null-write", "u@test", secret},
                        {{"SHOPDESK_PROBE_SECRET", secret}, {"SHOPDESK_CRASH_REFUSE_TRACING", GetParam().refuseTracing}});
    EXPECT_EQ(ServerExitCode(), 0);
    ASSERT_EQ(server.GetUploads().size(), 1u);
    // Searches the raw body, so the form fields are covered as well as the dump. The variable's
    // name is looked for too, as the environment holds it next to the value.
    const std::string body = server.GetUploads()[0].body;
    EXPECT_EQ(body.find(secret), std::string::npos);
    EXPECT_EQ(body.find("SHOPDESK_PROBE_SECRET"), std::string::npos);
    const std::string dump = UploadedDump();
    // The address comes from the helper's first line. Finding the marker there shows that the
    // stack was not simply left out to keep the secret away.
    const auto marker = MinidumpParser(dump).ReadMemory(MarkerAddressOf(report), sizeof(HelperStackMarker));
    ASSERT_TRUE(marker.has_value()) << report;
    uint64_t value = 0;
    // Copied bytewise, because the bytes read from the dump need not be aligned for a 64-bit
    // value.
    std::memcpy(&value, marker->data(), sizeof(value));
    EXPECT_EQ(value, HelperStackMarker);
}

INSTANTIATE_TEST_SUITE_P(Readers, CrashSecretTest,
                         ::testing::Values(SecretCase{"ServerReadsTheStack", ChildProcess::Unset},
                                           SecretCase{"ClientsOwnCopy", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });
