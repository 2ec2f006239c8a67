/*
 * Drives the XMPP bridge against a real server on the local machine and checks both directions.
 * For incoming traffic the server pushes stanzas to a logged-in session, and the bridge's
 * callbacks copy the results into lists, which the tests poll under a lock. For outgoing traffic
 * the bridge sends, and the tests match the text of the stanza that reached the server. Status
 * reports are kept in order from the start of a test, so openings and closures can be counted
 * across several logins.
 */
#include "Log4cplus.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Encryptor.h"
#include "IQNoticeDataMessageSync.h"
#include "ParseStanza.h"
#include "ScopedTimeZone.h"
#include "WaitUntil.h"
#include "XmppApp.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

using namespace CoreXmpp;
using namespace std::chrono_literals;

namespace
{
const char* const XmppAppDomain = "im.korvex.test";
const char* const XmppAppJid = "seller@im.korvex.test/t1_WindowsDesktop";
const char* const XmppAppBareJid = "seller@im.korvex.test";

// What the bridge hands up, copied under a lock (the callbacks run on the XMPP thread).
struct Received
{
    std::mutex mutex;
    std::vector<std::pair<int, int>> statuses;
    std::vector<Message> messages;
    std::vector<IQNotice> notices;
    std::vector<UserStatus> presences;
    std::vector<wxString> acks;

    // The list must be a member of this object, since the lock taken is this object's mutex. It is
    // passed by reference and copied only after locking.
    template <typename T>
    std::vector<T> Copy(const std::vector<T>& list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return list;
    }

    // Succeeds with more entries than asked for as well, so a test that cares about the exact
    // number has to compare the size or the whole list afterwards.
    template <typename T>
    bool WaitForCount(const std::vector<T>& list, std::size_t count)
    {
        return WaitUntil([&] { return Copy(list).size() >= count; });
    }
};

class XmppAppTest : public ::testing::Test
{
public:
    // The callbacks are set before any login, so the first status report cannot be missed.
    XmppAppTest()
        : server(XmppAppDomain, XmppPlatformNamespaces::Extension())
    {
        server.AddAccount("seller", "pw");
        app.SetStatusCallback([this](XmppStatus status, XmppError error) {
            std::lock_guard<std::mutex> lock(received.mutex);
            received.statuses.emplace_back(status, error);
        });
        app.SetMessageCallback([this](Message& message) {
            std::lock_guard<std::mutex> lock(received.mutex);
            received.messages.push_back(message);
        });
        app.SetIqNoticeCallback([this](IQNotice& notice) {
            std::lock_guard<std::mutex> lock(received.mutex);
            received.notices.push_back(notice);
        });
        app.SetPresenceCallback([this](const UserStatus& status) {
            std::lock_guard<std::mutex> lock(received.mutex);
            received.presences.push_back(status);
        });
        app.SetAckCallback([this](const wxString& id) {
            std::lock_guard<std::mutex> lock(received.mutex);
            received.acks.push_back(id);
        });
    }

    // Looks at the first report of the test only. On a second login that report is already there,
    // so the call returns without waiting for the new session; the caller then has to wait for a
    // higher count itself.
    void LoginAndWaitOpen()
    {
        // The password travels encrypted up to the bridge.
        ASSERT_TRUE(app.Login(XmppAppJid, Encryptor::EncryptText("pw"), "127.0.0.1", server.GetPort()));
        ASSERT_TRUE(received.WaitForCount(received.statuses, 1));
        ASSERT_EQ(received.Copy(received.statuses)[0], std::make_pair(0, 0));
    }

    void Push(const std::string& xml) { ASSERT_TRUE(server.Push(XmppAppJid, ParseStanza(xml))); }

    // Far from UTC, so that a time taken in the wrong zone shows.
    const ScopedTimeZone shanghai{"Asia/Shanghai"};
    XmppTestServer server;
    Received received;
    // Last, so that its thread, which fills `received`, stops first.
    XmppApp app;
};
}

TEST_F(XmppAppTest, ReceivedChatMessageBecomesAMessage)
{
    LoginAndWaitOpen();
    // Carries two times that disagree, the extension's from 2016 and the delay's from 2020, so the
    // test can tell which one was used.
    Push("<message id='m1' type='chat' from='buyer@im.korvex.test/phone' to='" + std::string(XmppAppJid) +
         "' seq='5' prvSeq='4'><body>hello</body><subject value='v'>OrderInfo</subject>"
         "<extension xmlns='" + XmppPlatformNamespaces::Extension() + "'><time>1451703845123</time><orderId>9</orderId></extension>"
         "<delay xmlns='urn:xmpp:delay' stamp='2020-01-01T00:00:00Z'/></message>");
    ASSERT_TRUE(received.WaitForCount(received.messages, 1));
    const Message message = received.Copy(received.messages)[0];
    EXPECT_EQ(message.GetDirection(), Message::Received);
    EXPECT_EQ(message.GetUid(), "m1");
    EXPECT_EQ(message.GetType(), "chat");
    // Addresses are split at the slash into the bare jid and the resource.
    EXPECT_EQ(message.GetFrom(), "buyer@im.korvex.test");
    EXPECT_EQ(message.GetFromResource(), "phone");
    EXPECT_EQ(message.GetTo(), XmppAppBareJid);
    EXPECT_EQ(message.GetToResource(), "t1_WindowsDesktop");
    EXPECT_EQ(message.GetSeqId(), "5");
    EXPECT_EQ(message.GetPrvSeqId(), "4");
    EXPECT_EQ(message.GetSubject(), "OrderInfo");
    EXPECT_EQ(message.GetSubjectValue(), "v");
    EXPECT_EQ(message.GetContent(), "hello");
    EXPECT_EQ(message.GetExtention("orderId"), "9");
    // The delay element marks the message as an offline one, even though its stamp is not used as
    // the time.
    EXPECT_TRUE(message.GetIsOfflineMsg());
    EXPECT_FALSE(message.GetIsErrorMessage());
    // The "time" extension wins over the delay stamp, milliseconds kept, shown in local time.
    EXPECT_EQ(message.GetTime().GetValue().GetValue(), 1451703845123LL);
    // 1451703845123 ms is 03:04:05.123 UTC on 2 January 2016, and Shanghai is eight hours ahead,
    // hence 11:04:05.
    EXPECT_EQ(message.GetTime().Format("%Y-%m-%d %H:%M:%S"), "2016-01-02 11:04:05");
}

TEST_F(XmppAppTest, ReceivedMessageVariants)
{
    LoginAndWaitOpen();
    // The only time given is the delay stamp, and the sender has no resource.
    Push("<message id='a' type='chat' from='buyer@im.korvex.test'><body/>"
         "<delay xmlns='urn:xmpp:delay' stamp='2016-01-02T03:04:05Z'/></message>");
    // The error flag does not follow from the message's type: here that is "error", but the error
    // element has the type "cancel", and the flag stays off. The next message has it the other way
    // round and is flagged.
    Push("<message id='b' type='error' from='buyer@im.korvex.test/r'><body>x</body><error type='cancel'/></message>");
    Push("<message id='c' type='chat'><body>x</body><error type='error'/>"
         "<extension xmlns='" + XmppPlatformNamespaces::Extension() + "'><time>soon</time></extension></message>");
    ASSERT_TRUE(received.WaitForCount(received.messages, 3));
    const std::vector<Message> messages = received.Copy(received.messages);

    EXPECT_EQ(messages[0].GetFrom(), "buyer@im.korvex.test");
    EXPECT_EQ(messages[0].GetFromResource(), "");
    EXPECT_TRUE(messages[0].IsWelcome()) << "an empty body is one welcome part";
    EXPECT_TRUE(messages[0].GetIsOfflineMsg());
    // The stamp is in UTC and has no fraction, so the value ends in 000. Read as Shanghai time it
    // would be 28800 seconds less.
    EXPECT_EQ(messages[0].GetTime().GetValue().GetValue(), 1451703845000LL);

    EXPECT_EQ(messages[1].GetType(), "error");
    EXPECT_FALSE(messages[1].GetIsErrorMessage());

    EXPECT_TRUE(messages[2].GetIsErrorMessage());
    EXPECT_FALSE(messages[2].GetIsOfflineMsg());
    // Letters in "time" leave the current time.
    const wxTimeSpan age = wxDateTime::UNow() - messages[2].GetTime();
    // The range of 0 to 600 seconds leaves room for a slow run but not for a time that is a whole
    // zone, eight hours, off in either direction.
    EXPECT_LT(age.GetSeconds().GetValue(), 600);
    EXPECT_GE(age.GetMilliseconds().GetValue(), 0);
}

TEST_F(XmppAppTest, NoticesAreTakenOnlyFromTheServerAndTheUsersOwnAccount)
{
    LoginAndWaitOpen();
    const std::string ns = XmppPlatformNamespaces::Notice();
    // Whatever the iq's type, the sender decides.
    struct Sender
    {
        const char* id;
        const char* from;
        const char* type;
    };
    const Sender senders[] = {
        {"forged-buyer", "from='buyer@im.korvex.test/r'", "set"},
        {"server", "from='im.korvex.test'", "set"},
        {"forged-other-domain", "from='seller@evil.test/r'", "set"},
        {"forged-buyer-result", "from='buyer@im.korvex.test/r'", "result"},
        {"own-device", "from='seller@im.korvex.test/phone'", "get"},
        {"no-sender", "", "result"},
    };
    for (const Sender& sender : senders)
        Push(std::string("<iq type='") + sender.type + "' id='" + sender.id + "' " + sender.from + " to='" + XmppAppJid +
             "'><notice xmlns='" + ns + "'><type>message-sync</type><data>{\"id\":\"1\"}</data></notice></iq>");
    ASSERT_TRUE(received.WaitForCount(received.notices, 3));
    // The last notice pushed has arrived, so every earlier one has been handled.
    const std::vector<IQNotice> notices = received.Copy(received.notices);
    // The wait ends at three or more, so the exact size is checked here: a forged notice let
    // through would come before the last one and raise it.
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].GetUid(), "server");
    EXPECT_EQ(notices[0].GetFrom(), "im.korvex.test");
    EXPECT_EQ(notices[0].GetFromRes(), "");
    EXPECT_EQ(notices[0].GetTo(), XmppAppBareJid);
    EXPECT_EQ(notices[0].GetToRes(), "t1_WindowsDesktop");
    EXPECT_EQ(notices[0].GetType(), "message-sync");
    // The notice's type selects the class of its data. The cast gives null for any other class, so
    // it is asserted before use.
    const auto sync = std::dynamic_pointer_cast<IQNoticeDataMessageSync>(notices[0].GetData());
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->GetUid(), "1");
    EXPECT_EQ(notices[1].GetUid(), "own-device");
    EXPECT_EQ(notices[1].GetFromRes(), "phone");
    EXPECT_EQ(notices[2].GetUid(), "no-sender");
}

TEST_F(XmppAppTest, AcksAndPresenceReachTheirCallbacks)
{
    LoginAndWaitOpen();
    Push("<ack id='1abc'/>");
    Push("<presence from='buyer@im.korvex.test/r' type='unavailable'/>");
    Push("<presence from='buyer@im.korvex.test/r'><show>away</show></presence>");
    // Only the presences are waited for. The ack was pushed before them on the same connection, so
    // it has been handled by then.
    ASSERT_TRUE(received.WaitForCount(received.presences, 2));
    EXPECT_EQ(received.Copy(received.acks), std::vector<wxString>{"1abc"});
    const std::vector<UserStatus> presences = received.Copy(received.presences);
    // An unavailable presence is recognised by its type attribute, the away one by its show
    // element.
    EXPECT_EQ(presences[0].GetStatus(), UserStatus::Unavailable);
    EXPECT_EQ(presences[0].GetJid(), "buyer@im.korvex.test/r");
    EXPECT_EQ(presences[1].GetStatus(), UserStatus::Away);
    EXPECT_EQ(presences[1].GetId(), "");
}

TEST_F(XmppAppTest, SentMessageCarriesResourcesWithASlashAndItsAckId)
{
    LoginAndWaitOpen();
    Message message(Message::Sent);
    // Two ids travel with a message: this one becomes the id attribute, the other goes into the
    // req element and is the one the server acknowledges.
    message.SetUid("u1");
    message.SetUidReq("1u1");
    message.SetFrom(XmppAppBareJid);
    message.SetTo("buyer@im.korvex.test");
    message.SetToResource("phone");
    message.Parse("hi");
    // Added as b, then a, but expected as a, then b: the extensions are written in the order of
    // their names, not in the order they were added.
    message.AddExtention("b", "2");
    message.AddExtention("a", "1");
    EXPECT_TRUE(app.SendMessage(message));
    // The "*" stands for any text, so the pattern only finds the stanza; the comparison below
    // checks it in full.
    const std::string stanza = server.WaitForStanza(XmppAppBareJid, "<message to=\"buyer@im.korvex.test/phone\"*", 5s);
    EXPECT_EQ(stanza, "<message to=\"buyer@im.korvex.test/phone\" type=\"chat\" id=\"u1\"><body>hi</body><extension xmlns=\"" +
                          XmppPlatformNamespaces::Extension() + "\"><a>1</a><b>2</b></extension><req id=\"1u1\"/></message>");
    // The test platform acks the req id, as the platform's server does.
    EXPECT_TRUE(WaitUntil([&] { return received.Copy(received.acks) == std::vector<wxString>{"1u1"}; }));
}

TEST_F(XmppAppTest, PresenceStatusesAreSentWithTheirShowValues)
{
    LoginAndWaitOpen();
    EXPECT_TRUE(app.SendPresence(UserStatus(UserStatus::Busy, "", "0100")));
    EXPECT_NE(server.WaitForStanza(XmppAppBareJid, "<presence><show>dnd</show>*<req id=\"0100\"/></presence>", 5s), "");
    // The value 7 goes out as an unavailable presence without a show element.
    EXPECT_TRUE(app.SendPresence(UserStatus(static_cast<UserStatus::Status>(7), "", "0101")));
    EXPECT_NE(server.WaitForStanza(XmppAppBareJid, "<presence type=\"unavailable\"><req id=\"0101\"/></presence>", 5s), "");
    // A directed presence names its receiver in the to attribute, and the online status is sent as
    // a text in the status element.
    EXPECT_TRUE(app.SendDirectedPresence(UserStatus(UserStatus::Online, "buyer@im.korvex.test")));
    EXPECT_NE(server.WaitForStanza(XmppAppBareJid, "<presence to=\"buyer@im.korvex.test\"><status>在线</status>*", 5s), "");
}

TEST_F(XmppAppTest, SentIqsCarryTheRecordsFields)
{
    LoginAndWaitOpen();
    // The acknowledgement is sent as the result of a version query: the uid becomes the iq's id,
    // and the version says which one is acknowledged.
    IqMessageAckInfo messageAck;
    messageAck.SetUid("11");
    messageAck.SetVersion("2.0");
    EXPECT_TRUE(app.SendIqMessageAck(messageAck));
    EXPECT_NE(server.WaitForStanza(XmppAppBareJid, "<iq type=\"result\" id=\"11\"><query xmlns=\"jabber:iq:version\"><name>ackflag</name>"
                                            "<version>2.0</version><os>windows</os></query></iq>", 5s), "");
    IqNoticeMessageAckInfo noticeAck;
    noticeAck.SetUid("12");
    noticeAck.SetVersion("2.0");
    EXPECT_TRUE(app.SendIqNoticeAck(noticeAck));
    EXPECT_NE(server.WaitForStanza(XmppAppBareJid, "<iq type=\"result\" id=\"12\">*<version>2.0</version>*", 5s), "");

    // The receiver is given in two parts, and the stanza has to show them joined by a slash, as in
    // the full jid of this session.
    IQNotice notice;
    notice.SetUid("2100");
    notice.SetTo(XmppAppBareJid);
    notice.SetToRes("t1_WindowsDesktop");
    notice.From("starmark-change", "[{\"status\":\"1\",\"userJid\":\"buyer@im.korvex.test\"}]");
    EXPECT_TRUE(app.SendIqNotice(notice));
    EXPECT_NE(server.WaitForStanza(XmppAppBareJid, "<iq id=\"2100\" type=\"result\" to=\"" + std::string(XmppAppJid) +
                                            "\"><notice*<type>starmark-change</type><data>[{*", 5s), "");
}

TEST_F(XmppAppTest, LogoutReportsTheClosureOnce)
{
    LoginAndWaitOpen();
    app.Logout();
    ASSERT_TRUE(received.WaitForCount(received.statuses, 2));
    // There is no session to close now. If this call reported a closure, {1, 0} would stand third
    // in the list, where the next opening is expected.
    app.Logout();
    LoginAndWaitOpen();
    // The login helper is content with the first report of the test, so the opening of the second
    // session is awaited here.
    ASSERT_TRUE(received.WaitForCount(received.statuses, 3));
    EXPECT_EQ(received.Copy(received.statuses), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 0}}));
}

TEST_F(XmppAppTest, ServerSideClosuresReachTheStatusCallbackOnce)
{
    struct Case
    {
        const char* name;
        // Ends the session from the server's side and returns whether there was one to end.
        std::function<bool(XmppTestServer&)> close;
        int error;
    };
    const Case cases[] = {
        {"conflict", [](XmppTestServer& s) { return s.SendConflict(XmppAppJid); }, XmppErrorConflict},
        {"TCP drop", [](XmppTestServer& s) { return s.Drop(XmppAppJid); }, XmppErrorNone},
    };
    // Grows by an opening and a closure for each case and is compared with the reports of the
    // whole test at the end, so an extra report anywhere shifts the list.
    std::vector<std::pair<int, int>> expected;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app.Login(XmppAppJid, Encryptor::EncryptText("pw"), "127.0.0.1", server.GetPort()));
        expected.emplace_back(XmppStatusOpen, XmppErrorNone);
        ASSERT_TRUE(received.WaitForCount(received.statuses, expected.size()));
        ASSERT_TRUE(c.close(server));
        expected.emplace_back(XmppStatusClosed, c.error);
        ASSERT_TRUE(received.WaitForCount(received.statuses, expected.size()));
        // The next case logs in with the same full jid, so the server has to have let go of this
        // session first.
        EXPECT_TRUE(WaitUntil([&] { return !server.IsOnline(XmppAppJid); }));
    }
    // A last session opens as the very next report: no closure came twice.
    ASSERT_TRUE(app.Login(XmppAppJid, Encryptor::EncryptText("pw"), "127.0.0.1", server.GetPort()));
    expected.emplace_back(XmppStatusOpen, XmppErrorNone);
    ASSERT_TRUE(received.WaitForCount(received.statuses, expected.size()));
    EXPECT_EQ(received.Copy(received.statuses), expected);
}

TEST_F(XmppAppTest, TrafficIsLoggedEncryptedWithItsDirectionWithoutThePasswordOrTheSessionToken)
{
    // The pattern writes the bare message and a line break, with no date or level in front, so
    // each line of the file can be decrypted as it stands.
    std::istringstream properties(
        "log4cplus.logger.XmppApp=INFO, FILE\n"
        "log4cplus.appender.FILE=log4cplus::FileAppender\n"
        "log4cplus.appender.FILE.File=traffic.log\n"
        "log4cplus.appender.FILE.layout=log4cplus::PatternLayout\n"
        "log4cplus.appender.FILE.layout.ConversionPattern=%m%n\n");
    // Set up before the login, because the password and the session token travel during the login.
    log4cplus::PropertyConfigurator(properties).configure();
    LoginAndWaitOpen();
    app.Logout();
    // The closure is the last report of the session, so the file is read only after the session's
    // traffic has gone through.
    ASSERT_TRUE(received.WaitForCount(received.statuses, 2));

    std::ifstream file("traffic.log");
    // Counted so that the checks in the loop cannot pass on an empty file or on lines that do not
    // decrypt: there must be traffic in both directions.
    int in = 0;
    int out = 0;
    int masked = 0;
    for (std::string line; std::getline(file, line);)
    {
        const wxString text = Encryptor::DecryptLogText(wxString::FromUTF8(line));
        in += text.StartsWith("[IN ] ");
        out += text.StartsWith("[OUT] ");
        // SASL PLAIN of seller and pw.
        EXPECT_EQ(text.Find("AHNlbGxlcgBwdw=="), wxNOT_FOUND) << text;
        // The resource "t1_WindowsDesktop" carries the login's token "t1"; the log's key ships
        // with the program.
        EXPECT_EQ(text.Find("t1"), wxNOT_FOUND) << text;
        // The resource still has to appear with its token starred out. Otherwise a log that left
        // out the bind stanzas altogether would pass as well.
        masked += text.Find("******_WindowsDesktop") != wxNOT_FOUND;
    }
    EXPECT_GT(in, 0);
    EXPECT_GT(out, 0);
    // The bind request and its answer.
    EXPECT_GE(masked, 2);
}
