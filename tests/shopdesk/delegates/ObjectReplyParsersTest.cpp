/*
 * Runs tables of JSON reply texts through parsers that expect one JSON object, then reads the
 * parsers' getters. The tables go to RunParserCases, which builds a fresh parser for each row,
 * feeds it the text and compares the success flag and error text before the row's own check runs.
 * Tables shared by several parser classes are templates, and With appends the refusals common to
 * object parsers. The rows separate two levels of trouble: data that is no object fails the reply,
 * while a missing or wrongly typed member leaves the reply parsed and its getter empty, zero or
 * false.
 */
#include <gtest/gtest.h>

#include "ReplyFeeder.h"
#include "protocol/HttpResultGenerateCaptcha.h"
#include "protocol/HttpResultGetCaptcha.h"
#include "protocol/HttpResultPhoneVerifyByPhoneNum.h"
#include "protocol/HttpResultPhoneVerifySendConfirmCode.h"
#include "protocol/HttpResultQueryProductInfo.h"
#include "protocol/HttpResultQueryUserByUserId.h"
#include "protocol/HttpResultRegisterTransfer.h"
#include "protocol/HttpResultServeRelation.h"
#include "protocol/HttpResultTakeTransfer.h"
#include "protocol/HttpResultUploadClientInfo.h"
#include "protocol/QueryUpdateVerInfoResult.h"

namespace
{

// Data of any kind but an object fails the reply.
template <typename Parser>
std::vector<ParserCase<Parser>> NotAnObjectRows()
{
    // These rows carry no check, because RunParserCases calls one only for a reply expected to
    // parse. The NoData row makes ReplyFeeder::Im leave the member out, so it expects the
    // transport error text; the other four expect the data-format text.
    return {
        {"null", "null", false, nullptr},
        {"text", R"("x")", false, nullptr},
        {"integer", "7", false, nullptr},
        {"empty array", "[]", false, nullptr},
        {"no data", ReplyFeeder::NoData, false, nullptr},
    };
}

// Takes the caller's rows by value and extends that copy with the refusals. The call has to name
// Parser, since it cannot be deduced from a braced list.
template <typename Parser>
std::vector<ParserCase<Parser>> With(std::vector<ParserCase<Parser>> rows)
{
    // The temporary vector lives until the loop ends, so a reference to its elements stays valid
    // while they are copied.
    for (ParserCase<Parser>& row : NotAnObjectRows<Parser>())
        rows.push_back(row);
    return rows;
}

// Success means a JSON number other than zero: 1 and 2 succeed, while 0, a missing member, null
// and the text "1" do not. The last four still count as parsed replies, so a caller has to ask
// IsSuccess and cannot rely on the absence of an error.
template <typename Parser>
void ExpectTransferStatus()
{
    using Row = ParserCase<Parser>;
    RunParserCases<Parser>(MakeParser<Parser>(), With<Parser>({
        Row{"status 1", R"({"status":1})", true, [](const Parser& p) { EXPECT_TRUE(p.IsSuccess()); }},
        Row{"status 2", R"({"status":2})", true, [](const Parser& p) { EXPECT_TRUE(p.IsSuccess()); }},
        Row{"status 0", R"({"status":0})", true, [](const Parser& p) { EXPECT_FALSE(p.IsSuccess()); }},
        Row{"no status", "{}", true, [](const Parser& p) { EXPECT_FALSE(p.IsSuccess()); }},
        Row{"status as text", R"({"status":"1"})", true, [](const Parser& p) { EXPECT_FALSE(p.IsSuccess()); }},
        Row{"status null", R"({"status":null})", true, [](const Parser& p) { EXPECT_FALSE(p.IsSuccess()); }},
    }));
}

// The flag decides two things together: whether the text is fed as a whole body or inside the IM
// envelope, and whether the row without data is dropped.
template <typename Parser>
void ExpectCaptcha(bool platformReply)
{
    using Row = ParserCase<Parser>;
    const auto rows = With<Parser>({
        Row{"both", R"({"captcha_image_url":"http://127.0.0.1/c.png","captcha_keywords":"关键词"})", true,
            [](const Parser& p) {
                EXPECT_EQ(p.GetCaptchaImageUrl(), "http://127.0.0.1/c.png");
                // The literal holds UTF-8 bytes, so it is converted explicitly; a plain char
                // comparison would go through the current locale and could garble the Chinese
                // text.
                EXPECT_EQ(p.GetCaptchaKeywords(), wxString::FromUTF8("关键词"));
            }},
        Row{"keywords a number", R"({"captcha_keywords":12})", true,
            [](const Parser& p) { EXPECT_TRUE(p.GetCaptchaKeywords().empty()); }},
    });
    // The login server sends no envelope, so there is no "no data" row for it.
    std::vector<Row> kept;
    // With gives seven rows here, two from this table and five refusals. For a platform reply six
    // remain, because the dropped row tests an absent envelope member, which a whole body does not
    // have.
    for (const Row& row : rows)
    {
        if (!(platformReply && row.data.empty()))
            kept.push_back(row);
    }
    RunParserCases<Parser>(MakeParser<Parser>(), kept, platformReply);
}

// The final true sends the text as the whole body, so the refusals are listed here instead of
// coming from With. A body that is not JSON makes the parse throw, and ReplyFeeder turns that into
// the same data-format text a list gets. The status past int is 2^53 + 1, whose low 32 bits are 1:
// cutting it down to an int would read as accepted, so the row demands 0 instead.
template <typename Parser>
void ExpectPhoneVerify()
{
    using Row = ParserCase<Parser>;
    RunParserCases<Parser>(MakeParser<Parser>(), {
        Row{"refused", R"({"status":0,"error":"验证码错误"})", true,
            [](const Parser& p) {
                EXPECT_EQ(p.GetStatus(), 0);
                EXPECT_EQ(p.GetError(), wxString::FromUTF8("验证码错误"));
            }},
        Row{"accepted", R"({"status":1})", true, [](const Parser& p) { EXPECT_EQ(p.GetStatus(), 1); }},
        Row{"status as text", R"({"status":"1"})", true, [](const Parser& p) { EXPECT_EQ(p.GetStatus(), 0); }},
        Row{"status past int", R"({"status":9007199254740993})", true,
            [](const Parser& p) { EXPECT_EQ(p.GetStatus(), 0); }},
        Row{"HTML page", "<html>busy</html>", false, nullptr},
        Row{"list", "[]", false, nullptr},
    }, true);
}
}

// Both parsers read a single text member. A number, null or a missing member gives an empty text
// and is never converted, so 5 does not become "5".
TEST(ObjectReplyParsersTest, BuyerByUserIdAndClientReportReadTheirOneText)
{
    using UserRow = ParserCase<HttpResultQueryUserByUserId>;
    RunParserCases<HttpResultQueryUserByUserId>(MakeParser<HttpResultQueryUserByUserId>(), With<HttpResultQueryUserByUserId>({
        UserRow{"jid", R"({"userjid":"买家@im.korvex.test"})", true,
                [](const auto& p) { EXPECT_EQ(p.GetUserJid(), wxString::FromUTF8("买家@im.korvex.test")); }},
        UserRow{"jid a number", R"({"userjid":5})", true, [](const auto& p) { EXPECT_TRUE(p.GetUserJid().empty()); }},
        UserRow{"jid missing", "{}", true, [](const auto& p) { EXPECT_TRUE(p.GetUserJid().empty()); }},
    }));
    using ReportRow = ParserCase<HttpResultUploadClientInfo>;
    RunParserCases<HttpResultUploadClientInfo>(MakeParser<HttpResultUploadClientInfo>(), With<HttpResultUploadClientInfo>({
        ReportRow{"result", R"({"result":"ok"})", true, [](const auto& p) { EXPECT_EQ(p.GetResult(), "ok"); }},
        ReportRow{"result null", R"({"result":null})", true, [](const auto& p) { EXPECT_TRUE(p.GetResult().empty()); }},
    }));
}

// Both classes must read the same two members under the same rules, so they share one table, and
// both are fed as whole bodies.
TEST(ObjectReplyParsersTest, CaptchaRepliesOfBothWindows)
{
    ExpectCaptcha<HttpResultGenerateCaptcha>(true);
    ExpectCaptcha<HttpResultGetCaptcha>(true);
}

// A refusal is an ordinary parsed reply with status 0 and its own message; the error text of the
// parser itself stays empty for it.
TEST(ObjectReplyParsersTest, PhoneVerificationRepliesAreWholeBodies)
{
    ExpectPhoneVerify<HttpResultPhoneVerifyByPhoneNum>();
    ExpectPhoneVerify<HttpResultPhoneVerifySendConfirmCode>();
}

TEST(ObjectReplyParsersTest, TransferSucceedsOnAnyStatusButZero)
{
    ExpectTransferStatus<HttpResultRegisterTransfer>();
    ExpectTransferStatus<HttpResultTakeTransfer>();
}

// The flag arrives as text and is compared exactly. "True" and the JSON boolean true both read as
// not serving, so a sender that changed the type or the letter case would silently turn serving
// off.
TEST(ObjectReplyParsersTest, ServeRelationIsServingOnlyForTheExactText)
{
    using Row = ParserCase<HttpResultServeRelation>;
    RunParserCases<HttpResultServeRelation>(MakeParser<HttpResultServeRelation>(), With<HttpResultServeRelation>({
        Row{"true", R"({"results":"true"})", true, [](const auto& p) { EXPECT_TRUE(p.IsServing()); }},
        Row{"false", R"({"results":"false"})", true, [](const auto& p) { EXPECT_FALSE(p.IsServing()); }},
        Row{"other letter case", R"({"results":"True"})", true, [](const auto& p) { EXPECT_FALSE(p.IsServing()); }},
        Row{"JSON boolean", R"({"results":true})", true, [](const auto& p) { EXPECT_FALSE(p.IsServing()); }},
        Row{"missing", "{}", true, [](const auto& p) { EXPECT_FALSE(p.IsServing()); }},
    }));
}

// The getters return prices ready for display: "59.00" becomes "¥59.00", but an empty or non-text
// price stays empty, so no lone sign appears on the card. The key "productTitel" has to keep its
// spelling, because a reply with "productTitle" leaves the title empty.
TEST(ObjectReplyParsersTest, ProductCardPricesGetTheSignOnlyWhenNotEmpty)
{
    using Row = ParserCase<HttpResultQueryProductInfo>;
    RunParserCases<HttpResultQueryProductInfo>(MakeParser<HttpResultQueryProductInfo>(), With<HttpResultQueryProductInfo>({
        Row{"whole card",
            R"({"productImageUrl":"http://img/1.png","productImageOriginUrl":"http://img/1o.png",)"
            R"("productTitel":"纯棉T恤","productCurPrice":"59.00","productOrgPrice":"99.00","productPost":"包邮"})",
            true,
            [](const auto& p) {
                EXPECT_EQ(p.GetProductImageUrl(), "http://img/1.png");
                EXPECT_EQ(p.GetProductImageOriginUrl(), "http://img/1o.png");
                EXPECT_EQ(p.GetProductTitel(), wxString::FromUTF8("纯棉T恤"));
                EXPECT_EQ(p.GetProductCurPrice(), wxString::FromUTF8("¥59.00"));
                EXPECT_EQ(p.GetProductOrgPrice(), wxString::FromUTF8("¥99.00"));
                EXPECT_EQ(p.GetProductPost(), wxString::FromUTF8("包邮"));
            }},
        Row{"empty prices", R"({"productCurPrice":"","productOrgPrice":""})", true,
            [](const auto& p) {
                EXPECT_TRUE(p.GetProductCurPrice().empty());
                EXPECT_TRUE(p.GetProductOrgPrice().empty());
            }},
        Row{"price a number", R"({"productCurPrice":59})", true,
            [](const auto& p) { EXPECT_TRUE(p.GetProductCurPrice().empty()); }},
        Row{"title spelled right is not the server's key", R"({"productTitle":"x"})", true,
            [](const auto& p) { EXPECT_TRUE(p.GetProductTitel().empty()); }},
    }));
}

// The state is compared as text, so a numeric 2 reads as no state at all, even when the same reply
// carries a package address.
TEST(ObjectReplyParsersTest, VersionCheckReadsItsSixTexts)
{
    using Row = ParserCase<QueryUpdateVerInfoResult>;
    RunParserCases<QueryUpdateVerInfoResult>(MakeParser<QueryUpdateVerInfoResult>(), With<QueryUpdateVerInfoResult>({
        Row{"forced update",
            R"({"state":"2","description":"d","url":"u","newUrl":"http://f/pkg","newDescription":"修复问题\n提速",)"
            R"("fileHash":"0A1B"})",
            true,
            [](const auto& p) {
                EXPECT_EQ(p.GetState(), "2");
                EXPECT_EQ(p.GetDescription(), "d");
                EXPECT_EQ(p.GetUrl(), "u");
                EXPECT_EQ(p.GetNewUrl(), "http://f/pkg");
                // In the raw string of the reply, \n is a JSON escape that the JSON parser turns
                // into a line break; in this ordinary literal the compiler does so. Both sides
                // therefore hold a real line break.
                EXPECT_EQ(p.GetNewDescription(), wxString::FromUTF8("修复问题\n提速"));
                EXPECT_EQ(p.GetFileHash(), "0A1B");
            }},
        Row{"state a number", R"({"state":2,"newUrl":"http://f/pkg"})", true,
            [](const auto& p) { EXPECT_TRUE(p.GetState().empty()); }},
        Row{"nothing", "{}", true, [](const auto& p) { EXPECT_TRUE(p.GetNewUrl().empty()); }},
    }));
}
