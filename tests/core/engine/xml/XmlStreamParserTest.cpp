#include <gtest/gtest.h>

#include "XmlStreamParser.h"
#include "XmlWriter.h"

namespace
{
const std::string Header =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
    "xmlns:stream='http://etherx.jabber.org/streams' from='d' id='s1' version='1.0'>";

// Records what the parser hands over.
class Recorder
{
public:
    explicit Recorder(XmlStreamParser& parser)
    {
        parser.SetHandlers([this](const XmlElement& header) { headers.push_back(header); },
                           [this](const XmlElement& stanza) { stanzas.push_back(stanza); },
                           [this] { ++ends; },
                           [this](const std::string& reason) { errors.push_back(reason); });
    }

    std::vector<XmlElement> headers;
    std::vector<XmlElement> stanzas;
    std::vector<std::string> errors;
    int ends = 0;
};
}

TEST(XmlStreamParserTest, HandsOverEachTopLevelElementWholeWhateverTheSplit)
{
    const std::string stream = Header +
                               "<message to='a@d/r' id='1'><body>h&amp;i 你好</body>"
                               "<extension xmlns='http://im'><time>5</time></extension></message> "
                               "<ack id='1x'/><presence/></stream:stream>";
    for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7), stream.size()})
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        for (std::size_t at = 0; at < stream.size(); at += piece)
            ASSERT_TRUE(parser.Feed(stream.data() + at, std::min(piece, stream.size() - at)));

        ASSERT_EQ(recorder.headers.size(), 1u) << piece;
        EXPECT_EQ(recorder.headers[0].GetAttr("id"), "s1");
        EXPECT_EQ(recorder.headers[0].GetAttr("version"), "1.0");
        ASSERT_EQ(recorder.stanzas.size(), 3u) << piece;
        const XmlElement& message = recorder.stanzas[0];
        EXPECT_TRUE(message.Is("message", "jabber:client"));
        EXPECT_EQ(message.FirstChild("body", "jabber:client")->GetText(), "h&i 你好");
        const XmlElement* extension = message.FirstChild("extension", "http://im");
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->FirstChild("time", "http://im")->GetText(), "5");
        EXPECT_TRUE(recorder.stanzas[1].Is("ack", "jabber:client"));
        EXPECT_EQ(recorder.stanzas[1].GetAttr("id"), "1x");
        EXPECT_EQ(recorder.ends, 1);
        EXPECT_TRUE(recorder.errors.empty());
    }
}

TEST(XmlStreamParserTest, ResolvesPrefixesAndGivesUnqualifiedElementsTheDefaultNamespace)
{
    XmlStreamParser parser("jabber:server");
    Recorder recorder(parser);
    const std::string stream =
        "<stream:stream xmlns:stream='http://etherx.jabber.org/streams' xmlns:x='urn:x'>"
        "<x:a xml:lang='en'><b/><c xmlns='urn:c'><d/></c></x:a><stream:error/>";
    ASSERT_TRUE(parser.Feed(stream.data(), stream.size()));
    ASSERT_EQ(recorder.stanzas.size(), 2u);
    const XmlElement& a = recorder.stanzas[0];
    EXPECT_TRUE(a.Is("a", "urn:x"));
    EXPECT_EQ(a.GetAttr("xml:lang"), "en");
    EXPECT_TRUE(a.GetChildren()[0].Is("b", "jabber:server"));
    EXPECT_TRUE(a.GetChildren()[1].Is("c", "urn:c"));
    EXPECT_TRUE(a.GetChildren()[1].FirstElement()->Is("d", "urn:c"));
    EXPECT_TRUE(recorder.stanzas[1].Is("error", XmppNamespaces::Stream));
}

TEST(XmlStreamParserTest, GarbageFailsOnceAndStopsTheStream)
{
    const std::string inputs[] = {
        "HTTP/1.1 200 OK\r\n\r\n",
        Header + "<message><body>x</message>",
        Header + "<a/>\xff\xfe<b/>",
        "<html><body/></html>",
        "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY e 'x'>]><stream:stream/>",
    };
    for (const std::string& input : inputs)
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        EXPECT_FALSE(parser.Feed(input.data(), input.size())) << input;
        EXPECT_FALSE(parser.Feed(Header.data(), Header.size()));
        EXPECT_EQ(recorder.errors.size(), 1u) << input;
        EXPECT_TRUE(parser.HasFailed());
    }
}

TEST(XmlStreamParserTest, RestartFromAHandlerReadsTheRestOfThePieceAsANewDocument)
{
    const std::string stream = Header + "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>" + Header +
                               "<features/>" + "<x>1</x>";
    for (std::size_t piece : {std::size_t(3), stream.size()})
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        parser.SetHandlers([&recorder](const XmlElement& header) { recorder.headers.push_back(header); },
                           [&](const XmlElement& stanza) {
                               recorder.stanzas.push_back(stanza);
                               if (stanza.GetName() == "success")
                                   parser.Restart();
                           },
                           nullptr, [&recorder](const std::string& reason) { recorder.errors.push_back(reason); });
        for (std::size_t at = 0; at < stream.size(); at += piece)
            ASSERT_TRUE(parser.Feed(stream.data() + at, std::min(piece, stream.size() - at)));
        EXPECT_TRUE(recorder.errors.empty());
        EXPECT_EQ(recorder.headers.size(), 2u);
        ASSERT_EQ(recorder.stanzas.size(), 3u);
        EXPECT_EQ(recorder.stanzas[2].GetText(), "1");
    }
}

TEST(XmlStreamParserTest, StopEndsParsingWithoutAnError)
{
    XmlStreamParser parser;
    Recorder recorder(parser);
    parser.SetHandlers(nullptr, [&](const XmlElement& stanza) {
        recorder.stanzas.push_back(stanza);
        parser.Stop();
    }, nullptr, [&recorder](const std::string& reason) { recorder.errors.push_back(reason); });
    const std::string stream = Header + "<a/><b/>garbage<<";
    EXPECT_TRUE(parser.Feed(stream.data(), stream.size()));
    EXPECT_EQ(recorder.stanzas.size(), 1u);
    EXPECT_TRUE(recorder.errors.empty());
}
