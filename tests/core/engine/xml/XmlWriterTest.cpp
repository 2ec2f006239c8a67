#include <gtest/gtest.h>

#include "XmlStreamParser.h"
#include "XmlWriter.h"

TEST(XmlWriterTest, WritesAttributesInOrderAndNamespacesOnlyWhereTheyChange)
{
    XmlElement iq("iq");
    iq.SetAttr("type", "result");
    iq.SetAttr("id", "7");
    iq.SetAttr("type", "set");
    XmlElement& query = iq.AddChild("query", "jabber:iq:version");
    query.AddChild("name", "jabber:iq:version").SetText("a");
    query.AddChild("empty", "jabber:iq:version");
    iq.AddChild("req").SetAttr("id", "7");

    EXPECT_EQ(XmlWriter::Write(iq),
              "<iq type=\"set\" id=\"7\"><query xmlns=\"jabber:iq:version\"><name>a</name><empty/></query>"
              "<req id=\"7\"/></iq>");
}

TEST(XmlWriterTest, StreamElementsUseTheDeclaredPrefix)
{
    XmlElement error("error", XmppNamespaces::Stream);
    error.AddChild("conflict", XmppNamespaces::StreamErrors);
    EXPECT_EQ(error.Str(),
              "<stream:error><conflict xmlns=\"urn:ietf:params:xml:ns:xmpp-streams\"/></stream:error>");
}

TEST(XmlWriterTest, HostileTextsCannotChangeTheStructure)
{
    struct Case
    {
        std::string value;
        std::string attribute;
        std::string text;
    };
    const Case cases[] = {
        {"\"/><message to='x'>", "&quot;/&gt;&lt;message to=&apos;x&apos;&gt;", "\"/&gt;&lt;message to='x'&gt;"},
        {"a&b", "a&amp;b", "a&amp;b"},
        {"]]>", "]]&gt;", "]]&gt;"},
        {std::string("a\x01\x1f" "b\0c", 6), "abc", "abc"},
        {"l1\nl2\tx\r", "l1&#10;l2&#9;x&#13;", "l1\nl2\tx&#13;"},
        {"在线", "在线", "在线"},
    };
    for (const Case& c : cases)
    {
        XmlElement element("ack");
        element.SetAttr("id", c.value);
        element.SetText(c.value);
        EXPECT_EQ(element.Str(), "<ack id=\"" + c.attribute + "\">" + c.text + "</ack>") << c.value;

        // What the writer produced reads back as the same values (less forbidden characters).
        XmlElement parsed("none");
        XmlStreamParser parser;
        parser.SetHandlers(nullptr, [&parsed](const XmlElement& e) { parsed = e; }, nullptr, nullptr);
        const std::string stream = XmlWriter::StreamHeader(XmppNamespaces::Client, {}) + element.Str();
        ASSERT_TRUE(parser.Feed(stream.data(), stream.size())) << c.value;
        std::string expected;
        for (char ch : c.value)
        {
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r')
                expected += ch;
        }
        EXPECT_EQ(parsed.GetAttr("id"), expected);
        EXPECT_EQ(parsed.GetText(), expected);
    }
}

TEST(XmlWriterTest, StreamHeaderEscapesItsAttributes)
{
    EXPECT_EQ(XmlWriter::StreamHeader(XmppNamespaces::Client, {{"to", "d\"x"}, {"version", "1.0"}}),
              "<?xml version='1.0'?><stream:stream xmlns=\"jabber:client\" "
              "xmlns:stream=\"http://etherx.jabber.org/streams\" to=\"d&quot;x\" version=\"1.0\">");
    EXPECT_EQ(XmlWriter::StreamFooter(), "</stream:stream>");
}
