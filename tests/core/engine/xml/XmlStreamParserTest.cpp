/*
 * Feeds XML streams to XmlStreamParser in pieces of various sizes and checks which headers,
 * stanzas, ends, skips and errors come out. A Recorder attached to the parser collects what the
 * handlers receive, and the tests compare its vectors with what the input should give. The input
 * mostly starts with Header, which opens a stream, so the elements after it are its direct
 * children and arrive as stanzas. The later tests go to the limits: nesting, size, numbers of
 * attributes and children, and tags far longer than a piece. A failure is final for a parser, so
 * each case gets a new one.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "XmlStreamParser.h"
#include "XmlWriter.h"

namespace
{
// The stream element is left open, as in a live session, where it closes only at the end. Its
// default namespace is the one that unprefixed stanzas inherit.
const std::string Header =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
    "xmlns:stream='http://etherx.jabber.org/streams' from='d' id='s1' version='1.0'>";

// Records what the parser hands over.
class Recorder
{
public:
    // The handlers hold a pointer to this Recorder, so it must stay in place for as long as the
    // parser is fed. A test may call SetHandlers again to replace them.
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
    // Holds an entity, three-byte characters, a nested default namespace and a blank between
    // stanzas: things that a cut or a careless reader could spoil.
    const std::string stream = Header +
                               "<message to='a@d/r' id='1'><body>h&amp;i 你好</body>"
                               "<extension xmlns='http://im'><time>5</time></extension></message> "
                               "<ack id='1x'/><presence/></stream:stream>";
    // With pieces of one byte every token, including &amp;amp; and each Chinese character, is cut
    // at every possible place; with the last size the whole stream comes in one call.
    for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7), stream.size()})
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        for (std::size_t at = 0; at < stream.size(); at += piece)
            ASSERT_TRUE(parser.Feed(stream.data() + at, std::min(piece, stream.size() - at)));

        ASSERT_EQ(recorder.headers.size(), 1u) << piece;
        EXPECT_EQ(recorder.headers[0].GetAttr("id"), "s1");
        EXPECT_EQ(recorder.headers[0].GetAttr("version"), "1.0");
        // Message, ack and presence. The blank after the message is not handed over as anything.
        ASSERT_EQ(recorder.stanzas.size(), 3u) << piece;
        const XmlElement& message = recorder.stanzas[0];
        EXPECT_TRUE(message.Is("message", "jabber:client"));
        EXPECT_EQ(message.FirstChild("body", "jabber:client")->GetText(), "h&i 你好");
        const XmlElement* extension = message.FirstChild("extension", "http://im");
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->FirstChild("time", "http://im")->GetText(), "5");
        EXPECT_TRUE(recorder.stanzas[1].Is("ack", "jabber:client"));
        EXPECT_EQ(recorder.stanzas[1].GetAttr("id"), "1x");
        // Comes from the closing stream tag, which ends the stream without an error.
        EXPECT_EQ(recorder.ends, 1);
        EXPECT_TRUE(recorder.errors.empty());
    }
}

TEST(XmlStreamParserTest, ResolvesPrefixesAndGivesUnqualifiedElementsTheDefaultNamespace)
{
    // This stream declares no default namespace, so the one given to the constructor applies to
    // elements without a prefix.
    XmlStreamParser parser("jabber:server");
    Recorder recorder(parser);
    const std::string stream =
        "<stream:stream xmlns:stream='http://etherx.jabber.org/streams' xmlns:x='urn:x'>"
        "<x:a xml:lang='en'><b/><c xmlns='urn:c'><d/></c></x:a><stream:error/>";
    ASSERT_TRUE(parser.Feed(stream.data(), stream.size()));
    ASSERT_EQ(recorder.stanzas.size(), 2u);
    const XmlElement& a = recorder.stanzas[0];
    EXPECT_TRUE(a.Is("a", "urn:x"));
    // The xml prefix is bound by the namespace standard itself and needs no declaration. The
    // attribute answers only under that namespace, as the plain lookup below it shows.
    EXPECT_EQ(a.GetAttr("lang", XmppNamespaces::Xml), "en");
    EXPECT_EQ(a.GetAttr("lang"), "");
    // The prefix of the parent is not inherited: b has none, so it falls back to the parser's
    // default, while c and its child d take the namespace c declares.
    EXPECT_TRUE(a.GetChildren()[0].Is("b", "jabber:server"));
    EXPECT_TRUE(a.GetChildren()[1].Is("c", "urn:c"));
    EXPECT_TRUE(a.GetChildren()[1].FirstElement()->Is("d", "urn:c"));
    EXPECT_TRUE(recorder.stanzas[1].Is("error", XmppNamespaces::Stream));
}

TEST(XmlStreamParserTest, GarbageFailsOnceAndStopsTheStream)
{
    // In order: no XML at all, a closing tag that does not match, bytes that are not UTF-8, a root
    // that is not a stream, and a document type declaration.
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
        // Even a correct header is refused after a failure, and the error count below shows that
        // this second refusal is not reported again.
        EXPECT_FALSE(parser.Feed(Header.data(), Header.size()));
        EXPECT_EQ(recorder.errors.size(), 1u) << input;
        EXPECT_TRUE(parser.HasFailed());
    }
}

TEST(XmlStreamParserTest, RestartFromAHandlerReadsTheRestOfThePieceAsANewDocument)
{
    // Two documents in a row, the first never closed, as when XMPP starts a new stream after a
    // successful login. The second begins with an XML declaration, which is allowed only at the
    // start of a document, so without the restart it would be an error.
    const std::string stream = Header + "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>" + Header +
                               "<features/>" + "<x>1</x>";
    // In one piece, the second header is already in the buffer when the handler calls Restart, and
    // the parser has to carry the unread rest over. In pieces of three bytes the change falls
    // between or inside calls.
    for (std::size_t piece : {std::size_t(3), stream.size()})
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        // Replaces the Recorder's own handlers, because the stanza handler must also restart the
        // parser while it is still inside Feed.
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
        // One stanza from the first document and two from the second.
        ASSERT_EQ(recorder.stanzas.size(), 3u);
        EXPECT_EQ(recorder.stanzas[2].GetText(), "1");
    }
}

TEST(XmlStreamParserTest, RestartBetweenPiecesBeginsANewDocumentAtOnce)
{
    XmlStreamParser parser;
    Recorder recorder(parser);
    // Ends inside a start tag. Restart must drop this half-read b, or the second header would be
    // read as part of it.
    const std::string first = Header + "<a/><b";
    ASSERT_TRUE(parser.Feed(first.data(), first.size()));
    parser.Restart();
    const std::string second = Header + "<c/>";
    ASSERT_TRUE(parser.Feed(second.data(), second.size()));
    EXPECT_EQ(recorder.headers.size(), 2u);
    ASSERT_EQ(recorder.stanzas.size(), 2u);
    EXPECT_EQ(recorder.stanzas[1].GetName(), "c");
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(XmlStreamParserTest, StopEndsParsingWithoutAnError)
{
    XmlStreamParser parser;
    Recorder recorder(parser);
    // Stop is called from within Feed, on the first stanza. The header and end handlers are null,
    // so the stream header passes without being reported.
    parser.SetHandlers(nullptr, [&](const XmlElement& stanza) {
        recorder.stanzas.push_back(stanza);
        parser.Stop();
    }, nullptr, [&recorder](const std::string& reason) { recorder.errors.push_back(reason); });
    const std::string stream = Header + "<a/><b/>garbage<<";
    // Feed still answers true: the b and the malformed text after it are ignored, not judged.
    EXPECT_TRUE(parser.Feed(stream.data(), stream.size()));
    EXPECT_EQ(recorder.stanzas.size(), 1u);
    EXPECT_TRUE(recorder.errors.empty());
}

namespace
{
// Nested(2, "x") gives <a><a>x</a></a>, so the result is as deep as the first argument.
std::string Nested(int depth, const std::string& inside)
{
    std::string stanza;
    for (int level = 0; level < depth; ++level)
        stanza += "<a>";
    stanza += inside;
    for (int level = 0; level < depth; ++level)
        stanza += "</a>";
    return stanza;
}

// Feeds in pieces of changing sizes; answers the bytes taken until the parser failed.
std::size_t FeedInPieces(XmlStreamParser& parser, const std::string& input)
{
    // The sizes take turns, so one input is cut into both tiny and large pieces and the cuts fall
    // at changing places.
    const std::size_t sizes[] = {1, 4093, 16384, 70000, 7};
    std::size_t at = 0;
    for (std::size_t turn = 0; at < input.size(); ++turn)
    {
        const std::size_t piece = std::min(sizes[turn % 5], input.size() - at);
        // Moved on before the call, so the piece on which the parser failed counts as taken in
        // full.
        at += piece;
        if (!parser.Feed(input.data() + at - piece, piece))
            break;
    }
    return at;
}
}

TEST(XmlStreamParserTest, AStanzaNestedPastTheLimitIsSkippedOnceAndTheStreamGoesOn)
{
    struct Case
    {
        int depth;
        std::size_t skips;
        std::size_t errors;
        std::size_t stanzas;
    };
    // Each row gives depth, skips, errors and stanzas. Two stanzas are m and after; one is after
    // alone, as m was skipped. At depth 200000 the stanza is about 1.4 MB: it is first skipped for
    // its depth, then its size ends the stream, so after is never reached.
    const Case cases[] = {{XmlStreamParser::MaxStanzaDepth, 0, 0, 2},
                          {XmlStreamParser::MaxStanzaDepth + 1, 1, 0, 1},
                          {100000, 1, 0, 1},
                          // Past the size limit as well: only a hostile server comes near it.
                          {200000, 1, 1, 0}};
    for (const Case& c : cases)
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        std::vector<std::string> skips;
        parser.SetSkipHandler([&skips](const std::string& reason) { skips.push_back(reason); });
        // Declarations inside the skipped stanza end with it.
        FeedInPieces(parser, Header + "<m xmlns:p='urn:p'>" + Nested(c.depth - 1, "x") + "</m><after p='1'/>");
        EXPECT_EQ(skips.size(), c.skips) << c.depth;
        EXPECT_EQ(recorder.errors.size(), c.errors) << c.depth;
        ASSERT_EQ(recorder.stanzas.size(), c.stanzas) << c.depth;
        if (c.stanzas > 0)
        {
            // The p here is a plain attribute that merely shares its name with the prefix declared
            // in the skipped stanza.
            EXPECT_EQ(recorder.stanzas.back().GetAttr("p"), "1") << c.depth;
        }
    }
    // A prefix the skipped stanza declared is unbound after it.
    XmlStreamParser parser;
    Recorder recorder(parser);
    // Here the m adds one level to a nesting that is already at the limit, so it is skipped. The
    // p:after that follows then uses a prefix bound nowhere, which is the one error expected.
    FeedInPieces(parser, Header + "<m xmlns:p='urn:p'>" + Nested(XmlStreamParser::MaxStanzaDepth, "x") +
                             "</m><p:after/>");
    EXPECT_EQ(recorder.errors.size(), 1u);
}

TEST(XmlStreamParserTest, AttributesKeepTheirNamespacesAndOnlyUnqualifiedOnesAnswerPlainNames)
{
    struct Case
    {
        std::string name;
        std::string stanza;
        std::string plainFrom;
        std::string forgedFrom;
    };
    // The columns are the case's name, the stanza, the value expected for the plain from, and the
    // one expected for from in urn:p. An empty plain value also means that HasAttr must say no.
    const Case cases[] = {
        {"forged before the real one", "<message xmlns:p='urn:p' p:from='admin@im.test/x' from='b@d/r'/>", "b@d/r",
         "admin@im.test/x"},
        {"forged alone", "<message xmlns:p='urn:p' p:from='admin@im.test/x'/>", "", "admin@im.test/x"},
        {"prefix bound on the stream", "<message p:from='admin@im.test/x' from='b@d/r'/>", "b@d/r",
         "admin@im.test/x"},
        {"default namespace declared", "<message xmlns='jabber:client' xmlns:p='urn:p' p:from='x' from='b@d/r'/>",
         "b@d/r", "x"},
    };
    // Binds p on the stream itself, for the case whose stanza uses the prefix without declaring
    // it.
    const std::string header = "<stream:stream xmlns='jabber:client' xmlns:p='urn:p' "
                               "xmlns:stream='http://etherx.jabber.org/streams'>";
    for (const Case& c : cases)
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        const std::string input = header + c.stanza;
        ASSERT_TRUE(parser.Feed(input.data(), input.size())) << c.name;
        ASSERT_EQ(recorder.stanzas.size(), 1u) << c.name;
        const XmlElement& stanza = recorder.stanzas[0];
        EXPECT_EQ(stanza.GetAttr("from"), c.plainFrom) << c.name;
        EXPECT_EQ(stanza.HasAttr("from"), !c.plainFrom.empty()) << c.name;
        EXPECT_EQ(stanza.GetAttr("from", "urn:p"), c.forgedFrom) << c.name;
        // Written and read again, each attribute keeps its namespace.
        XmlStreamParser again;
        Recorder reread(again);
        // The stanza is put under the same header again, so any prefix the writer uses has to be
        // declared either there or in its own output.
        const std::string written = header + XmlWriter::Write(stanza);
        ASSERT_TRUE(again.Feed(written.data(), written.size())) << written;
        ASSERT_EQ(reread.stanzas.size(), 1u) << c.name;
        // Compares the whole lists, so the order of the attributes has to survive as well as
        // names, namespaces and values.
        EXPECT_EQ(reread.stanzas[0].GetAttrs(), stanza.GetAttrs()) << written;
    }
}

TEST(XmlStreamParserTest, TagsThatAreNotNamespaceWellFormedFailTheStream)
{
    // These are well-formed as plain XML; only the namespace rules refuse them. They cover unbound
    // prefixes, two prefixes for one URI that make two attributes the same, also when one binding
    // is inherited, an empty URI for a prefix, misuse of the reserved xml and xmlns, and names
    // with two colons.
    const std::string stanzas[] = {
        "<message q:from='x'/>",
        "<q:message/>",
        "<message xmlns:a='urn:u' xmlns:b='urn:u' a:from='1' b:from='2'/>",
        "<message xmlns:a='urn:u' a:from='1' xmlns:b='urn:u'><b b:from='2' a:from='3'/></message>",
        "<message xmlns:a=''/>",
        "<message xmlns:xmlns='urn:u'/>",
        "<message xmlns:x='http://www.w3.org/XML/1998/namespace'/>",
        "<message xmlns:xml='urn:u'/>",
        "<a:b:c xmlns:a='urn:u'/>",
        "<message a:b:c='1' xmlns:a='urn:u'/>",
    };
    for (const std::string& stanza : stanzas)
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        // The refusal has to come with the start tag, before any stanza is handed over.
        const std::string input = Header + stanza;
        EXPECT_FALSE(parser.Feed(input.data(), input.size())) << stanza;
        EXPECT_EQ(recorder.errors.size(), 1u) << stanza;
        EXPECT_TRUE(recorder.stanzas.empty()) << stanza;
    }
}

TEST(XmlStreamParserTest, ElementsOfAStanzaShareOneCopyOfEachNamespace)
{
    // A namespace bomb: a long URI over many empty children.
    const std::string uri = "urn:" + std::string(60000, 'u');
    // The same URI is declared twice, once for the prefix p and once as the default of x, so
    // sharing has to work across declarations with equal text.
    std::string stanza = "<message xmlns:p='" + uri + "'><x xmlns='" + uri + "'>";
    for (int i = 0; i < 15000; ++i)
        stanza += "<a p:k=''/>";
    stanza += "</x></message><after/>";
    XmlStreamParser parser;
    Recorder recorder(parser);
    FeedInPieces(parser, Header + stanza);
    ASSERT_EQ(recorder.stanzas.size(), 2u);
    const XmlElement& x = recorder.stanzas[0].GetChildren()[0];
    ASSERT_EQ(x.GetChildren().size(), 15000u);
    for (const XmlElement& child : x.GetChildren())
    {
        // Compares addresses, not text: a child and its parent must refer to the same string
        // object. The attribute's pointer must lead there too, although its namespace came through
        // the other declaration.
        ASSERT_EQ(&child.GetNamespace(), &x.GetNamespace());
        ASSERT_EQ(child.GetAttrs()[0].ns.get(), &x.GetNamespace());
    }
    // Written again, the URI is declared once more, not once per child.
    EXPECT_LT(XmlWriter::Write(recorder.stanzas[0]).size(), stanza.size() + uri.size());
}

TEST(XmlStreamParserTest, StanzaSizeIsBoundedWhileManySmallStanzasAndKeepAlivesAreNot)
{
    const std::int64_t limit = XmlStreamParser::MaxStanzaBytes;
    const std::string open = "<message><body>";
    const std::string close = "</body></message>";
    // Sized so that opening tags, filler and closing tags together are exactly the limit.
    const std::string filler(static_cast<std::size_t>(limit) - open.size() - close.size(), 'x');
    struct Case
    {
        std::string name;
        std::string stanzas;
        std::size_t delivered;
        bool refused;
    };
    // The columns are name, input, stanzas delivered, and whether the parser refuses. One byte too
    // many loses the following stanza as well, because the failure ends the stream.
    const Case cases[] = {
        {"at the limit", open + filler + close + "<after/>", 2, false},
        {"one past the limit", open + filler + "y" + close + "<after/>", 0, true},
        {"small stanzas and keep-alives beyond it in all", [&] {
             // Each small stanza is followed by blanks and line breaks, as keep-alives are. All
             // 40000 must arrive, so the limit holds for one stanza and not for the stream.
             std::string many;
             for (int i = 0; i < 40000; ++i)
                 many += "<presence id='" + std::to_string(i) + "'/>\n \n";
             return many;
         }(), 40000, false},
        {"a start tag that never ends", "<message to='" + std::string(3 * limit, 'x'), 0, true},
        {"text outside stanzas", std::string(3 * limit, 'x'), 0, true},
    };
    for (const Case& c : cases)
    {
        XmlStreamParser parser;
        Recorder recorder(parser);
        const std::size_t taken = FeedInPieces(parser, Header + c.stanzas);
        EXPECT_EQ(recorder.stanzas.size(), c.delivered) << c.name;
        EXPECT_EQ(recorder.errors.size(), c.refused ? 1u : 0u) << c.name;
        if (c.refused)
        {
            // The parser has to give up near the limit and not after reading all three times the
            // limit. The margin allows for the largest piece, 70000 bytes, which is counted whole,
            // and another 64 KiB.
            EXPECT_LE(taken, Header.size() + limit + 70000 + 64 * 1024) << c.name;
        }
    }
}

// Comparing every pair of names to find repeats would take about 800 million comparisons for 40000
// attributes.
TEST(XmlStreamParserTest, AStanzaWithTensOfThousandsOfAttributesArrivesWhole)
{
    std::string stanza = "<message";
    for (int i = 0; i < 40000; ++i)
        stanza += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    stanza += "/>";
    XmlStreamParser parser;
    Recorder recorder(parser);
    // The second message repeats an attribute name. It ends the stream, which is why one stanza
    // and one error are expected.
    FeedInPieces(parser, Header + stanza + "<message a='1' a='2'/>");
    ASSERT_EQ(recorder.stanzas.size(), 1u);
    const std::vector<XmlElement::Attribute>& attrs = recorder.stanzas[0].GetAttrs();
    ASSERT_EQ(attrs.size(), 40000u);
    // Attributes keep the order of the input, so the last index holds the last name.
    EXPECT_EQ(attrs[39999], XmlElement::Attribute("a39999", "39999"));
    EXPECT_EQ(recorder.stanzas[0].GetAttr("a12345"), "12345");
    // A repeated name is still refused.
    EXPECT_EQ(recorder.errors.size(), 1u);
}

TEST(XmlStreamParserTest, StanzasAfterALongStartTagArriveWithThePieceThatEndsTheTag)
{
    // Far longer than the pieces it comes in, as a hostile contact's message may be; its values
    // plain, or holding '>' and the other quote, which end no tag.
    const std::string values[] = {"'v'", "'v>\"'", "\"v>'>\""};
    for (const std::string& value : values)
    {
        std::string tag = "<message";
        // Stops after a complete attribute once the tag has 200000 bytes, leaving the tag itself
        // open.
        for (int i = 0; tag.size() < 200000; ++i)
            tag += " a" + std::to_string(i) + "=" + value;
        // None of the values holds an equals sign, so counting them counts the attributes.
        const std::size_t tagAttrs = static_cast<std::size_t>(std::count(tag.begin(), tag.end(), '='));
        // Cuts off the quotes at both ends, leaving the value as the parser should report it.
        const std::string lastValue = value.substr(1, value.size() - 2);
        struct Case
        {
            std::string name;
            std::string end;
            std::size_t attrs;
            std::size_t stanzas;
        };
        // The ends are fed as one last piece. The second holds two further stanzas, making three;
        // the third adds an attribute, so both the count and the last value differ.
        const Case cases[] = {
            {"closed alone", "/>", tagAttrs, 1},
            {"closed with the next stanzas in the same piece", "/><presence/><ack id='1'/>", tagAttrs, 3},
            {"a '>' in a value before the end", " gt='a>b'/>", tagAttrs + 1, 1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(value + ", " + c.name);
            XmlStreamParser parser;
            Recorder recorder(parser);
            ASSERT_TRUE(parser.Feed(Header.data(), Header.size()));
            // The tag comes in more than 200 pieces, and none of them may yield a stanza.
            for (std::size_t at = 0; at < tag.size(); at += 1000)
                ASSERT_TRUE(parser.Feed(tag.data() + at, std::min<std::size_t>(1000, tag.size() - at)));
            ASSERT_TRUE(recorder.stanzas.empty());

            // Nothing is fed after this piece, so the stanzas have to come out of this very call.
            // A parser that put off rereading a long unfinished tag until more input came would
            // leave them waiting.
            ASSERT_TRUE(parser.Feed(c.end.data(), c.end.size()));

            ASSERT_EQ(recorder.stanzas.size(), c.stanzas);
            EXPECT_EQ(recorder.stanzas[0].GetAttrs().size(), c.attrs);
            // One attribute more than the tag had means that gt was added, and its value then is
            // the last.
            EXPECT_EQ(recorder.stanzas[0].GetAttrs().back().value, c.attrs > tagAttrs ? "a>b" : lastValue);
            EXPECT_TRUE(recorder.errors.empty());
        }
    }
}
