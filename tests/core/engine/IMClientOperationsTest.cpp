/*
 * Runs the client's non-chat operations (downloads, uploads, logout, settings, user lookups,
 * presence, recent contacts) against the fixture's local servers. Each test calls the client, then
 * checks three things: what the callbacks reported, what the managers now hold and which requests
 * the servers recorded. The file, user, settings and database managers are singletons, so tests
 * read them directly and must put back what they change there. Answers to user queries arrive on a
 * worker thread, so tests wait for their effect before comparing, and the recorded callbacks are
 * shared under a lock.
 */
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/stream.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "EngineFixture.h"
#include "FileManager.h"
#include "StreamingHttpServer.h"
#include "TestFolders.h"
#include "TransferOutcome.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "WaitUntil.h"
#include "XmppPresenceStatus.h"

namespace
{
const char* const IMClientOperationsMerchant = "shop1@im.korvex.test";
const char* const IMClientOperationsBuyer1 = "buyer1@im.korvex.test";
const char* const IMClientOperationsBuyer2 = "buyer2@im.korvex.test";

// The started engine of a logged-in "tester", with the user-query worker running as after a
// login, recording what the user callbacks are told.
class IMClientOperationsTest : public EngineFixture
{
protected:
    // The user's folder and database name are set before the client starts, and the callbacks
    // before the query worker, so that no report can come before there is something to record it.
    void SetUp() override
    {
        EngineFixture::SetUp();
        AppFolders::Ensure(AppFolders::UserFolder("tester"));
        DatabaseManager::SetUserName("tester");
        client->SetUserInfoCallback([this](wxString jid) { Record(infoTold, jid); });
        client->SetUserStatusCallback([this](wxString jid) { Record(statusTold, jid); });
        ASSERT_TRUE(client->Start());
        Users().Start();
    }

    static UserManager& Users() { return *UserManager::Instance(); }
    static FileManager& Files() { return *FileManager::Instance(); }

    wxString Url(const std::string& path) { return platform.GetFileServer().GetAddress() + path; }

    // Runs on whichever thread makes the callback. The vector is passed by reference but touched
    // only once the lock is held.
    void Record(std::vector<wxString>& told, const wxString& jid)
    {
        std::lock_guard<std::mutex> guard(mutex);
        told.push_back(jid);
    }

    // Returns a copy made under the lock, so a test can compare or poll it while callbacks go on
    // adding.
    std::vector<wxString> Told(const std::vector<wxString>& told)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return told;
    }

    // The fields of every request to the path, in the order received.
    std::vector<std::map<std::string, std::string>> RequestsTo(const std::string& path)
    {
        // A POST carries its fields in the body, any other method in the query string; both decode
        // to the same kind of map.
        std::vector<std::map<std::string, std::string>> fields;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            if (request.path == path)
                fields.push_back(RecordedRequest::DecodeForm(request.method == "POST" ? request.body : request.query));
        return fields;
    }

    std::vector<std::string> UserDetailQueries()
    {
        std::vector<std::string> jids;
        // Not const because operator[] may insert: a request without a userjid shows up as an
        // empty string instead of being skipped or throwing.
        for (auto& fields : RequestsTo("im/user/userInfo"))
            jids.push_back(fields["userjid"]);
        return jids;
    }

    // Written through Record and read through Told, in the order the callbacks came.
    std::vector<wxString> infoTold;
    std::vector<wxString> statusTold;
};
}

TEST_F(IMClientOperationsTest, DownloadImageCachesImagesAndFetchesEverythingElseIntoMemory)
{
    struct Case
    {
        bool image;
        bool useProxy;
        bool throughProxy;
    };
    // With image the proxy flag is ignored.
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, true, false}};
    // Gives every case its own path, /img/1.png to /img/3.png, so neither a cached file nor a
    // recorded proxy request of one case can pass for another's: a request for 2.png does not
    // match 3.png.
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "image " << c.image << ", proxy " << c.useProxy);
        const std::string path = "/img/" + std::to_string(++index) + ".png";
        platform.GetFileServer().AddFile(path, "PNG-bytes");
        TransferOutcome fetched;
        client->DownloadImage(Url(path), c.image, fetched.Download(), c.useProxy);
        ASSERT_TRUE(fetched.Wait());

        // No waiting is needed: the transfer is over, so a request through the proxy would have
        // been made by now.
        const auto proxied = platform.GetIMServer().WaitForRequest("im/proxy/get", std::chrono::milliseconds(0));
        EXPECT_EQ(proxied && proxied->query.find(std::to_string(index) + ".png") != std::string::npos, c.throughProxy);
        EXPECT_EQ(client->GetRemoteImageManager()->HasImage(Url(path)), c.image);
        EXPECT_EQ(Files().GetLocalFile(Url(path)).empty(), !c.image);
        // For a proxied download only the route is checked, not the outcome.
        if (c.throughProxy)
            continue;
        ASSERT_EQ(fetched.status, DownloadFinished);
        if (c.image)
        {
            // An image download reports its URL, the key to the cached file; any other download
            // hands over the body itself.
            EXPECT_EQ(fetched.first.As<wxString>(), Url(path));
            continue;
        }
        // The stream arrives as a raw pointer that the receiver must delete.
        std::unique_ptr<wxInputStream> body(fetched.first.As<wxInputStream*>());
        // "PNG-bytes" is 9 characters long.
        EXPECT_EQ(body->GetSize(), 9u);
    }
}

TEST_F(IMClientOperationsTest, UploadedFileIsFoundLocallyUnderItsRemoteUrl)
{
    TestFolders::WriteFile("report.txt", "text");
    const wxString local = TestFolders::Root() + "/report.txt";
    TransferOutcome sent;
    // The extra pair travels as a form field of its own beside the file, which the last check
    // finds in the request body.
    client->UploadFile(local, "/im/upload/uploadSingleFile", sent.Upload(), wxString(), {{"kind", "doc"}});
    ASSERT_TRUE(sent.Wait());

    ASSERT_EQ(sent.status, UploadFinished);
    EXPECT_EQ(sent.second.As<wxString>(), local);
    // The upload records the original path under the new remote URL, so the file need not be
    // fetched back.
    EXPECT_EQ(Files().GetLocalFile(sent.first.As<wxString>()), local);
    EXPECT_NE(platform.GetFileServer().GetUploads().at(0).body.find("name=\"kind\""), std::string::npos);
}

TEST_F(IMClientOperationsTest, StopForgetsTheFilesImagesAndUsersOfTheLogin)
{
    platform.GetFileServer().AddFile("/img/a.png", "PNG-bytes");
    TransferOutcome fetched;
    client->DownloadImage(Url("/img/a.png"), true, fetched.Download(), false);
    ASSERT_TRUE(fetched.Wait());
    // Kept from before the logout, since afterwards only the database can still tell the path.
    const wxString stored = Files().GetLocalFile(Url("/img/a.png"));
    ASSERT_FALSE(stored.empty());
    auto merchant = std::make_shared<UserInfo>(IMClientOperationsMerchant);
    Users().SetCurrentUser(merchant);
    Users().SetUser(IMClientOperationsBuyer1, std::make_shared<UserInfo>(IMClientOperationsBuyer1));

    client->Stop();

    EXPECT_EQ(Files().GetLocalFile(Url("/img/a.png")), "");
    EXPECT_FALSE(client->GetRemoteImageManager()->HasImage(Url("/img/a.png")));
    EXPECT_TRUE(Users().GetUsers().empty());
    // The next account's requests must not carry this one's tokens.
    EXPECT_EQ(Users().GetCurrentUser(), nullptr);
    // Only the memory is emptied: the next login of this user loads the mapping again.
    EXPECT_EQ(DatabaseManager::Instance()->GetMappingFile(Url("/img/a.png")), stored);
}

// The logout: a picture answer that stalls must neither keep the logout waiting nor go on
// after it.
TEST_F(IMClientOperationsTest, StopEndsTheDownloadsUnderWay)
{
    using namespace std::chrono_literals;
    // Longer than the wait below: only the logout's cancellation ends it in time.
    DownloadLimits patient;
    patient.stall = 60s;
    patient.total = 60s;
    Files().SetDownloadLimits(patient);
    // The body source gives another 1024 bytes on every call and has no end of its own.
    StreamingHttpServer server([] { return [] { return std::string(1024, 'x'); }; },
                               {std::nullopt, 4096, 0ms});
    TransferOutcome fetched;
    client->DownloadImage(wxString::Format("http://127.0.0.1:%d/pic.png", server.GetPort()), true,
                          fetched.Download(), false);
    // Without this wait Stop could run before the download has reached the server, and there would
    // be nothing to cancel.
    ASSERT_TRUE(server.WaitForConnection(20s));

    std::atomic<bool> stopped{false};
    // Stop runs on its own thread so that the test can time it; a blocking Stop shows as a failed
    // expectation after 20 s, well before the 60 s download limits.
    std::thread logout([&] {
        client->Stop();
        stopped = true;
    });
    const bool ended = WaitUntil([&] { return stopped.load(); }, 20s);
    const std::optional<std::uint64_t> sent = server.WaitForBodyWritten(20s);
    // The thread uses the local flag by reference and must be joined before the test returns, so
    // the expectations come only afterwards.
    logout.join();
    // The file manager outlives the test, and the long limits would otherwise carry over to later
    // ones.
    Files().SetDownloadLimits(DownloadLimits());

    EXPECT_TRUE(ended) << "the logout waited for the answer";
    EXPECT_TRUE(sent.has_value()) << "the answer goes on after the logout";
}

TEST_F(IMClientOperationsTest, StopSavesTheSettingsAndTheNextAccountReadsItsOwn)
{
    UserSettings::Instance()->SetSetting(UserSettings::signature, "first account");

    client->Stop();

    // The open database belongs to "tester"; it is closed before the name changes so that the next
    // access opens the other user's.
    DatabaseManager::Instance()->CloseUserDatabase();
    AppFolders::Ensure(AppFolders::UserFolder("other"));
    DatabaseManager::SetUserName("other");
    EXPECT_EQ(UserSettings::Instance()->GetSetting(UserSettings::signature), "");

    // Empties the settings read for "other", so the last check has to load the value from the
    // database of "tester" and not from memory.
    UserSettings::Instance()->SaveAndClear();
    DatabaseManager::Instance()->CloseUserDatabase();
    DatabaseManager::SetUserName("tester");
    EXPECT_EQ(UserSettings::Instance()->GetSetting(UserSettings::signature), "first account");
}

TEST_F(IMClientOperationsTest, AddUserRegistersAndAsksOnlyForUnknownUsers)
{
    auto known = std::make_shared<UserInfo>(IMClientOperationsBuyer1);
    Users().SetUser(IMClientOperationsBuyer1, known);

    // The known user goes first, so a query or report for it would be due before the one waited
    // for below.
    client->AddUser(IMClientOperationsBuyer1);
    client->AddUser(IMClientOperationsBuyer2);

    ASSERT_TRUE(WaitUntil([this] { return !Told(infoTold).empty(); }));
    EXPECT_EQ(Told(infoTold), std::vector<wxString>{IMClientOperationsBuyer2});
    EXPECT_EQ(UserDetailQueries(), std::vector<std::string>{IMClientOperationsBuyer2});
    // Compares pointers: the registered object itself must stay, not be replaced by an equal one.
    EXPECT_EQ(Users().GetUser(IMClientOperationsBuyer1), known);
    ASSERT_TRUE(Users().GetUser(IMClientOperationsBuyer2));
    EXPECT_EQ(Users().GetUser(IMClientOperationsBuyer2)->GetNickName(), wxString::FromUTF8("买家二"));
    EXPECT_TRUE(Users().GetUser(IMClientOperationsBuyer2)->GetLastChatTime().IsValid());
}

TEST_F(IMClientOperationsTest, PresenceUpdatesContactsRegistersNewOnesAndIgnoresTheOwnAccount)
{
    // Connecting with this jid makes the merchant the own account, whose presence is to be
    // ignored.
    HttpLoginUserInfo login;
    login.SetUserJid(IMClientOperationsMerchant);
    login.SetToken("token");
    client->ConnectXmpp(login);
    auto known = std::make_shared<UserInfo>(IMClientOperationsBuyer1);
    Users().SetUser(IMClientOperationsBuyer1, known);

    struct Case
    {
        std::string from;
        int show;
    };
    // The own account from another device, a known contact, an unknown one.
    const Case cases[] = {{std::string(IMClientOperationsMerchant) + "/phone", 5},
                          {std::string(IMClientOperationsBuyer1) + "/web", 4},
                          {std::string(IMClientOperationsBuyer2) + "/web", 3}};
    // Each sender carries a resource such as "/web", while contacts are registered and reported
    // under the bare jid.
    for (const Case& c : cases)
    {
        CoreXmpp::XmppPresenceStatus presence(c.show);
        presence.SetJid(c.from);
        client->ProcessXmppPresenceStatus(presence);
    }

    // Checked without waiting: the status callback has to run before ProcessXmppPresenceStatus
    // returns, unlike the user details, which are fetched in the background.
    EXPECT_EQ(Told(statusTold), (std::vector<wxString>{IMClientOperationsBuyer1, IMClientOperationsBuyer2}));
    EXPECT_FALSE(Users().UserExists(IMClientOperationsMerchant));
    EXPECT_EQ(Users().GetUser(IMClientOperationsBuyer1), known);
    // The show value 4 came with the presence and also selects the status text; the new contact
    // gets 3 and its own text the same way.
    EXPECT_EQ(known->GetXmppShow(), 4);
    EXPECT_EQ(known->GetXmppStatus(), wxString::FromUTF8("忙碌"));
    const std::shared_ptr<UserInfo> added = Users().GetUser(IMClientOperationsBuyer2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetXmppShow(), 3);
    EXPECT_EQ(added->GetXmppStatus(), wxString::FromUTF8("离开"));
    EXPECT_EQ(Users().GetUsers().size(), 2u);

    ASSERT_TRUE(WaitUntil([this] { return !Told(infoTold).empty(); }));
    EXPECT_EQ(UserDetailQueries(), std::vector<std::string>{IMClientOperationsBuyer2});
}

TEST_F(IMClientOperationsTest, RecentContactsAreAskedForTheLastFifteenDays)
{
    client->QueryRecentContacts();

    // The call returns before the answer is in, so the filled contact list is the sign that the
    // request is complete.
    ASSERT_TRUE(WaitUntil([] { return !Users().GetRecentContacts().empty(); }));
    const auto requests = RequestsTo("im/recentContacts");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at("beforeDays"), "15");
    // The field must be sent even though it is empty: at() would throw if it were missing.
    EXPECT_EQ(requests[0].at("latestUpdateTime"), "");
    EXPECT_EQ(Users().GetRecentContacts().at(0)->GetUserJid(), IMClientOperationsBuyer1);
}
