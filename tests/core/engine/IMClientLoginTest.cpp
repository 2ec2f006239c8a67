/*
 * Logs merchants in against a local test platform and checks what the engine reports, stores,
 * sends and leaves behind. The longest test follows one account through login, message traffic, a
 * conflict and a stop, then logs a second account in on the same client to show that nothing
 * carries over. Others replace the platform's login reply to reach failures: no server addresses,
 * or a JID unfit for file names. The last looks through this process's own descriptors. Login
 * reports are read by index, so their number is asserted first.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <vector>

#include "Encryptor.h"
#include "LoginFixture.h"
#include "ParseStanza.h"
#include "XmppPlatformNamespaces.h"

namespace
{
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const char* const FirstJid = "shop1@im.korvex.test";
const char* const SecondJid = "shop2@im.korvex.test";

std::string Numbered(const std::string& prefix, int number)
{
    return prefix + std::to_string(number) + "@im.korvex.test";
}

// Two merchants; the first has a team of 19, and both see 60 friends and 40 recent contacts:
// with the first merchant itself (the team's main account) 120 users.
TestDataSet TwoMerchants()
{
    TestDataSet data = TestDataSet::Small();
    TestAccount& first = data.accounts.front();
    first.teams.front().members.clear();
    for (int i = 1; i <= 19; ++i)
        first.teams.front().members.push_back({Numbered("staff", i), "staff", "员工", "客服部", "客服"});
    // The copy is taken after the first team is filled, so the fields that tell the accounts apart
    // are replaced below. The second merchant ends up with no team, which is why the staff JIDs
    // must be missing after its login.
    TestAccount second = first;
    second.userName = "13800000002";
    second.password = "secret-2";
    second.jid = SecondJid;
    second.xmppPassword = "xmpp-pass-2";
    second.token = "platform-token-2";
    second.imToken = "im-token-2";
    second.cookie = "KVSESSION=cookie-2";
    second.teams.clear();
    data.accounts.push_back(second);
    data.contacts.clear();
    for (int i = 1; i <= 60; ++i)
        data.contacts.push_back({Numbered("friend", i), "好友", 0});
    data.recentContacts.clear();
    for (int i = 1; i <= 40; ++i)
        data.recentContacts.push_back({Numbered("recent", i), "买家", Numbered("recent", i), "你好", "M-" + std::to_string(i),
                                       i, 0, 1767225600000 + i, 1});
    return data;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so callers can poll for a log that does
    // not exist yet.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the engine hands the GUI program while a merchant is logged in.
class Traffic
{
public:
    // The callbacks keep a pointer to this object and take the mutex, so they may run on engine
    // threads while the test polls the lists. Texts are stored as UTF-8 to compare with plain
    // literals.
    explicit Traffic(IMClient& client)
    {
        client.GetMessageManager()->SetMessageCallback([this](Message& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back(message.GetContent().utf8_string());
        });
        client.GetMessageManager()->SetSendMessageCallback([this](bool acked, const wxString& uid, const wxString&) {
            std::lock_guard<std::mutex> lock(mutex_);
            sent_.push_back({acked, uid.utf8_string()});
        });
        client.SetIQNoticeCallback([this](IQNotice& notice) {
            std::lock_guard<std::mutex> lock(mutex_);
            notices_.push_back(notice.GetType().utf8_string());
        });
        client.SetUserStatusCallback([this](wxString jid) {
            std::lock_guard<std::mutex> lock(mutex_);
            statuses_.push_back(jid.utf8_string());
        });
    }

    bool AllArrived()
    {
        // One lock covers all four lists. This only tells that each kind has arrived at least
        // once; the exact contents are compared afterwards.
        std::lock_guard<std::mutex> lock(mutex_);
        return !received_.empty() && !sent_.empty() && !notices_.empty() && !statuses_.empty();
    }

    std::vector<std::string> Received() { return Copy(received_); }
    std::vector<std::pair<bool, std::string>> Sent() { return Copy(sent_); }
    std::vector<std::string> Notices() { return Copy(notices_); }
    std::vector<std::string> Statuses() { return Copy(statuses_); }

private:
    template <typename T>
    std::vector<T> Copy(const std::vector<T>& list)
    {
        // The list comes in by reference and is first read under this lock. The returned copy is
        // complete before the lock is released.
        std::lock_guard<std::mutex> lock(mutex_);
        return list;
    }

    std::mutex mutex_;
    std::vector<std::string> received_;
    std::vector<std::pair<bool, std::string>> sent_;
    std::vector<std::string> notices_;
    std::vector<std::string> statuses_;
};

class IMClientLoginTest : public LoginFixture
{
protected:
    static std::string FullJidOf(const std::string& bareJid, const std::string& token)
    {
        return bareJid + "/" + token + "_WindowsDesktop";
    }
};
}

TEST_F(IMClientLoginTest, LoginConnectsFillsTheUserDataAndHandsOverToTheNextAccount)
{
    StartPlatform(TwoMerchants());
    const TestAccount& first = platform->GetData().accounts[0];
    const TestAccount& second = platform->GetData().accounts[1];
    // Set up before the login, so that traffic arriving right after the connection is recorded
    // too.
    Traffic traffic(*client);

    LoginToTheEnd(first);
    // Asserted rather than expected, because the lines below index the three reports.
    ASSERT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_PHONE_PASSED, LOGIN_PHONE_DONE, LOGIN_CONNECTED}));
    EXPECT_EQ(Reports()[0].payload.As<int>(), 33);
    // Only the start of the payload is compared, so text after the cookie does not matter here.
    EXPECT_EQ(Text(Reports()[1]).substr(0, first.cookie.size()), first.cookie);
    EXPECT_EQ(Reports()[2].payload.As<int>(), 100);
    EXPECT_TRUE(platform->GetXmppServer().WaitForOnline(FullJidOf(FirstJid, first.token), 10s));

    // The user's database and encrypted log, and the registry filled from team, friends and
    // recent contacts.
    EXPECT_TRUE(fs::exists(AppFolders::UserFolder("shop1") + "/data.db"));
    const std::string logFile = AppFolders::LogFolder("shop1") + "/" + FirstJid + ".log";
    // The " - " in a log line is readable, while the text "Request url" must not be. Waiting for
    // the first makes sure something has been written; an empty file would pass the second check.
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(logFile).find(" - ") != std::string::npos; }));
    EXPECT_EQ(ReadFile(logFile).find("Request url"), std::string::npos);
    UserManager& users = *UserManager::Instance();
    // The wait accepts 120 or more and the next line demands exactly 120 (1 + 19 + 60 + 40), so a
    // surplus user fails at once instead of running into the timeout.
    ASSERT_TRUE(WaitUntil([&] { return users.GetUsers().size() >= 120 && users.GetRecentContacts().size() == 40; }));
    EXPECT_EQ(users.GetUsers().size(), 120u);
    EXPECT_TRUE(users.UserExists(Numbered("friend", 60)));
    EXPECT_TRUE(users.UserExists(Numbered("staff", 19)));
    EXPECT_EQ(users.GetCurrentUser()->GetUserJid(), FirstJid);

    // A buyer's message acknowledged, the merchant's answer acknowledged by the server, a
    // server notice and the buyer's presence.
    XmppTestServer& xmpp = platform->GetXmppServer();
    const std::string buyer = Numbered("recent", 1);
    ASSERT_TRUE(xmpp.Push(FirstJid, ParseStanza("<message id='in1' type='chat' from='" + buyer + "/phone' to='" +
                                                FirstJid + "'><body>在吗</body></message>")));
    EXPECT_NE(xmpp.WaitForStanza(FirstJid, "<ack id=\"in1\"*", 10s), "");
    // Kept in a variable because its uid must come back in the sent callback below.
    const Message answer = Message::Create(Message::Sent, FirstJid, wxString(buyer), wxString::FromUTF8("在的"),
                                           wxDateTime::Now(), false);
    ASSERT_TRUE(client->SendMessageW(answer));
    ASSERT_TRUE(xmpp.Push(FirstJid, ParseStanza("<presence from='" + buyer + "/phone'><show>away</show></presence>")));
    ASSERT_TRUE(xmpp.Push(FirstJid, ParseStanza("<iq type='set' id='n1' from='im.korvex.test'><notice xmlns='" +
                                                CoreXmpp::XmppPlatformNamespaces::Notice() +
                                                "'><type>push</type><data>{\"id\":\"p1\"}</data></notice></iq>")));
    ASSERT_TRUE(WaitUntil([&] { return traffic.AllArrived(); }));
    EXPECT_EQ(traffic.Received(), std::vector<std::string>{"在吗"});
    EXPECT_EQ(traffic.Sent(), (std::vector<std::pair<bool, std::string>>{{true, answer.GetUid().utf8_string()}}));
    // The presence came from the buyer's "/phone" resource, but the callback is given the bare
    // JID.
    EXPECT_EQ(traffic.Statuses(), std::vector<std::string>{buyer});
    EXPECT_EQ(traffic.Notices(), std::vector<std::string>{"push"});

    // Taken over by another login: reported once.
    ASSERT_TRUE(platform->GetXmppServer().SendConflict(FirstJid));
    ASSERT_TRUE(WaitUntil([this] { return !StateErrors().empty(); }));
    // Stopping before the list is compared lets a second report made up to or during the stop show
    // up as an extra entry.
    client->Stop();
    EXPECT_EQ(StateErrors(), std::vector<ErrorStatus>{ERROR_LOGGED_IN_ELSEWHERE});
    EXPECT_FALSE(client->IsLoginSucceeded());
    // The stop also empties the registry, so the next account starts without the first one's
    // users.
    EXPECT_EQ(users.GetCurrentUser(), nullptr);
    EXPECT_TRUE(users.GetUsers().empty());

    // The second account: none of the first account's tokens, records or folders.
    ASSERT_TRUE(client->Start());
    // The servers keep the requests of both logins. These counts mark where the second one begins,
    // and the loops below start from them.
    const size_t imRequestsBefore = platform->GetIMServer().GetRequests().size();
    const size_t platformRequestsBefore = platform->GetKorvexServer().GetRequests().size();
    ClearReports();
    LoginToTheEnd(second);
    ASSERT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_PHONE_PASSED, LOGIN_PHONE_DONE, LOGIN_CONNECTED}));
    EXPECT_TRUE(platform->GetXmppServer().WaitForOnline(FullJidOf(SecondJid, second.token), 10s));
    ASSERT_TRUE(WaitUntil([&] { return users.GetRecentContacts().size() == 40; }));
    EXPECT_EQ(users.GetCurrentUser()->GetUserJid(), SecondJid);
    EXPECT_FALSE(users.UserExists(FirstJid));
    EXPECT_FALSE(users.UserExists(Numbered("staff", 1)));
    EXPECT_TRUE(fs::exists(AppFolders::UserFolder("shop2") + "/data.db"));
    const auto phoneLogins = platform->GetKorvexServer().GetRequests();
    // Without a new request the loop below would check nothing and pass.
    ASSERT_GT(phoneLogins.size(), platformRequestsBefore);
    for (size_t i = platformRequestsBefore; i < phoneLogins.size(); ++i)
        EXPECT_EQ(phoneLogins[i].body.find("token="), std::string::npos) << phoneLogins[i].body;
    const auto imRequests = platform->GetIMServer().GetRequests();
    for (size_t i = imRequestsBefore; i < imRequests.size(); ++i)
    {
        const RecordedRequest& request = imRequests[i];
        EXPECT_EQ(request.Header("Cookie").find(first.cookie), std::string::npos) << request.path;
        const std::string sent = request.query + request.body;
        // A space is sent as "+" or "%20" depending on the encoding, so both spellings are
        // searched. The second account's own token, "im-token-2", has hyphens and matches neither.
        EXPECT_EQ(sent.find("im+token"), std::string::npos) << request.path;
        EXPECT_EQ(sent.find("im%20token"), std::string::npos) << request.path;
    }
}

TEST_F(IMClientLoginTest, ReplyWithoutServerAddressesEndsTheLoginWithTheNetworkText)
{
    StartPlatform();
    // The reply is complete except for its empty address list, so the account steps pass and only
    // the connection step can fail.
    web::json::value data = web::json::value::parse(R"({"userjid": "shop1@im.korvex.test", "userpass": "x",
        "token": "t", "im_token": "i", "ips": [], "port": "5222", "retryTimes": 3})");
    platform->GetIMServer().Answer("im/thrift/loginSeller", CannedReply::Envelope(200, data));

    LoginToTheEnd(platform->GetData().accounts.front());

    ASSERT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_PHONE_PASSED, LOGIN_PHONE_DONE, LOGIN_FAILED}));
    EXPECT_EQ(Text(Reports()[2]), "网络环境导致无法登录，请稍后尝试");
    // The rest of the sequence still ran: the registry is filled.
    EXPECT_TRUE(WaitUntil([] { return UserManager::Instance()->GetRecentContacts().size() == 1; }));
}

TEST_F(IMClientLoginTest, JidsThatCannotNameTheUsersFilesAreRefused)
{
    StartPlatform();
    // The part before the @ names the user's folder, as "shop1" does elsewhere. These parts are a
    // parent reference, a path with a slash, one with a backslash, and an empty name.
    for (const char* jid : {"..@im.korvex.test", "./x@im.korvex.test", "a\\b@im.korvex.test", "@im.korvex.test"})
    {
        // Each round must see its own three reports only, since the failure is read at index 2.
        ClearReports();
        web::json::value data = web::json::value::object();
        data["userjid"] = web::json::value::string(jid);
        data["userpass"] = web::json::value::string("x");
        data["ips"] = web::json::value::array({web::json::value::string("127.0.0.1")});
        // The address and port are those of the running test server, so an unreachable server
        // cannot be the cause of the failure. The empty login list checked after the loop shows
        // that no login got as far as the server.
        data["port"] = web::json::value::string(std::to_string(platform->GetXmppPort()));
        platform->GetIMServer().Answer("im/thrift/loginSeller", CannedReply::Envelope(200, data));

        LoginToTheEnd(platform->GetData().accounts.front());

        ASSERT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_PHONE_PASSED, LOGIN_PHONE_DONE, LOGIN_FAILED})) << jid;
        EXPECT_EQ(Text(Reports()[2]), "未知错误") << jid;
    }
    EXPECT_TRUE(platform->GetXmppServer().GetLogins().empty());
    // Nothing was made beside the data folder.
    for (const auto& entry : fs::directory_iterator(fs::path(AppFolders::DataFolder()).parent_path()))
        EXPECT_EQ(entry.path().filename(), "korvex");
}

TEST_F(IMClientLoginTest, JidWithAResourceKeepsItButNamesTheFilesByTheBareJid)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts.front();
    web::json::value data = web::json::value::object();
    // The resource is already in the JID the platform returns, unlike in the other logins.
    data["userjid"] = web::json::value::string(std::string(FirstJid) + "/phone");
    data["userpass"] = web::json::value::string(account.xmppPassword);
    data["ips"] = web::json::value::array({web::json::value::string("127.0.0.1")});
    data["port"] = web::json::value::string(std::to_string(platform->GetXmppPort()));
    platform->GetIMServer().Answer("im/thrift/loginSeller", CannedReply::Envelope(200, data));

    LoginToTheEnd(account);

    ASSERT_EQ(Statuses().back(), LOGIN_CONNECTED);
    // The given "/phone" is used as it stands, in place of the resource built from the token,
    // while the log name and the current user below carry the bare JID.
    EXPECT_TRUE(platform->GetXmppServer().IsOnline(std::string(FirstJid) + "/phone"));
    EXPECT_TRUE(fs::exists(AppFolders::LogFolder("shop1") + "/" + FirstJid + ".log"));
    EXPECT_EQ(UserManager::Instance()->GetCurrentUser()->GetUserJid(), FirstJid);
}

namespace
{
// Whether the descriptor is closed on exec.
bool ClosedOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFD);
    // fcntl returns -1 on failure, and -1 has every bit set, so without the first test a bad
    // descriptor would count as closed on exec.
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

// The descriptors of this process whose link names `target` ("socket:[...]" for sockets).
std::vector<int> DescriptorsTo(const std::function<bool(int, const std::string&)>& matches)
{
    std::vector<int> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        // A descriptor may be closed between the listing and this read. With the error code
        // overload that gives an error instead of an exception, and the entry is skipped below.
        const std::string target = fs::read_symlink(entry.path(), error).string();
        const int fd = std::stoi(entry.path().filename().string());
        if (!error && matches(fd, target))
            found.push_back(fd);
    }
    return found;
}

bool ConnectedToPort(int fd, int port)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // getpeername fails on sockets that are not connected, such as a listening one. Only IPv4
    // peers are accepted, which fits the cast below.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.ss_family != AF_INET)
        return false;
    // The port of the far end is compared, so the connecting side matches. The accepting side does
    // not, because its peer has the client's own port.
    return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port) == port;
}
}

// WebKit's processes, which the GUI program starts, inherit every descriptor that is not closed
// on exec: the merchant's log and the connection to the IM server must not be among them.
TEST_F(IMClientLoginTest, TheLogAndTheServerConnectionAreClosedOnExec)
{
    StartPlatform();
    LoginToTheEnd(platform->GetData().accounts.front());
    ASSERT_EQ(Statuses().back(), LOGIN_CONNECTED);

    // The links under /proc show resolved absolute paths, so the expected path has to be resolved
    // as well before the two are compared.
    const std::string log = fs::canonical(AppFolders::LogFolder("shop1") + "/" + FirstJid + ".log").string();
    const std::vector<int> logs = DescriptorsTo([&](int, const std::string& target) { return target == log; });
    const int xmppPort = platform->GetXmppPort();
    const std::vector<int> connections = DescriptorsTo([&](int fd, const std::string& target) {
        // rfind with position 0 is a prefix test. It keeps getpeername from being called on
        // descriptors that are not sockets.
        return target.rfind("socket:", 0) == 0 && ConnectedToPort(fd, xmppPort);
    });
    // An empty list would let the loops below pass without checking a single descriptor.
    ASSERT_FALSE(logs.empty());
    ASSERT_FALSE(connections.empty());
    for (const int fd : logs)
        EXPECT_TRUE(ClosedOnExec(fd)) << "the log, descriptor " << fd;
    for (const int fd : connections)
        EXPECT_TRUE(ClosedOnExec(fd)) << "the XMPP connection, descriptor " << fd;
}
