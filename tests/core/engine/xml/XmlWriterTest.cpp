/*
 * Builds XmlElement trees, writes them with XmlWriter and compares the result with exact strings,
 * which fixes attribute order, escaping and the places where xmlns appears. Two tests also feed
 * the written bytes to an XmlStreamParser after a stream header and compare what its element
 * handler receives. The others cover the header and footer, very deep trees and the rule for
 * element names.
 */
#include <gtest/gtest.h>

#include "XmlStreamParser.h"
#include "XmlWriter.h"

TEST(XmlWriterTest, WritesAttributesInOrderAndNamespacesOnlyWhereTheyChange)
{
    XmlElement iq("iq");
    iq.SetAttr("type", "result");
    iq.SetAttr("id", "7");
    // Setting an attribute a second time replaces its value in place: `type` stays ahead of `id`
    // and reads `set`, with no duplicate, which XML forbids.
    iq.SetAttr("type", "set");
    XmlElement& query = iq.AddChild("query", "jabber:iq:version");
    query.AddChild("name", "jabber:iq:version").SetText("a");
    // Both children repeat the namespace of `query`, so they carry no xmlns; `query` declares one
    // because it differs from `iq`.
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
    // A parser turns a raw line feed or tab in an attribute into a space, and a raw carriage
    // return anywhere into a line feed, so attributes escape all three and text just the last. The
    // control character case passes its length, 6, because the literal holds a NUL.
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
            // The cast matters where char is signed: the UTF-8 bytes of `在线` would be negative
            // there and fall below 0x20.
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

TEST(XmlWriterTest, WritesWellFormedUtf8OnlyWhateverTheCallerGave)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case
    {
        std::string given;
        std::string written;
    };
    // A sequence cut short becomes one U+FFFD: `\xE4\xBD` before `x` or the end counts once. Bytes
    // that can start no valid sequence are replaced one by one, so a surrogate gives three and
    // `\xF4\x90\x80\x80`, above U+10FFFF, gives four. U+FFFE and U+FFFF are proper UTF-8 but not
    // XML characters, so they vanish.
    const Case cases[] = {
        {"\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80 \xC3\xA9", "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80 \xC3\xA9"},
        // A lone surrogate as a wide string turns it into UTF-8.
        {"a\xED\xA0\x80z", "a" + fffd + fffd + fffd + "z"},
        {"a\xE4\xBD", "a" + fffd},
        {"\x80x\xBF", fffd + "x" + fffd},
        {"\xC0\xAF", fffd + fffd},
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"\xF8\x88\x80\x80\x80", fffd + fffd + fffd + fffd + fffd},
        {"\xE4\xBDx", fffd + "x"},
        {"\xEF\xBF\xBE\xEF\xBF\xBFok", "ok"},
    };
    for (const Case& c : cases)
    {
        XmlElement message("message");
        message.SetAttr("to", c.given);
        message.AddChild("body").SetText(c.given);
        EXPECT_EQ(XmlWriter::EscapeText(c.given), c.written) << c.given;

        // The peer's parser takes what was written and reads the replaced texts.
        std::vector<XmlElement> parsed;
        XmlStreamParser parser;
        parser.SetHandlers(nullptr, [&parsed](const XmlElement& e) { parsed.push_back(e); }, nullptr, nullptr);
        const std::string stream = XmlWriter::StreamHeader(XmppNamespaces::Client, {}) + message.Str();
        ASSERT_TRUE(parser.Feed(stream.data(), stream.size())) << c.given;
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_EQ(parsed[0].GetAttr("to"), c.written);
        EXPECT_EQ(parsed[0].GetChildren()[0].GetText(), c.written);
    }
}

TEST(XmlWriterTest, TreesOfAnyDepthAreCopiedWrittenAndFreed)
{
    // Far deeper than the stack could follow by recursion, above all under the sanitizers.
    const int depth = 300000;
    XmlElement root("a");
    XmlElement* tip = &root;
    for (int level = 1; level < depth; ++level)
        tip = &tip->AddChild("a");
    tip->SetText("x");

    XmlElement copy = root;
    const std::string written = copy.Str();
    std::string expected;
    for (int level = 0; level < depth; ++level)
        expected += "<a>";
    expected += "x";
    for (int level = 0; level < depth; ++level)
        expected += "</a>";
    EXPECT_EQ(written, expected);
    EXPECT_EQ(root.Str(), expected);

    // Assigning a single element releases the deep tree of `copy` here, while `root` is freed at
    // the end of the test.
    copy = XmlElement("b");
    EXPECT_EQ(copy.Str(), "<b/>");
}

TEST(XmlWriterTest, OnlyXmlNamesWithoutAColonCanBeElementNames)
{
    struct Case
    {
        std::string name;
        bool accepted;
    };
    // `\xCC\x80` is a combining accent, allowed after the first character of a name. XML itself
    // permits a colon, but it is refused here because it would read as a namespace prefix.
    const Case cases[] = {
        {"time", true},       {"orderId", true},     {"_a-b.c9", true},  {"订单", true},
        {"a\xCC\x80", true},  {"bad key", false},    {"a><b", false},    {"k\xFF", false},
        {"", false},          {"1a", false},         {"-a", false},      {"a:b", false},
        {"\xED\xA0\x80", false}, {"a\xE4\xBD", false}, {"a\"", false},   {"a/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlWriter::IsName(c.name), c.accepted) << c.name;
}
