/*
 * Checks parsers whose reply carries no object to read: some need just the envelope, others one
 * JSON boolean or one JSON string as the data itself. One table template serves each kind and is
 * run for every parser class of that kind. For the boolean and text kinds a value of another type
 * fails the reply and is not converted.
 */
#include <gtest/gtest.h>

#include "ReplyFeeder.h"
#include "protocol/HttpResultFriends.h"
#include "protocol/HttpResultGetLastDevice.h"
#include "protocol/HttpResultNoResult.h"
#include "protocol/HttpResultQueryUserByShopId.h"
#include "protocol/HttpResultSendKorvexMsg.h"
#include "protocol/HttpResultServiceNum.h"
#include "protocol/HttpResultUpdateKeyWord.h"
#include "protocol/HttpResultUpdateNoticeSettings.h"
#include "protocol/HttpResultUpdateShuntInfo.h"
#include "protocol/SuggestionResult.h"
#include "protocol/UpdateSignatureResult.h"

namespace
{
// The envelope is the answer: whatever "data" holds, even null or a list, the reply counts;
// only a reply without "data" or one that is not JSON fails.
template <typename Parser>
void ExpectEnvelopeOnly()
{
    // The parsers have no value to show, so the checks are null and the rows rest on the success
    // flag and error text that RunParserCases compares.
    RunParserCases<Parser>(MakeParser<Parser>(), {
        {"object", "{}", true, nullptr},
        {"null", "null", true, nullptr},
        {"list", "[1,2]", true, nullptr},
        {"no data", ReplyFeeder::NoData, false, nullptr},
    });
}

// False is a parsed reply with a negative answer, while the text "true" and the number 1 are
// failed replies with an error text. A caller must not treat the two alike.
template <typename Parser>
void ExpectBooleanData()
{
    using Row = ParserCase<Parser>;
    RunParserCases<Parser>(MakeParser<Parser>(), {
        Row{"true", "true", true, [](const Parser& p) { EXPECT_TRUE(p.IsSuccess()); }},
        Row{"false", "false", true, [](const Parser& p) { EXPECT_FALSE(p.IsSuccess()); }},
        Row{"the text true", R"("true")", false, nullptr},
        Row{"one", "1", false, nullptr},
        Row{"null", "null", false, nullptr},
        Row{"object", R"({"data":true})", false, nullptr},
        Row{"empty array", "[]", false, nullptr},
        Row{"no data", ReplyFeeder::NoData, false, nullptr},
    });
}

// The parsers name their getters differently, so the caller passes the reading as a function; the
// row checks capture it by value. The empty text is two quote characters of JSON, so the envelope
// still has its data member and the reply parses.
template <typename Parser, typename Read>
void ExpectTextData(Read read)
{
    using Row = ParserCase<Parser>;
    RunParserCases<Parser>(MakeParser<Parser>(), {
        Row{"text", R"("ANDROID")", true, [read](const Parser& p) { EXPECT_EQ(read(p), "ANDROID"); }},
        Row{"Chinese text", R"("买家@im.korvex.test")", true,
            [read](const Parser& p) { EXPECT_EQ(read(p), wxString::FromUTF8("买家@im.korvex.test")); }},
        Row{"empty text", R"("")", true, [read](const Parser& p) { EXPECT_TRUE(read(p).empty()); }},
        Row{"integer", "5", false, nullptr},
        Row{"boolean", "true", false, nullptr},
        Row{"null", "null", false, nullptr},
        Row{"empty array", "[]", false, nullptr},
        Row{"object", R"({"device":"x"})", false, nullptr},
    });
}
}

TEST(ScalarReplyParsersTest, EnvelopeOnlyRepliesCountWhateverDataHolds)
{
    ExpectEnvelopeOnly<HttpResultNoResult>();
    ExpectEnvelopeOnly<HttpResultServiceNum>();
    ExpectEnvelopeOnly<HttpResultUpdateKeyWord>();
    ExpectEnvelopeOnly<HttpResultUpdateNoticeSettings>();
    ExpectEnvelopeOnly<SuggestionResult>();
}

TEST(ScalarReplyParsersTest, BooleanRepliesTakeOnlyAJsonBoolean)
{
    ExpectBooleanData<HttpResultFriends>();
    ExpectBooleanData<HttpResultSendKorvexMsg>();
    ExpectBooleanData<HttpResultUpdateShuntInfo>();
    ExpectBooleanData<UpdateSignatureResult>();
}

TEST(ScalarReplyParsersTest, TextRepliesTakeOnlyAJsonString)
{
    // Parser is named at the call, while the type of the reading function is deduced from the
    // lambda.
    ExpectTextData<HttpResultGetLastDevice>([](const HttpResultGetLastDevice& p) { return p.GetDevice(); });
    ExpectTextData<HttpResultQueryUserByShopId>([](const HttpResultQueryUserByShopId& p) { return p.GetUserJid(); });
}
