/*
 * Feeds parsed stanzas straight into the receive tasks for messages, notices, acks and presence,
 * without a server or a session, and checks what each task hands to its callback. The result of
 * HandleStanza tells whether the task took the stanza, and the callback tells whether it was
 * reported. The two can differ: a typing notice and an error presence are taken but not reported.
 * The callbacks copy what they receive into an optional, so an empty optional means that no report
 * came.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ParseStanza.h"
#include "XmppAckTask.h"
#include "XmppIqNotice.h"
#include "XmppIqNoticeReceiveTask.h"
#include "XmppMessageChat.h"
#include "XmppMessageReciveTask.h"
#include "XmppPlatformNamespaces.h"
#include "XmppPresenceReceiveTask.h"
#include "XmppPresenceStatus.h"

using namespace CoreXmpp;

namespace
{
// Read after the test's working folder (with its "platform.cfg") is in place.
std::string XmppReceiveTaskExt()
{
    return XmppPlatformNamespaces::Extension();
}

std::string Notice()
{
    return XmppPlatformNamespaces::Notice();
}

// The task's callback captures this and writes to chat, so a probe has to stay where it was built:
// a copy's task would still fill the original.
struct MessageProbe
{
    std::optional<XmppMessageChat> chat;
    XmppMessageReciveTask task{XmppReceiveTaskExt(), [this](const IXmppMessageChat& received) {
                                   // Starts a fresh record for each report, so no field of an
                                   // earlier one can remain.
                                   chat.emplace();
                                   chat->SetId(received.GetId());
                                   chat->SetType(received.GetType());
                                   chat->SetFrom(received.GetFrom());
                                   chat->SetTo(received.GetTo());
                                   chat->SetBody(received.GetBody());
                                   chat->SetDelayed(received.GetDelayed());
                                   chat->SetStamp(received.GetStamp());
                                   chat->SetSubject(received.GetSubject());
                                   chat->SetSubjectValue(received.GetSubjectValue());
                                   chat->SetExtensions(received.GetExtensions());
                                   chat->SetErrorType(received.GetErrorType());
                                   chat->SetSeq(received.GetSeq());
                                   chat->SetPrvSeq(received.GetPrvSeq());
                               }};
};
}

TEST(XmppMessageReciveTaskTest, ReadsEveryFieldOfAChatMessage)
{
    MessageProbe probe;
    ASSERT_TRUE(probe.task.HandleStanza(ParseStanza(
        "<message id='m1' type='chat' from='b@d/r' to='s@d/t' seq='7' prvSeq='6'>"
        "<body>hi &amp; bye</body><subject value='v'>OrderInfo</subject>"
        "<extension xmlns='" + XmppReceiveTaskExt() + "'><time>1451703845123</time><k>1</k><k>2</k></extension>"
        "<delay xmlns='urn:xmpp:delay' stamp='2016-01-02T03:04:05Z'/></message>")));
    ASSERT_TRUE(probe.chat);
    const XmppMessageChat& chat = *probe.chat;
    EXPECT_EQ(chat.GetId(), "m1");
    EXPECT_EQ(chat.GetType(), "chat");
    EXPECT_EQ(chat.GetFrom(), "b@d/r");
    EXPECT_EQ(chat.GetTo(), "s@d/t");
    EXPECT_EQ(chat.GetSeq(), "7");
    EXPECT_EQ(chat.GetPrvSeq(), "6");
    // The parser has already resolved the entity, so the task reports plain text.
    EXPECT_EQ(chat.GetBody(), "hi & bye");
    EXPECT_EQ(chat.GetSubject(), "OrderInfo");
    EXPECT_EQ(chat.GetSubjectValue(), "v");
    EXPECT_TRUE(chat.GetDelayed());
    // The stamp is passed on as the text it arrived in, not converted to a time.
    EXPECT_EQ(chat.GetStamp(), "2016-01-02T03:04:05Z");
    // Of the two k children the first is kept, so k is 1 and not 2. The time child is an ordinary
    // entry among the extensions.
    const std::map<std::string, std::string> firstValueWins{{"k", "1"}, {"time", "1451703845123"}};
    EXPECT_EQ(chat.GetExtensions(), firstValueWins);
    EXPECT_EQ(chat.GetErrorType(), "");
}

TEST(XmppMessageReciveTaskTest, Variants)
{
    struct Case
    {
        const char* xml;
        // When this is false, the fields after it are not checked.
        bool reported;
        bool delayed;
        const char* errorType;
        const char* type;
    };
    // The error type comes from the error child, not from the message's own type: a chat message
    // with an error child of type error gives chat and error. A delay element counts only in the
    // urn:xmpp:delay namespace, and an empty body is still reported.
    const Case cases[] = {
        // A typing notice: taken, so no other path sees it, but not reported.
        {"<message from='b@d'><composing xmlns='http://jabber.org/protocol/chatstates'/></message>", false, false, "", ""},
        {"<message type='error'><body>x</body><error type='cancel'/></message>", true, false, "cancel", "error"},
        {"<message type='chat'><body>x</body><error type='error'/></message>", true, false, "error", "chat"},
        {"<message><body>x</body><delay xmlns='urn:other' stamp='S'/></message>", true, false, "", ""},
        {"<message><body/><delay xmlns='urn:xmpp:delay' stamp='S'/></message>", true, true, "", ""},
    };
    for (const Case& c : cases)
    {
        // A new probe for each case, so that a report from the previous case cannot pass for this
        // one.
        MessageProbe probe;
        EXPECT_TRUE(probe.task.HandleStanza(ParseStanza(c.xml))) << c.xml;
        ASSERT_EQ(probe.chat.has_value(), c.reported) << c.xml;
        if (!c.reported)
            continue;
        EXPECT_EQ(probe.chat->GetDelayed(), c.delayed) << c.xml;
        EXPECT_EQ(probe.chat->GetErrorType(), c.errorType) << c.xml;
        EXPECT_EQ(probe.chat->GetType(), c.type) << c.xml;
        EXPECT_TRUE(probe.chat->GetExtensions().empty()) << c.xml;
    }
}

TEST(XmppMessageReciveTaskTest, PassesOtherStanzasOn)
{
    MessageProbe probe;
    EXPECT_FALSE(probe.task.HandleStanza(ParseStanza("<presence/>")));
    // The element name alone is not enough: a message in a foreign namespace is left for others.
    EXPECT_FALSE(probe.task.HandleStanza(ParseStanza("<message xmlns='urn:other'><body>x</body></message>")));
    EXPECT_FALSE(probe.chat);
}

TEST(XmppIqNoticeReceiveTaskTest, TakesAnIqWhoseFirstChildIsANotice)
{
    struct Case
    {
        std::string xml;
        // Stands for both the return value and the callback, since this task reports each notice
        // it takes in these cases.
        bool taken;
        const char* type;
        const char* data;
    };
    // The iq type does not decide, as set and result are both taken. What counts is the first
    // child: with a query in front, the iq is refused although a notice follows. Of two type
    // children the last one wins, so a and b give b, the opposite of a message's extensions.
    // Missing data is reported as an empty string.
    const Case cases[] = {
        {"<iq type='set' id='n1' from='d' to='s@d/r'><notice xmlns='" + Notice() +
             "'><type>push</type><data>{\"id\":\"1\"}</data><other/></notice></iq>",
         true, "push", "{\"id\":\"1\"}"},
        {"<iq type='result' id='n1'><notice xmlns='" + Notice() + "'><type>a</type><type>b</type></notice></iq>", true,
         "b", ""},
        {"<iq type='get' id='n1'><query xmlns='jabber:iq:version'/><notice xmlns='" + Notice() + "'/></iq>", false, "",
         ""},
        {"<iq type='set' id='n1'><notice xmlns='urn:other'><type>push</type></notice></iq>", false, "", ""},
        {"<message><notice xmlns='" + Notice() + "'/></message>", false, "", ""},
    };
    for (const Case& c : cases)
    {
        std::optional<XmppIqNotice> notice;
        XmppIqNoticeReceiveTask task(Notice(), [&](const IXmppNotice& received) {
            notice.emplace();
            notice->SetId(received.GetId());
            notice->SetFrom(received.GetFrom());
            notice->SetTo(received.GetTo());
            notice->SetType(received.GetType());
            notice->SetData(received.GetData());
        });
        EXPECT_EQ(task.HandleStanza(ParseStanza(c.xml)), c.taken) << c.xml;
        ASSERT_EQ(notice.has_value(), c.taken) << c.xml;
        if (!c.taken)
            continue;
        EXPECT_EQ(notice->GetId(), "n1");
        EXPECT_EQ(notice->GetType(), c.type) << c.xml;
        EXPECT_EQ(notice->GetData(), c.data) << c.xml;
    }
}

TEST(XmppAckTaskTest, TopLevelAcks)
{
    // An ack without an id is still reported, with an empty string. The optional keeps that apart
    // from no report at all.
    const std::pair<const char*, const char*> cases[] = {{"<ack id='1abc'/>", "1abc"}, {"<ack/>", ""}};
    for (const auto& [xml, id] : cases)
    {
        std::optional<std::string> ackId;
        XmppAckTask task([&](const std::string& received) { ackId = received; });
        EXPECT_TRUE(task.HandleStanza(ParseStanza(xml)));
        EXPECT_EQ(ackId, std::optional<std::string>(id)) << xml;
    }
    // The callback fails the test when called, so an ack in a foreign namespace must be neither
    // taken nor reported.
    XmppAckTask task([](const std::string&) { ADD_FAILURE(); });
    EXPECT_FALSE(task.HandleStanza(ParseStanza("<ack xmlns='urn:other' id='1'/>")));
}

TEST(XmppPresenceReceiveTaskTest, ShowValuesAndSender)
{
    struct Case
    {
        const char* xml;
        // A value of -1 is this table's own mark for a presence that is taken but not reported.
        int show;
    };
    // A missing show and an unknown one such as odd both give 5. The type goes before the show: an
    // unavailable presence with dnd gives 0, not 4.
    const Case cases[] = {
        {"<presence from='b@d/r'/>", 5},
        {"<presence from='b@d/r'><show>away</show></presence>", 3},
        {"<presence from='b@d/r'><show>xa</show></presence>", 2},
        {"<presence from='b@d/r'><show>dnd</show></presence>", 4},
        {"<presence from='b@d/r'><show>chat</show></presence>", 6},
        {"<presence from='b@d/r'><show>odd</show></presence>", 5},
        {"<presence from='b@d/r' type='unavailable'><show>dnd</show></presence>", 0},
        {"<presence from='b@d/r' type='error'/>", -1},
    };
    for (const Case& c : cases)
    {
        std::optional<XmppPresenceStatus> presence;
        XmppPresenceReceiveTask task([&](const IXmppPresenceStatus& received) {
            presence.emplace(received.GetShow());
            presence->SetJid(received.GetJid());
        });
        EXPECT_TRUE(task.HandleStanza(ParseStanza(c.xml))) << c.xml;
        if (c.show < 0)
        {
            EXPECT_FALSE(presence) << c.xml;
            continue;
        }
        ASSERT_TRUE(presence) << c.xml;
        EXPECT_EQ(presence->GetShow(), c.show) << c.xml;
        EXPECT_EQ(presence->GetJid(), "b@d/r");
    }
}
