/*
 * Runs the client engine against a real Prosody on the loopback address and checks logins,
 * refusals and what a message looks like on arrival. The fixture gives each test a fresh server
 * with the accounts alice and bob, and LogIn brings a harness to the Open state before it is used.
 * Actions on a client go through the harness's Run, and results are awaited with a time limit.
 * Messages are compared as text on the receiving side, so they have been through the server first.
 */
#include <gtest/gtest.h>

#include "ProsodyServer.h"
#include "TestFolders.h"
#include "XmppClientHarness.h"
#include "XmppMessageChat.h"
#include "XmppStanzaBuilder.h"

using namespace CoreXmpp;

namespace
{
class ProsodyLoginTest : public ::testing::Test
{
protected:
    ProsodyLoginTest()
        : prosody("prosody.test", TestFolders::Temp() + "/prosody")
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(prosody.AddAccount("alice", "alice-secret"));
        ASSERT_TRUE(prosody.AddAccount("bob", "bob-secret"));
        ASSERT_TRUE(prosody.Start()) << prosody.Log();
    }

    // The answer is whether the session reached Open within twenty seconds, so a refused login and
    // a slow server both give false.
    bool LogIn(XmppClientHarness& harness, const std::string& user, const std::string& password,
               const std::string& resource)
    {
        harness.Connect(user, password, prosody.Domain(), resource, prosody.Port());
        return harness.WaitForState(XmppEngineState::Open, std::chrono::seconds(20));
    }

    ProsodyServer prosody;
};
}

TEST_F(ProsodyLoginTest, TwoAccountsLogInAndExchangeAChatMessage)
{
    XmppClientHarness alice;
    XmppClientHarness bob;
    ASSERT_TRUE(LogIn(alice, "alice", "alice-secret", "tok_WindowsDesktop")) << prosody.Log();
    ASSERT_TRUE(LogIn(bob, "bob", "bob-secret", "phone")) << prosody.Log();
    // The resource in the address is the one asked for, so the server has bound it unchanged.
    EXPECT_EQ(alice.Run([&] { return alice.Client().GetJid(); }), "alice@prosody.test/tok_WindowsDesktop");

    XmppMessageChat message;
    message.SetTo("bob@prosody.test/phone");
    message.SetId("1A-B");
    // Mixes multi-byte characters with markup characters and quotes, so both the encoding and the
    // escaping are exercised.
    message.SetBody("你好 <bob> & \"co\"");
    message.SetExtensions({{"time", "1451703845000"}});
    message.SetAckId("11A-B");
    alice.Run([&] { alice.Client().SendStanza(XmppStanzaBuilder::BuildMessage(message)); });

    // The predicate picks out the chat message from other stanzas bob may receive. An empty result
    // stands for a timeout, which the assertion below reports with the server's log.
    const std::string received = bob.WaitForStanzaWhere([](const std::string& stanza) {
        return stanza.rfind("<message", 0) == 0 && stanza.find("1A-B") != std::string::npos;
    }, std::chrono::seconds(20));
    ASSERT_FALSE(received.empty()) << prosody.Log();
    // The message was built without a sender; this address was added by the server.
    EXPECT_NE(received.find("from=\"alice@prosody.test/tok_WindowsDesktop\""), std::string::npos) << received;
    // In element text the angle brackets and the ampersand arrive escaped, while the double quotes
    // may stand as they are.
    EXPECT_NE(received.find("<body>你好 &lt;bob&gt; &amp; \"co\"</body>"), std::string::npos) << received;
    EXPECT_NE(received.find("<extension xmlns=\"http://im.korvex.test\"><time>1451703845000</time></extension>"),
              std::string::npos)
        << received;
}

// Waits for the closure and its reason instead of using LogIn, which could only tell that Open was
// not reached.
TEST_F(ProsodyLoginTest, WrongPasswordIsRejected)
{
    XmppClientHarness harness;
    harness.Connect("alice", "wrong", prosody.Domain(), "r", prosody.Port());
    EXPECT_EQ(harness.WaitForClosure(std::chrono::seconds(20)), XmppErrorUnauthorized) << prosody.Log();
}

TEST_F(ProsodyLoginTest, ASecondLoginWithTheSameResourceKicksTheFirstOffWithAConflict)
{
    XmppClientHarness first;
    ASSERT_TRUE(LogIn(first, "alice", "alice-secret", "desk")) << prosody.Log();
    XmppClientHarness second;
    ASSERT_TRUE(LogIn(second, "alice", "alice-secret", "desk")) << prosody.Log();

    EXPECT_EQ(first.WaitForClosure(std::chrono::seconds(20)), XmppErrorConflict) << prosody.Log();
    EXPECT_EQ(first.Count(XmppEngineState::Closed), 1);
    EXPECT_EQ(second.Count(XmppEngineState::Closed), 0);
}

// The bad body is written as several adjacent literals because b, c and d are hex digits: in one
// literal an escape such as \x80 would swallow the letter after it.
TEST_F(ProsodyLoginTest, ABodyOfInvalidUtf8ArrivesWithReplacementsAndTheSessionStaysOpen)
{
    XmppClientHarness alice;
    XmppClientHarness bob;
    ASSERT_TRUE(LogIn(alice, "alice", "alice-secret", "desk")) << prosody.Log();
    ASSERT_TRUE(LogIn(bob, "bob", "bob-secret", "phone")) << prosody.Log();
    auto send = [&alice](const std::string& id, const std::string& body) {
        XmppMessageChat message;
        message.SetTo("bob@prosody.test/phone");
        message.SetId(id);
        message.SetBody(body);
        message.SetAckId("1" + id);
        alice.Run([&] { alice.Client().SendStanza(XmppStanzaBuilder::BuildMessage(message)); });
    };
    auto received = [&bob](const std::string& id) {
        return bob.WaitForStanzaWhere([&id](const std::string& stanza) {
            // The quotes around the id make the match exact, so the ack id "1bad" cannot be taken
            // for "bad".
            return stanza.rfind("<message", 0) == 0 && stanza.find("id=\"" + id + "\"") != std::string::npos;
        }, std::chrono::seconds(20));
    };

    // A lone surrogate, as a wide string turns it into UTF-8, a cut sequence and a stray byte.
    send("bad", "a\xED\xA0\x80" "b\xE4\xBD" "c\xFF" "d");
    const std::string replaced = received("bad");
    // A second message over the same session shows that the first one did not make the server
    // close the stream.
    send("next", "still here");
    const std::string next = received("next");

    const std::string fffd = "\xEF\xBF\xBD";
    // Five replacements are expected. ED cannot be followed by A0, so each of the three surrogate
    // bytes is replaced by itself; E4 BD is a valid beginning cut short and gives one; FF gives
    // one.
    EXPECT_NE(replaced.find("<body>a" + fffd + fffd + fffd + "b" + fffd + "c" + fffd + "d</body>"), std::string::npos)
        << replaced << prosody.Log();
    EXPECT_NE(next.find("<body>still here</body>"), std::string::npos) << next << prosody.Log();
    EXPECT_EQ(alice.Count(XmppEngineState::Closed), 0);
}
