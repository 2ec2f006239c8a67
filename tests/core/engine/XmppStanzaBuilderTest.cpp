/*
 * Compares the XML text of outgoing stanzas as whole strings, so a change in the order of children
 * or attributes, or in the escaping, fails a test. Presence and chat messages are built by
 * XmppStanzaBuilder from a filled record, while the iq records build themselves through
 * BuildStanza. The current time is passed in by the caller, which keeps the presence stamp fixed.
 * The last test covers the records alone, above all how a map of extensions is replaced or
 * refused.
 */
#include <gtest/gtest.h>

#include "XmppIqMessageAck.h"
#include "XmppIqNotice.h"
#include "XmppIqNoticeAck.h"
#include "XmppMessageChat.h"
#include "XmppPresenceStatus.h"
#include "XmppStanzaBuilder.h"

using namespace CoreXmpp;

namespace
{
// 2016-01-02 03:04:05 UTC.
const std::time_t Now = 1451703845;
// These elements follow the priority in each presence below that is not unavailable. The stamp is
// Now in UTC with no dashes in the date, so 1451703845 becomes 20160102T03:04:05.
const std::string Caps = "<c xmlns=\"http://jabber.org/protocol/caps\" node=\"\" ver=\"1.0.0.0\" ext=\"\"/>"
                         "<x xmlns=\"jabber:x:delay\" stamp=\"20160102T03:04:05\"/>";
// The extension namespace of the shipped "platform.cfg".
const std::string XmppStanzaBuilderExt = "http://im.korvex.test";
}

TEST(XmppStanzaBuilderTest, StatusTextFollowsTheShowValue)
{
    // The text cannot be turned back into a show value: 2 and 3 share one, 5 and 6 share another,
    // and 0 is as empty as the out-of-range values 7 and -1.
    const std::pair<int, std::wstring> cases[] = {
        {0, L""}, {1, L"离线"}, {2, L"离开"}, {3, L"离开"}, {4, L"忙碌"}, {5, L"在线"}, {6, L"在线"}, {7, L""}, {-1, L""},
    };
    for (const auto& [show, text] : cases)
        EXPECT_EQ(XmppPresenceStatus(show).GetStatusText(), text) << show;
}

TEST(XmppStanzaBuilderTest, PresenceForms)
{
    struct Case
    {
        int show;
        std::string ackId;
        std::string broadcast;
        // Left empty where the directed form is not checked.
        std::string directed;
    };
    // Show 5 is written without a show element, and 1 becomes type unavailable without status or
    // priority. 0 goes out as away with an empty status. The ack id becomes a req child in the
    // broadcast form only: 0123 is missing from the directed presence.
    const Case cases[] = {
        {5, "0123", "<presence><status>在线</status><priority>0</priority>" + Caps + "<req id=\"0123\"/></presence>",
         "<presence to=\"b@d/r\"><status>在线</status><priority>0</priority>" + Caps + "</presence>"},
        {1, "", "<presence type=\"unavailable\"/>", "<presence type=\"unavailable\" to=\"b@d/r\"/>"},
        {1, "09", "<presence type=\"unavailable\"><req id=\"09\"/></presence>",
         "<presence type=\"unavailable\" to=\"b@d/r\"/>"},
        {3, "", "<presence><show>away</show><status>离开</status><priority>0</priority>" + Caps + "</presence>",
         "<presence to=\"b@d/r\"><show>away</show><status>离开</status><priority>0</priority>" + Caps + "</presence>"},
        {0, "", "<presence><show>away</show><status/><priority>0</priority>" + Caps + "</presence>",
         "<presence to=\"b@d/r\"><show>away</show><status/><priority>0</priority>" + Caps + "</presence>"},
        {2, "", "<presence><show>xa</show><status>离开</status><priority>0</priority>" + Caps + "</presence>", ""},
        {4, "", "<presence><show>dnd</show><status>忙碌</status><priority>0</priority>" + Caps + "</presence>", ""},
        {6, "", "<presence><show>chat</show><status>在线</status><priority>0</priority>" + Caps + "</presence>", ""},
    };
    for (const Case& c : cases)
    {
        XmppPresenceStatus status(c.show);
        status.SetAckId(c.ackId);
        // Set for both forms, but only the directed one writes it, as its to attribute.
        status.SetJid("b@d/r");
        EXPECT_EQ(XmppStanzaBuilder::BuildPresence(status, Now).Str(), c.broadcast) << c.show;
        if (!c.directed.empty())
        {
            EXPECT_EQ(XmppStanzaBuilder::BuildDirectedPresence(status, Now).Str(), c.directed) << c.show;
        }
    }
}

TEST(XmppStanzaBuilderTest, ChatMessageForms)
{
    struct Case
    {
        std::string subject;
        std::string subjectValue;
        std::map<std::string, std::string> extensions;
        std::string ackId;
        std::string children;
    };
    // Empty values write no element, and a subject value without a subject is dropped with it, as
    // the first case shows. The extensions are given as b, a and come out as a, b, because a
    // std::map is ordered by key.
    const Case cases[] = {
        {"", "v", {}, "", "<body>hi</body>"},
        {"", "", {}, "1u", "<body>hi</body><req id=\"1u\"/>"},
        {"s", "", {}, "", "<body>hi</body><subject>s</subject>"},
        {"s", "v", {{"b", "2"}, {"a", "1"}}, "1u",
         "<body>hi</body><subject value=\"v\">s</subject><extension xmlns=\"" + XmppStanzaBuilderExt +
             "\"><a>1</a><b>2</b></extension><req id=\"1u\"/>"},
    };
    for (const Case& c : cases)
    {
        XmppMessageChat message;
        message.SetTo("b@d/r");
        message.SetId("u");
        // Set to show that the sender is not written: the expected text has no from attribute.
        message.SetFrom("ignored@d");
        message.SetBody("hi");
        message.SetSubject(c.subject);
        message.SetSubjectValue(c.subjectValue);
        message.SetExtensions(c.extensions);
        message.SetAckId(c.ackId);
        EXPECT_EQ(XmppStanzaBuilder::BuildMessage(message).Str(),
                  "<message to=\"b@d/r\" type=\"chat\" id=\"u\">" + c.children + "</message>");
    }
}

TEST(XmppStanzaBuilderTest, HostileIdsAndTextsAreEscapedEverywhere)
{
    // Written unescaped, this would close the attribute and its element and start a second
    // message.
    const std::string hostile = "x\"/><message to='evil'>&";
    // Attributes have both kinds of quotes escaped; element text, as in the next string, leaves
    // quotes alone and escapes only the angle brackets and the ampersand.
    const std::string attr = "x&quot;/&gt;&lt;message to=&apos;evil&apos;&gt;&amp;";
    const std::string text = "x\"/&gt;&lt;message to='evil'&gt;&amp;";

    XmppMessageChat message;
    message.SetTo(hostile);
    message.SetId(hostile);
    message.SetBody(hostile);
    // Only the value is hostile here. A key with such characters would be refused by
    // SetExtensions, and the map would not be stored.
    message.SetExtensions({{"k", hostile}});
    message.SetAckId(hostile);
    EXPECT_EQ(XmppStanzaBuilder::BuildMessage(message).Str(),
              "<message to=\"" + attr + "\" type=\"chat\" id=\"" + attr + "\"><body>" + text + "</body><extension xmlns=\"" +
                  XmppStanzaBuilderExt + "\"><k>" + text + "</k></extension><req id=\"" + attr + "\"/></message>");

    XmppIqNotice notice;
    notice.SetId(hostile);
    notice.SetTo("me@d");
    notice.SetType("starmark-change");
    notice.SetData(hostile);
    // The notice namespace is the extension namespace with /notice added. The id is written twice,
    // on the iq and on its req child, so it has to be escaped in both places.
    EXPECT_EQ(notice.BuildStanza()->Str(),
              "<iq id=\"" + attr + "\" type=\"result\" to=\"me@d\"><notice xmlns=\"" + XmppStanzaBuilderExt +
                  "/notice\"><type>starmark-change</type><data>" + text + "</data></notice><req xmlns=\"" + XmppStanzaBuilderExt +
                  "/notice\" id=\"" + attr + "\"/></iq>");
}

TEST(XmppStanzaBuilderTest, IqForms)
{
    XmppIqMessageAck ack;
    ack.id = "42";
    ack.name = "ackflag";
    ack.version = "3.1";
    ack.os = "windows";
    EXPECT_EQ(ack.BuildStanza()->Str(),
              "<iq type=\"result\" id=\"42\"><query xmlns=\"jabber:iq:version\"><name>ackflag</name>"
              "<version>3.1</version><os>windows</os></query></iq>");

    XmppIqNoticeAck noticeAck;
    // Only id and version are set, so ackflag, iq-notice-ackflag and windows come from the record
    // itself. Unlike the ack above, this one also repeats its id in a req child.
    noticeAck.id = "2x";
    noticeAck.version = "v";
    EXPECT_EQ(noticeAck.BuildStanza()->Str(),
              "<iq type=\"result\" id=\"2x\"><query xmlns=\"jabber:iq:version\"><name>ackflag</name>"
              "<iq-name>iq-notice-ackflag</iq-name><os>windows</os><version>v</version></query>"
              "<req xmlns=\"jabber:iq:version\" id=\"2x\"/></iq>");

    XmppIqNotice notice;
    notice.SetId("21");
    // The sender must not show up in the built text.
    notice.SetFrom("not-written@d");
    notice.SetTo("me@d");
    notice.SetType("blacklist-change");
    // The quotes of the JSON text stay as they are, since the data is written as element text and
    // not as an attribute.
    notice.SetData("[{\"status\":\"1\",\"userJid\":\"b@d\"}]");
    EXPECT_EQ(notice.BuildStanza()->Str(),
              "<iq id=\"21\" type=\"result\" to=\"me@d\"><notice xmlns=\"" + XmppStanzaBuilderExt +
                  "/notice\"><type>blacklist-change</type><data>[{\"status\":\"1\",\"userJid\":\"b@d\"}]</data>"
                  "</notice><req xmlns=\"" + XmppStanzaBuilderExt + "/notice\" id=\"21\"/></iq>");
}

TEST(XmppStanzaBuilderTest, RecordsKeepWhatIsSet)
{
    XmppMessageChat message;
    EXPECT_FALSE(message.GetDelayed());
    message.SetDelayed(true);
    message.SetType("chat");
    message.SetStamp("S");
    message.SetErrorType("cancel");
    message.SetSeq("5");
    message.SetPrvSeq("4");
    EXPECT_TRUE(message.SetExtensions({{"a", "1"}}));
    // A successful call replaces the whole map instead of adding to it, so a is gone after this.
    EXPECT_TRUE(message.SetExtensions({{"b", "2"}}));
    // A key that would be written as no element name is refused with its whole map.
    for (const char* key : {"bad key", "a><b", "k\xFF"})
        EXPECT_FALSE(message.SetExtensions({{"c", "3"}, {key, "4"}})) << key;
    EXPECT_TRUE(message.GetDelayed());
    // Joining the values checks five getters at once; a mixed-up pair would change the order of
    // the parts.
    EXPECT_EQ(message.GetType() + message.GetStamp() + message.GetErrorType() + message.GetSeq() + message.GetPrvSeq(),
              "chatScancel54");
    // The refused maps left the stored one untouched: not even their valid key c was taken over.
    EXPECT_EQ(message.GetExtensions(), (std::map<std::string, std::string>{{"b", "2"}}));

    XmppIqNotice notice;
    // Setting and reading through the interface has to work on the record itself.
    IXmppNotice& side = notice;
    side.SetFrom("f");
    side.SetData("d");
    EXPECT_EQ(side.GetFrom() + side.GetData(), "fd");
}
