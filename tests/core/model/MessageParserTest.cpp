#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "MessageParser.h"
#include "PartDescription.h"
#include "PlatformConfig.h"
#include "TestFolders.h"

// The shipped "platform.cfg" (copied into every test's working folder) names the platform
// "korvex.test", the sister site "palmora.test" and the product hosts "shop.", "touch.",
// "jump." and "m." + "korvex.test".

namespace
{
// Names each parameterised case after the `name` of its row.
const auto MessageParserCaseName = [](const auto& info) { return std::string(info.param.name); };

struct ParseCase
{
    const char* name;
    const char* body;
    std::vector<std::string> parts;
    bool illegalLink;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageParserCases : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(MessageParserCases, GivesPartsAndIllegalLinkFlag)
{
    const ParseCase& c = GetParam();
    const MessageParseResult result = MessageParser().ParseBody(wxString::FromUTF8(c.body));
    EXPECT_EQ(DescribeParts(result.parts), c.parts);
    EXPECT_EQ(result.hasIllegalLink, c.illegalLink);
}

// Recognition order: file notice, then images, then links, then emoji in what is left.
INSTANTIATE_TEST_SUITE_P(
    RecognitionOrder, MessageParserCases,
    ::testing::Values(
        ParseCase{"FileNoticeWinsOverLinks", "文件：[报表.xls]；已完成，[http://evil.example/f/1]",
                  {"complex2:文件：[报表.xls]；已完成，[http://evil.example/f/1] filename=报表.xls "
                   "fileulr=http://evil.example/f/1"},
                  true},
        ParseCase{"FileNoticeOnThePlatform", "文件：[a.pdf]；已完成，[http://file.korvex.test/f/1]",
                  {"complex2:文件：[a.pdf]；已完成，[http://file.korvex.test/f/1] filename=a.pdf "
                   "fileulr=http://file.korvex.test/f/1"},
                  false},
        ParseCase{"FileNoticeWithoutLinkIsForeign", "文件：[a.pdf]；已完成，[javascript:alert(1)]",
                  {"complex2:文件：[a.pdf]；已完成，[javascript:alert(1)] filename=a.pdf "
                   "fileulr=javascript:alert(1)"},
                  true},
        ParseCase{"FileNoticeNameWithoutBidiControls", "文件：[\u202Eexe.gpj]；已完成，[http://a.korvex.test/f]",
                  {"complex2:文件：[\u202Eexe.gpj]；已完成，[http://a.korvex.test/f] filename=exe.gpj "
                   "fileulr=http://a.korvex.test/f"},
                  false},
        // A name is one line: its own line breaks drew lines that looked like the program's.
        ParseCase{"FileNoticeNameOnOneLine",
                  "文件：[a\n系统通知：请点击下方链接\r.pdf\u0085x]；已完成，[http://a.korvex.test/f]",
                  {"complex2:文件：[a\n系统通知：请点击下方链接\r.pdf\u0085x]；已完成，[http://a.korvex.test/f] "
                   "filename=a 系统通知：请点击下方链接 .pdf x fileulr=http://a.korvex.test/f"},
                  false},
        ParseCase{"FileNoticeWithoutClosingBracketIsText", "文件：[a.txt]；已完成，[http://evil.example/f",
                  {"text:文件：[a.txt]；已完成，[", "web:http://evil.example/f"},
                  true},
        ParseCase{"FileNoticeOnlyAtStart", "x文件：[a]；已完成，[b]", {"text:x文件：[a]；已完成，[b]"}, false},
        ParseCase{"ImageWithFullLink", "[img:http://img.palmora.test/a.png]", {"img:http://img.palmora.test/a.png"},
                  false},
        ParseCase{"ImageAddressNeverIllegal", "[img:http://evil.com/a.png]", {"img:http://evil.com/a.png"},
                  false},
        ParseCase{"ImageWithBareNameStaysText", "see [img:photo.png] here", {"text:see [img:photo.png] here"}, false},
        ParseCase{"ImageAddressMayHoldComma", "[img:www.a.com/x,y.png]", {"img:www.a.com/x,y.png"}, false},
        ParseCase{"ImageUpperCaseMarker", "[IMG:http://a.korvex.test/b.gif]", {"img:http://a.korvex.test/b.gif"},
                  false},
        ParseCase{"TwoImagesNoEmptyText", "[img:http://a.com/1.png][img:http://a.com/2.png]",
                  {"img:http://a.com/1.png", "img:http://a.com/2.png"}, false},
        ParseCase{"ImageTopLevelNameTooLongStaysText", "[img:http://a.example/x.png]",
                  {"text:[img:", "web:http://a.example/x.png", "text:]"}, true},
        ParseCase{"LinkInMiddleStopsAtComma", "see http://a.korvex.test/x,y end",
                  {"text:see ", "web:http://a.korvex.test/x", "text:,y end"}, false},
        ParseCase{"LinkWithPortAndQuery", "go www.korvex.test:8080/p?q=1&r=2;x now",
                  {"text:go ", "web:www.korvex.test:8080/p?q=1&r=2;x", "text: now"}, false},
        ParseCase{"SchemeWithoutHostIsText", "http://:80/x", {"text:http://:80/x"}, false},
        ParseCase{"UpperCaseLink", "WWW.PALMORA.TEST/A", {"web:WWW.PALMORA.TEST/A"}, false},
        ParseCase{"HostStartingWithDomainIsIllegal", "http://korvex.test.evil.example/x",
                  {"web:http://korvex.test.evil.example/x"}, true},
        ParseCase{"HostEndingWithDomainWithoutDotIsIllegal", "http://evil-korvex.test/x",
                  {"web:http://evil-korvex.test/x"}, true},
        ParseCase{"SubDomainIsLegal", "HTTP://A.B.KORVEX.TEST/x", {"web:HTTP://A.B.KORVEX.TEST/x"}, false},
        ParseCase{"DomainOnlyInPathIsIllegal", "http://evil.example/korvex.test",
                  {"web:http://evil.example/korvex.test"}, true},
        ParseCase{"EmojiAmongText", "hi[emo:12]there[EMO:smile]", {"text:hi", "emo:12", "text:there", "emo:smile"},
                  false},
        ParseCase{"EmojiWhoseCodeIsALink", "[emo:www.evil.example]",
                  {"text:[emo:", "web:www.evil.example", "text:]"}, true},
        ParseCase{"EmptyEmojiIsText", "[emo:][emo:[x]", {"text:[emo:][emo:[x]"}, false},
        ParseCase{"OnlyWhitespace", " \t\n ", {"text: \t\n "}, false},
        ParseCase{"Empty", "", {}, false},
        ParseCase{"Mix", "a[emo:1][img:ftp://f.korvex.test/i.jpg]b https://x.palmora.test c",
                  {"text:a", "emo:1", "img:ftp://f.korvex.test/i.jpg", "text:b ", "web:https://x.palmora.test",
                   "text: c"},
                  false}),
    MessageParserCaseName);

// Product links: http only (any case of letters), the id taken from the link as written and cut
// at the row's terminator; "preline"/"postline" count the segments around the link.
INSTANTIATE_TEST_SUITE_P(
    ProductLinks, MessageParserCases,
    ::testing::Values(
        ParseCase{"ShopAlone", "http://shop.korvex.test/products/AbC?x=1",
                  {"complex1:http://shop.korvex.test/products/AbC?x=1 productid=AbC producttype=1"}, false},
        ParseCase{"TouchUpperCaseHostKeepsIdCase", "HTTP://TOUCH.KORVEX.TEST/M/DETAIL/Xy9?a=b",
                  {"complex1:HTTP://TOUCH.KORVEX.TEST/M/DETAIL/Xy9?a=b productid=Xy9 producttype=2"}, false},
        ParseCase{"JumpCutAtAmpersand", "http://jump.korvex.test/jump?id=77&from=x?y",
                  {"complex1:http://jump.korvex.test/jump?id=77&from=x?y productid=77 producttype=3"}, false},
        ParseCase{"MobileWithoutTerminator", "http://m.korvex.test/m/detail/66",
                  {"complex1:http://m.korvex.test/m/detail/66 productid=66 producttype=2"}, false},
        ParseCase{"HttpsIsPlainLink", "https://shop.korvex.test/products/1", {"web:https://shop.korvex.test/products/1"},
                  false},
        ParseCase{"WrongPathIsPlainLink", "http://shop.korvex.test/product/1", {"web:http://shop.korvex.test/product/1"},
                  false},
        ParseCase{"TextBeforeAndAfter", "look http://shop.korvex.test/products/5 ok",
                  {"text:look ", "complex1:http://shop.korvex.test/products/5 productid=5 producttype=1 preline=1 postline=1",
                   "text: ok"},
                  false},
        ParseCase{"EmojiOnlyBeforeCountsAsOneSegment", "[emo:1][emo:2]http://shop.korvex.test/products/5",
                  {"emo:1", "emo:2", "complex1:http://shop.korvex.test/products/5 productid=5 producttype=1 preline=1"},
                  false},
        ParseCase{"ImageAfterCounts", "http://shop.korvex.test/products/5 [img:http://a.com/1.png]",
                  {"complex1:http://shop.korvex.test/products/5 productid=5 producttype=1 postline=1", "text: ",
                   "img:http://a.com/1.png"},
                  false},
        ParseCase{"TwoProductLinks", "http://shop.korvex.test/products/1 http://m.korvex.test/m/detail/2",
                  {"complex1:http://shop.korvex.test/products/1 productid=1 producttype=1 postline=1", "text: ",
                   "complex1:http://m.korvex.test/m/detail/2 productid=2 producttype=2 preline=1"},
                  false}),
    MessageParserCaseName);

TEST(MessageParserTest, ProductLinkKeepsWholeLink)
{
    const MessageParseResult result = MessageParser().ParseBody("http://shop.korvex.test/products/9?a=1");
    ASSERT_EQ(result.parts.size(), 1u);
    const auto product = std::dynamic_pointer_cast<MessageComplexPartBase>(result.parts[0]);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->GetAttribute("productlink"), "http://shop.korvex.test/products/9?a=1");
}

struct MaskCase
{
    const char* name;
    const char* body;
    std::vector<std::string> parts;
    bool illegalLink;
};

void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageParserMaskCases : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(MessageParserMaskCases, MasksLinksOutsideDomains)
{
    const MaskCase& c = GetParam();
    const MessageParseResult result = MessageParser().ParseMasked(wxString::FromUTF8(c.body));
    EXPECT_EQ(DescribeParts(result.parts), c.parts);
    EXPECT_EQ(result.hasIllegalLink, c.illegalLink);
}

INSTANTIATE_TEST_SUITE_P(
    MaskingParse, MessageParserMaskCases,
    ::testing::Values(
        MaskCase{"ForeignLinkMasked", "go http://evil.example/x now",
                 {"text:go ", "text:http://******", "text: now"}, true},
        MaskCase{"OwnLinkKept", "go www.korvex.test/x", {"text:go ", "web:www.korvex.test/x"}, false},
        MaskCase{"HostOnlyContainingDomainMasked", "a http://korvex.test.evil.example/x b www.evil-korvex.test",
                 {"text:a ", "text:http://******", "text: b ", "text:http://******"}, true},
        MaskCase{"MaskCountsAsSegment", "http://evil.example http://shop.korvex.test/products/5",
                 {"text:http://******", "text: ",
                  "complex1:http://shop.korvex.test/products/5 productid=5 producttype=1 preline=1"},
                 true},
        MaskCase{"NoFileNoticeCheck", "文件：[a]；已完成，[http://evil.example/f]",
                 {"text:文件：[a]；已完成，[", "text:http://******", "text:]"}, true},
        MaskCase{"ImagesStay", "[img:http://evil.com/a.png]", {"img:http://evil.com/a.png"}, false}),
    MessageParserCaseName);

TEST(MessageParserTest, MissingDomainsMakeEveryLinkIllegalAndNoProductLinks)
{
    // With no usable "platform.cfg" an empty domain must not be "found" inside every link.
    const PlatformConfig missing("missing.cfg");
    ASSERT_FALSE(missing.IsValid());
    const MessageParseResult result = MessageParser(missing).ParseBody("http://shop.korvex.test/products/1");
    EXPECT_EQ(DescribeParts(result.parts), std::vector<std::string>{"web:http://shop.korvex.test/products/1"});
    EXPECT_TRUE(result.hasIllegalLink);
}

TEST(MessageParserTest, ParseAsParserBaseGivesTheSameParts)
{
    MessageParser parser;
    MessageParserBase& base = parser;
    const wxString body = "a [emo:1] http://evil.example/x";
    EXPECT_EQ(DescribeParts(base.Parse(body)), DescribeParts(parser.ParseBody(body).parts));
}

// The file server of "im.cfg" is the platform's own even when it is named by an address, as
// the local platform names it: pictures and files on it are no foreign links. "SERVER" stands
// for the file server's host, "http://SERVER:40123" for its origin.
struct FileServerCase
{
    const char* name;
    const char* body;
    std::vector<std::string> parts;
    bool illegalLink;
};

void PrintTo(const FileServerCase& c, std::ostream* out)
{
    *out << c.name;
}

wxString WithHost(const char* text, const wxString& host)
{
    wxString replaced = wxString::FromUTF8(text);
    replaced.Replace("SERVER", host);
    return replaced;
}

ClientConfig FileServerAt(const std::string& server)
{
    ClientConfig config = *ClientConfig::Instance();
    TestFolders::WriteFile("file-server.cfg", R"({
  "korvexHttp": {"server": "www.korvex.test"},
  "imHttp": {"server": "im.korvex.test"},
  "fileHttp": {"server": ")" + server + R"(", "port": 40123},
  "xmpp": {"host": "xmpp.korvex.test"},
  "sendmsgcheck": {}
})");
    config.ParseFile("file-server.cfg");
    return config;
}

class MessageParserFileServerCases : public ::testing::TestWithParam<FileServerCase>
{
};

TEST_P(MessageParserFileServerCases, TrustsTheConfiguredFileServerOnly)
{
    const FileServerCase& c = GetParam();
    for (const char* server : {"127.0.0.1", "files.local"})
    {
        const ClientConfig config = FileServerAt(server);
        const MessageParser parser(PlatformConfig::Instance(), &config.GetFileHttpServer());
        const MessageParseResult result = parser.ParseBody(WithHost(c.body, server));
        std::vector<std::string> expected;
        for (const std::string& part : c.parts)
            expected.push_back(WithHost(part.c_str(), server).ToStdString(wxConvUTF8));
        EXPECT_EQ(DescribeParts(result.parts), expected) << server;
        EXPECT_EQ(result.hasIllegalLink, c.illegalLink) << server;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileServer, MessageParserFileServerCases,
    ::testing::Values(
        FileServerCase{"Picture", "[img:http://SERVER:40123/files/a.png]", {"img:http://SERVER:40123/files/a.png"},
                       false},
        FileServerCase{"FileNotice", "文件：[a.pdf]；已完成，[http://SERVER:40123/files/a.pdf]",
                       {"complex2:文件：[a.pdf]；已完成，[http://SERVER:40123/files/a.pdf] filename=a.pdf "
                        "fileulr=http://SERVER:40123/files/a.pdf"},
                       false},
        FileServerCase{"Link", "http://SERVER:40123/files/a.pdf", {"web:http://SERVER:40123/files/a.pdf"}, false},
        FileServerCase{"OtherPortIsForeign", "http://SERVER:4012/files/a.pdf", {"web:http://SERVER:4012/files/a.pdf"},
                       true},
        FileServerCase{"OriginWithoutPathIsForeign", "http://SERVER:40123.evil.example/x",
                       {"web:http://SERVER:40123", "text:.evil.example/x"}, true},
        FileServerCase{"PictureOnOtherPortStaysText", "[img:http://SERVER:1/a.png]",
                       {"text:[img:", "web:http://SERVER:1/a.png", "text:]"}, true}),
    MessageParserCaseName);

TEST(MessageParserTest, PictureOnTheFileServerIsSentAsAPicture)
{
    // What the buyer receives goes through the masking parse: the picture must survive it.
    const ClientConfig config = FileServerAt("127.0.0.1");
    const MessageParser parser(PlatformConfig::Instance(), &config.GetFileHttpServer());
    const MessageParseResult result = parser.ParseMasked("[img:http://127.0.0.1:40123/files/a.png] http://evil.example/x");
    EXPECT_EQ(DescribeParts(result.parts),
              (std::vector<std::string>{"img:http://127.0.0.1:40123/files/a.png", "text: ", "text:http://******"}));
}
}
