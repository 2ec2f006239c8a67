/*
 * Runs phone login replies through the parser and compares each getter with a table row. The
 * status decides which part of the reply counts: with 1 the phone is read and the error block is
 * ignored, with 0 the error block is read. Two further tests cover a status that is missing, which
 * raises a wxWidgets assertion, and one of the wrong kind, which throws.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/debug.h>

#include "HttpResultPhoneLogin.h"

namespace
{
// One reply with the expected result of each getter. What the reply lacks, or what its status
// makes irrelevant, is expected as 0, empty or false.
struct PhoneLoginCase
{
    const char* reply;
    int status;
    int errorKey;
    const char* message;
    int retries;
    const char* captchaUrl;
    const char* captchaKeywords;
    bool needCaptcha;
    const char* phone;
};

// Lives outside the tests because wxSetAssertHandler is given a plain function here, which has no
// captures to write through.
std::vector<std::string> assertions;

void RecordAssertion(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
{
    assertions.push_back(message.utf8_string());
}
}

TEST(HttpResultPhoneLoginTest, Replies)
{
    // The key text maps to a number: seller_not_exist 1, failed 2, captcha_failed 3, locked 4, and
    // 0 for an unknown or absent key. The first row carries a full error block to show that status
    // 1 hides it, and the last shows that "yes" is not taken as true and does not fail the parse.
    const std::vector<PhoneLoginCase> cases = {
        {R"({"status": 1, "verification_phone": "138", "error_result": {"key": "locked", "message": "m",
             "residue_retry_count": 2, "captcha_url": "u", "captcha_keywords": "k"}, "login_need_captcha": true})",
         1, 0, "", 0, "", "", false, "138"},
        {R"({"status": 0, "error_result": {"key": "locked", "message": "锁定", "residue_retry_count": 2,
             "captcha_url": "u", "captcha_keywords": "k"}, "login_need_captcha": true})",
         0, 4, "锁定", 2, "u", "k", true, ""},
        {R"({"status": 0, "error_result": {"key": "seller_not_exist"}})", 0, 1, "", 0, "", "", false, ""},
        {R"({"status": 0, "error_result": {"key": "failed"}})", 0, 2, "", 0, "", "", false, ""},
        {R"({"status": 0, "error_result": {"key": "captcha_failed"}})", 0, 3, "", 0, "", "", false, ""},
        {R"({"status": 0, "error_result": {"key": "something_new"}})", 0, 0, "", 0, "", "", false, ""},
        {R"({"status": 0, "error_result": {"message": "no key"}, "login_need_captcha": "yes"})", 0, 0, "no key", 0, "",
         "", false, ""},
    };
    for (const PhoneLoginCase& test : cases)
    {
        SCOPED_TRACE(test.reply);
        HttpResultPhoneLogin parser;
        parser.ParseInternal(web::json::value::parse(test.reply));
        EXPECT_EQ(parser.GetStatus(), test.status);
        EXPECT_EQ(parser.GetErrorKey(), test.errorKey);
        EXPECT_EQ(parser.GetMessage(), wxString::FromUTF8(test.message));
        EXPECT_EQ(parser.GetResidueRetryCount(), test.retries);
        EXPECT_EQ(parser.GetCaptchaUrl(), test.captchaUrl);
        EXPECT_EQ(parser.GetCaptchaKeywords(), test.captchaKeywords);
        EXPECT_EQ(parser.GetNeedCaptcha(), test.needCaptcha);
        EXPECT_EQ(parser.GetVerificationPhone(), test.phone);
    }
}

TEST(HttpResultPhoneLoginTest, MissingStatusIsAssertedAndCountsAsRefused)
{
    // Has to be in place before the parse, as the assertion is raised while the reply is being
    // read.
    wxSetAssertHandler(RecordAssertion);
    HttpResultPhoneLogin parser;
    parser.ParseInternal(web::json::value::parse(R"({"error_result": {"key": "failed"}})"));
    EXPECT_EQ(assertions, std::vector<std::string>{"iter != end(jsonObject)"});
    // The parse goes on after the assertion with status 0, which leads to the error block:
    // "failed" gives 2, and the reply still counts as parsed.
    EXPECT_EQ(parser.GetStatus(), 0);
    EXPECT_EQ(parser.GetErrorKey(), 2);
    EXPECT_TRUE(parser.IsHttpOk());
}

TEST(HttpResultPhoneLoginTest, StatusThatIsNotANumberFailsTheParse)
{
    HttpResultPhoneLogin parser;
    // A status of the wrong kind is treated more strictly than a missing one: the text "1" is not
    // converted but throws.
    EXPECT_THROW(parser.ParseInternal(web::json::value::parse(R"({"status": "1"})")), web::json::json_exception);
    EXPECT_FALSE(parser.IsHttpOk());
}
