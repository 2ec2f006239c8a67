/*
 * Logs the bridge in to a test XMPP server, lets the server stream an oversized, deeply nested or
 * attribute-heavy stanza, and then checks what became of the session. The callbacks record
 * statuses and message texts under the fixture's mutex, and the tests poll copies of them. Passing
 * the size limit must close the session with an XML error, while excess depth or many attributes
 * must leave it open. An ordinary message pushed afterwards shows that reading still works.
 */
#include <iostream>
#include <mutex>
#include <vector>

#include "HostileStanzas.h"
#include "SocketBuffers.h"
#include "XmlStreamParser.h"
#include "XmppBridgeFixture.h"

namespace
{
using namespace std::chrono_literals;

const char* const HostileSender = "buyer@im.korvex.test/phone";

// The bridge logged in to the test platform's XMPP server, which then streams a hostile stanza
// and an ordinary message after it.
class HostileServerTest : public XmppBridgeFixture
{
protected:
    HostileServerTest()
    {
        app->SetStatusCallback([this](CoreXmpp::XmppStatus status, CoreXmpp::XmppError error) {
            std::lock_guard<std::mutex> lock(mutex);
            statuses.emplace_back(status, error);
            if (status == CoreXmpp::XmppStatusOpen)
                opened = true;
        });
        app->SetMessageCallback([this](Message& message) {
            std::lock_guard<std::mutex> lock(mutex);
            contents.push_back(message.GetContent().utf8_string());
        });
    }

    // The callbacks write to statuses and contents, which are destroyed before the base class and
    // its members. The app has to go first, or a late callback would touch dead vectors.
    ~HostileServerTest() override { app.reset(); }

    std::vector<std::pair<CoreXmpp::XmppStatus, CoreXmpp::XmppError>> Statuses()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses;
    }

    std::vector<std::string> Contents()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return contents;
    }

    // The text goes unescaped into both the id and the body, so it must not contain characters
    // special to XML.
    void PushOrdinaryMessage(const std::string& text)
    {
        Push("<message type='chat' id='plain-" + text + "' from='" + HostileSender + "' to='" + FullJid + "'><body>" + text +
             "</body></message>");
    }

    std::vector<std::pair<CoreXmpp::XmppStatus, CoreXmpp::XmppError>> statuses;
    std::vector<std::string> contents;
};
}

TEST_F(HostileServerTest, AStanzaPastALimitEndsTheSessionOnceAndTheClientStopsReadingSoonAfter)
{
    const std::uint64_t limit = XmlStreamParser::MaxStanzaBytes;
    struct Case
    {
        const char* name;
        std::function<std::string()> stanza;
    };
    const Case cases[] = {
        {"200,000 deep, which is past the size limit as well",
         HostileStanzas::Deep(HostileSender, FullJid, 200000)},
        {"200 MB of text that never closes", HostileStanzas::EndlessText(HostileSender, FullJid, 200u * 1024 * 1024)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both the flag and the statuses still hold the previous case's session; the wait for
        // exactly two statuses below counts this session alone.
        opened = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            statuses.clear();
        }
        LoginAndWaitOpen();

        ASSERT_TRUE(server.PushStream(FullJid, c.stanza));
        const auto written = server.WaitForStreamWritten(60s);
        ASSERT_TRUE(written);
        std::cout << c.name << ": the server wrote " << *written << " bytes before the client closed\n";
        // Bytes the server has written may still sit in socket buffers when the client stops
        // reading, so the bound is the stanza limit plus what those buffers can hold.
        EXPECT_LE(*written, limit + MostSocketBufferBytes());

        ASSERT_TRUE(WaitUntil([this] { return Statuses().size() == 2; }));
        const std::vector<std::pair<CoreXmpp::XmppStatus, CoreXmpp::XmppError>> expected = {
            {CoreXmpp::XmppStatusOpen, CoreXmpp::XmppErrorNone}, {CoreXmpp::XmppStatusClosed, CoreXmpp::XmppErrorXml}};
        EXPECT_EQ(Statuses(), expected);
        EXPECT_TRUE(Contents().empty());
        // The next login uses the same full JID, so the server must have let go of this session
        // first.
        ASSERT_TRUE(WaitUntil([this] { return !server.IsOnline(FullJid); }));
    }
    // The process lives on, and the next session reads messages as before.
    opened = false;
    LoginAndWaitOpen();
    PushOrdinaryMessage("after");
    ASSERT_TRUE(WaitUntil([this] { return Contents().size() == 1; }));
    EXPECT_EQ(Contents()[0], "after");
}

TEST_F(HostileServerTest, AStanzaNestedPastTheDepthLimitIsSkippedAndTheSessionGoesOn)
{
    LoginAndWaitOpen();

    // Both depths are past the depth limit but within the size limit. The 200,000 levels of the
    // test above exceed the size limit too, which is why that session ends and this one does not.
    for (std::uint64_t depth : {std::uint64_t(257), std::uint64_t(100000)})
    {
        ASSERT_TRUE(server.PushStream(FullJid, HostileStanzas::Deep(HostileSender, FullJid, depth)));
        ASSERT_TRUE(server.WaitForStreamWritten(60s));
    }
    PushOrdinaryMessage("after");

    // The stream is read in order, so a single text, the last one pushed, means that neither deep
    // stanza came out as a message.
    ASSERT_TRUE(WaitUntil([this] { return Contents().size() == 1; }));
    EXPECT_EQ(Contents()[0], "after");
    EXPECT_EQ(Statuses().size(), 1u);
}

TEST_F(HostileServerTest, FortyThousandAttributesAreReadAndTheSessionGoesOn)
{
    LoginAndWaitOpen();

    ASSERT_TRUE(server.PushStream(FullJid, HostileStanzas::ManyAttributes(HostileSender, FullJid, 40000)));
    const auto written = server.WaitForStreamWritten(60s);
    ASSERT_TRUE(written);
    PushOrdinaryMessage("after");

    ASSERT_TRUE(WaitUntil([this] { return Contents().size() == 2; }));
    EXPECT_EQ(Contents(), (std::vector<std::string>{"attributes", "after"}));
    // The one status is the opening; a close or a reconnection would have added another.
    EXPECT_EQ(Statuses().size(), 1u);
}
