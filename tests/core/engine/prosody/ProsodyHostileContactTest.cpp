/*
 * Drives an XmppApp logged in as bob through a real local Prosody, while a plain client logged in
 * as alice sends it raw stanzas. The app's callbacks append to vectors under one mutex, and the
 * tests read copies or counts taken under the same mutex, polling with WaitUntil. That something
 * was dropped is shown by order: the odd stanza goes first, an ordinary marker follows, and once
 * the marker has arrived the odd one is either there or refused. A status count still at one after
 * each test shows that the session was not interrupted.
 */
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Encryptor.h"
#include "IQNotice.h"
#include "Message.h"
#include "ProsodyServer.h"
#include "TestFolders.h"
#include "WaitUntil.h"
#include "XmppApp.h"
#include "XmppClientHarness.h"
#include "XmppPlatformNamespaces.h"

using namespace CoreXmpp;

namespace
{
const char* const MerchantJid = "bob@prosody.test/pc";

// A contact (a plain client) sends what any buyer could through a real Prosody to the
// merchant's engine (the bridge), which must read it as the contact's and keep its session.
class ProsodyHostileContactTest : public ::testing::Test
{
protected:
    ProsodyHostileContactTest()
        : prosody("prosody.test", TestFolders::Temp() + "/prosody")
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(prosody.AddAccount("alice", "alice-secret"));
        ASSERT_TRUE(prosody.AddAccount("bob", "bob-secret"));
        ASSERT_TRUE(prosody.Start()) << prosody.Log();
        // The callbacks are set before Login so that the first status is recorded; the wait below
        // depends on it.
        app->SetStatusCallback([this](XmppStatus status, XmppError) {
            std::lock_guard<std::mutex> lock(mutex);
            statuses.push_back(status);
        });
        app->SetMessageCallback([this](Message& message) {
            std::lock_guard<std::mutex> lock(mutex);
            messages.push_back(message);
        });
        app->SetIqNoticeCallback([this](IQNotice& notice) {
            std::lock_guard<std::mutex> lock(mutex);
            notices.push_back(notice);
        });
        ASSERT_TRUE(app->Login(MerchantJid, Encryptor::EncryptText("bob-secret"), "127.0.0.1", prosody.Port()));
        // One status is the baseline after a good login. The tests compare with it at their end,
        // so a drop or a reconnect would show up as a second entry.
        ASSERT_TRUE(WaitUntil([this] { return Statuses().size() == 1; }, std::chrono::seconds(20))) << prosody.Log();
        contact.Connect("alice", "alice-secret", prosody.Domain(), "desk", prosody.Port());
        ASSERT_TRUE(contact.WaitForState(XmppEngineState::Open, std::chrono::seconds(20))) << prosody.Log();
    }

    // The app has to go before the members its callbacks use. Members are destroyed in reverse
    // order of declaration, so without this reset the vectors and the mutex, declared after app,
    // would be gone while the app still lived.
    void TearDown() override { app.reset(); }

    // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller goes
    // on with its next line.
    void Send(const std::string& stanza)
    {
        ASSERT_TRUE(contact.Run([&] { return contact.Client().SendRaw(stanza); }));
    }

    // An ordinary message, and a wait until the merchant has it.
    void SendAndWaitForMarker(const std::string& id)
    {
        // The id doubles as the body, and HasMessage finds the message again by that id through
        // GetUid, so each marker in a test needs an id of its own.
        Send("<message type='chat' id='" + id + "' to='" + MerchantJid + "'><body>" + id + "</body></message>");
        ASSERT_TRUE(WaitUntil([this, &id] { return HasMessage(id); }, std::chrono::seconds(20))) << prosody.Log();
    }

    bool HasMessage(const std::string& uid)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Message& message : messages)
            if (message.GetUid() == uid)
                return true;
        return false;
    }

    // Returns a copy, so a test can loop over it without holding the lock that the callbacks need.
    std::vector<Message> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }

    std::vector<XmppStatus> Statuses()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses;
    }

    size_t NoticeCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notices.size();
    }

    // Reads the resident size of this process from Linux's /proc. The number follows the six
    // characters of "VmRSS:"; stol skips the blanks before it and stops at the unit. Answers -1 if
    // there is no such line.
    static long ResidentKiB()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return -1;
    }

    ProsodyServer prosody;
    XmppClientHarness contact;
    std::unique_ptr<XmppApp> app = std::make_unique<XmppApp>();
    std::mutex mutex;
    std::vector<XmppStatus> statuses;
    std::vector<Message> messages;
    std::vector<IQNotice> notices;
};
}

// The prefixed attribute stands before the plain one of the same local name, so a reader that
// ignored prefixes would meet the forged value first. The iq carries no plain from, leaving
// p:from='prosody.test' as the only sender its author wrote.
TEST_F(ProsodyHostileContactTest, NamespacedAttributesNeitherForgeTheSenderNorPassTheNoticeCheck)
{
    struct Case
    {
        const char* attribute;
        const char* forged;
    };
    const Case cases[] = {
        {"from", "admin@prosody.test/x"}, {"to", "admin@prosody.test/x"}, {"type", "error"}, {"id", "forged"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const std::string forged = std::string(" xmlns:p='urn:p' p:") + c.attribute + "='" + c.forged + "'";
        const std::string id = std::string("m-") + c.attribute;
        Send("<message" + forged + " type='chat' id='" + id + "' to='" + MerchantJid + "'><body>hi</body></message>");
        // The server's own domain as the sender, which the notice check lets through.
        Send("<iq" + std::string(" xmlns:p='urn:p' p:") + c.attribute + "='prosody.test' type='set' id='n-" +
             c.attribute + "' to='" + MerchantJid + "'><notice xmlns='" + XmppPlatformNamespaces::Notice() +
             "'><type>push</type><data>{\"id\":\"1\"}</data></notice></iq>");
        SendAndWaitForMarker(std::string("after-") + c.attribute);

        ASSERT_TRUE(HasMessage(id));
        for (const Message& message : Messages())
        {
            if (message.GetUid() != id)
                continue;
            // The contact sent no from of its own; the server stamps the stanza with the full
            // address of the session, which the message holds split into bare address and
            // resource.
            EXPECT_EQ(message.GetFrom(), "alice@prosody.test");
            EXPECT_EQ(message.GetFromResource(), "desk");
            EXPECT_EQ(message.GetTo(), "bob@prosody.test");
            EXPECT_EQ(message.GetType(), "chat");
        }
    }
    // Each notice was followed by a marker that has arrived by now, so zero means the notices were
    // refused and not merely late.
    EXPECT_EQ(NoticeCount(), 0u);
    EXPECT_EQ(Statuses().size(), 1u);
}

TEST_F(ProsodyHostileContactTest, AMessageNestedPastTheLimitIsSkippedAndTheSessionStays)
{
    struct Case
    {
        int levels;
        bool delivered;
    };
    // The limit itself, one level past it, then the limit again: the last case shows that a
    // skipped message leaves nothing behind that spoils the next.
    const Case cases[] = {{256, true}, {257, false}, {256, true}};
    int turn = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.levels);
        // The message and its body are two of the levels.
        std::string nested;
        // Counting starts at 2 for the message and its body, so 256 levels take 254 nested
        // elements.
        for (int level = 2; level < c.levels; ++level)
            nested += "<a>";
        for (int level = 2; level < c.levels; ++level)
            nested += "</a>";
        // The turn keeps the ids apart, as 256 occurs twice: deep-0, deep-1 and deep-2.
        const std::string id = "deep-" + std::to_string(turn++);
        Send("<message type='chat' id='" + id + "' to='" + MerchantJid + "'><body>" + nested + "</body></message>");
        SendAndWaitForMarker("after-" + id);
        EXPECT_EQ(HasMessage(id), c.delivered);
    }
    EXPECT_EQ(Statuses().size(), 1u);
}

TEST_F(ProsodyHostileContactTest, ANamespaceBombCostsItsSizeNotItsUriTimesItsChildren)
{
    // The stanza is about 120 KB: a URI of 60004 bytes and 15000 children of four bytes each. A
    // copy of the URI for each child would come to about 900 MB.
    const std::string uri = "urn:" + std::string(60000, 'u');
    std::string bomb = "<message type='chat' id='bomb' to='" + std::string(MerchantJid) + "'><body>b</body><x xmlns='" +
                       uri + "'>";
    for (int i = 0; i < 15000; ++i)
        bomb += "<a/>";
    bomb += "</x></message>";
    // Measured after the login and just before the send, so the cost of setting up the session is
    // not counted.
    const long before = ResidentKiB();

    Send(bomb);
    ASSERT_TRUE(WaitUntil([this] { return HasMessage("bomb"); }, std::chrono::seconds(60))) << prosody.Log();
    const long after = ResidentKiB();
    SendAndWaitForMarker("after-bomb");

    std::cout << "resident memory grew by " << (after - before) / 1024 << " MiB over the bomb\n";
    // Both figures are in KiB, so the bound is 50 MiB: ample for 15000 small elements, far below
    // one URI per child.
    EXPECT_LT(after - before, 50 * 1024);
    EXPECT_EQ(Statuses().size(), 1u);
}
