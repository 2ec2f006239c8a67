/*
 * Checks HttpMessage as a container for a request: its defaults, its parameter rules, how it packs
 * parameters into a form body, and its ownership of the reply parser. Each parameter carries a
 * flag that decides whether it is sent, and packing works on the flagged ones. The last test
 * covers the parser's own state, which turns to success once parsing has returned.
 */
#include <cpprest/base_uri.h>
#include <gtest/gtest.h>

#include "Encryptor.h"
#include "HttpMessage.h"
#include "RecordingParser.h"

TEST(HttpMessageTest, NewMessageDefaults)
{
    HttpMessage message(MSG_GET_SERVER_IPS);
    // Compares with the plain number, so a new enumerator placed before this one would be noticed.
    EXPECT_EQ(message.GetMsgType(), 65);
    EXPECT_EQ(message.GetServerType(), SERVER_IM_API);
    EXPECT_TRUE(message.IsPost());
    EXPECT_FALSE(message.UseProxy());
    EXPECT_TRUE(message.GetTokenCheck());
    EXPECT_TRUE(message.GetUniqueToUi());
    EXPECT_EQ(message.GetUiId(), 0);
    EXPECT_EQ(message.GetSubUiId(), 0);
    EXPECT_TRUE(message.GetUuid().empty());
    EXPECT_TRUE(message.GetAddress().empty());
    EXPECT_TRUE(message.GetParams().empty());
    EXPECT_EQ(message.GetMsgResult(), nullptr);
    EXPECT_EQ(message.PackPostMsg(), "");
}

TEST(HttpMessageTest, AddKeepsTheFirstValueAndReplaceOnlyExistingKeys)
{
    HttpMessage message(MSG_GET_SERVER_IPS);
    message.AddParam("a", "1", true);
    message.AddParam("a", "2", true);
    EXPECT_EQ(message.GetParam("a"), "1");
    // Replacing an unknown key reports false and does not add it.
    EXPECT_FALSE(message.ReplaceParam("b", "2", true));
    EXPECT_EQ(message.GetParam("b"), "");
    // Replacing also takes over the send flag: with false, "a" keeps its new value but disappears
    // from the packed text.
    EXPECT_TRUE(message.ReplaceParam("a", "2", false));
    EXPECT_EQ(message.GetParam("a"), "2");
    EXPECT_EQ(message.PackPostMsg(), "");
}

TEST(HttpMessageTest, PackSendsFlaggedParametersInKeyOrderEncoded)
{
    HttpMessage message(MSG_GET_SERVER_IPS);
    message.AddParam("b", "2", true);
    message.AddParam("a", "x y", true);
    message.AddParam("handletype", "3", false);
    message.AddParam("c", wxString::FromUTF8("买家&=+/%"), true);
    // Keys are sorted, so "a" precedes "b" although it was added later. Values are encoded byte by
    // byte from UTF-8, and each pair, the last included, ends in "&".
    EXPECT_EQ(message.PackPostMsg(), "a=x%20y&b=2&c=%E4%B9%B0%E5%AE%B6%26%3D%2B%2F%25&");
    EXPECT_EQ(message.GetParam("handletype"), "3");
}

TEST(HttpMessageTest, ProxyPackingEncryptsEveryValue)
{
    HttpMessage message(MSG_PHONE_LOGIN);
    message.UseProxy(true);
    message.AddParam("password", "secret", true);
    message.AddParam("captcha", "", true);
    message.AddParam("kept", "x", false);
    // The expected text is encrypted separately, so this relies on equal input giving equal
    // output. The empty captcha stays empty.
    const std::string encrypted = web::uri::encode_data_string(Encryptor::EncryptText("secret").utf8_string());
    EXPECT_EQ(message.PackPostMsg(), "params[captcha]=&params[password]=" + encrypted + "&");
    EXPECT_EQ(message.PackPostMsg().find("secret"), wxString::npos);
}

TEST(HttpMessageTest, MessageOwnsItsParser)
{
    // The parser sets this flag through a pointer when it is destroyed, so it has to live longer
    // than the message.
    bool destroyed = false;
    {
        HttpMessage message(MSG_GET_SERVER_IPS);
        message.SetMsgResult(new RecordingParser(&destroyed));
    }
    EXPECT_TRUE(destroyed);
}

TEST(HttpMessageTest, ParsedOnlyWhenTheParserReturned)
{
    RecordingParser parser;
    EXPECT_FALSE(parser.IsHttpOk());
    EXPECT_EQ(parser.GetResponseCode(), -1);
    parser.fail = true;
    // The exception reaches the caller and the parser stays not OK, so a reply read halfway does
    // not count as success.
    EXPECT_THROW(parser.ParseInternal(web::json::value::object()), web::json::json_exception);
    EXPECT_FALSE(parser.IsHttpOk());
    parser.fail = false;
    parser.ParseInternal(web::json::value::object());
    EXPECT_TRUE(parser.IsHttpOk());
}
