/*
 * Checks the small pieces around a file transfer without any network: reading an upload reply,
 * computing the progress percentage, storing parameters, choosing a file extension and splitting
 * an address. Results are driven by hand in the order of a transfer, so the tests play the part of
 * the code that sends: status, sizes and end are set directly. The HTTP status has to be set
 * before Parse, because it decides whether the reply is read at all.
 */
#include <gtest/gtest.h>

#include "DownloadTempFile.h"
#include "HttpFile.h"
#include "HttpFileUploadResult.h"
#include "RequestAddress.h"

TEST(HttpFileUploadResultTest, ReadsTheReplyEnvelope)
{
    struct Case
    {
        const char* reply;
        int responseCode;
        int userResponseCode;
        const char* userErrorInfo;
        const char* url;
        const char* errorInfo;
    };
    // The code in the reply must be a string with a number behind the "x": "x200" gives 200, while
    // the plain number 200 and a lone "x" are parse errors. A parse error leaves everything else
    // at its initial value, so the "ok" of a rejected reply is not passed on.
    const Case cases[] = {
        {R"({"responsecode": "x200", "errorinfo": "ok", "data": {"url": "u", "filetoken": "t"}})", 200, 200, "ok", "u", ""},
        {R"({"responsecode": 200, "errorinfo": "ok", "data": {"url": "u"}})", 0, 0, "", "", "Parse Json Error."},
        {R"({"errorinfo": "ok"})", 0, 0, "", "", "Parse Json Error."},
        {R"({"responsecode": "x", "errorinfo": "ok"})", 0, 0, "", "", "Parse Json Error."},
        {"<html>", 0, 0, "", "", "Parse Json Error."},
    };
    for (const Case& c : cases)
    {
        HttpFileUploadResult result;
        result.SetErrorCode(200);
        result.Parse(wxString::FromUTF8(c.reply));
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(result.GetResponseCode(), c.responseCode);
        EXPECT_EQ(result.GetUserResponseCode(), c.userResponseCode);
        EXPECT_EQ(result.GetUserErrorInfo(), c.userErrorInfo);
        EXPECT_EQ(result.GetFileUrl(), c.url);
        EXPECT_EQ(result.GetErrorInfo(), c.errorInfo);
    }
}

TEST(HttpFileUploadResultTest, ReplyOfANotFoundStatusIsNotRead)
{
    HttpFileUploadResult result;
    result.SetErrorCode(404);
    result.Parse(R"({"responsecode": "x200", "data": {"url": "u"}})");
    EXPECT_EQ(result.GetResponseCode(), 0);
    EXPECT_EQ(result.GetFileUrl(), "");
    // A skipped reply is not a parse error, so the error text stays empty too.
    EXPECT_EQ(result.GetErrorInfo(), "");
}

TEST(HttpFileStateTest, ProgressShowsCompleteOnlyAfterASuccessfulEnd)
{
    struct Case
    {
        std::uint64_t total;
        std::uint64_t done;
        bool ended;
        int errorCode;
        float percent;
    };
    // 50 of 200 bytes give 25. All bytes sent without an end are held at 99, and a successful end
    // gives 100 even when 100 of 200 were counted. A failed end keeps the real share, here 50, and
    // a total of 0 gives 0 instead of a division by zero.
    const Case cases[] = {
        {0, 0, true, 200, 0.0f},      {200, 50, false, -1, 25.0f}, {200, 200, false, 200, 99.0f},
        {200, 200, true, 200, 100.0f}, {200, 100, true, 200, 100.0f}, {200, 100, true, 500, 50.0f},
    };
    for (const Case& c : cases)
    {
        HttpFile file(36);
        auto result = std::make_shared<HttpFileUploadResult>();
        // The file asks its result for the progress, so both must be connected before the
        // percentage is read.
        file.SetResult(result);
        result->Begin(&file, c.total);
        result->Progress(c.done);
        result->SetErrorCode(c.errorCode);
        if (c.ended)
            result->End();
        EXPECT_EQ(file.GetFileUpLoadProgress(), c.percent) << c.total << " " << c.done << " " << c.ended;
    }
}

TEST(HttpFileStateTest, ParametersKeepTheirOrderAndTheFirstOfAKeyWins)
{
    HttpFile file(37);
    file.AddParam("times", "1", false);
    file.AddParam("times", "2", true);
    EXPECT_EQ(file.GetParam("times"), "1");
    // Keys are compared with regard to case.
    EXPECT_EQ(file.GetParam("Times"), "");
    // The second "times" is stored as well, with its own form field flag, although GetParam finds
    // the first.
    ASSERT_EQ(file.GetParams().size(), 2u);
    EXPECT_TRUE(file.GetParams()[1].formField);
}

TEST(DownloadTempFileTest, ExtensionComesFromAShortEndingOfTheUrl)
{
    // What follows the last dot is "jpeg?x=1", too long for an extension, so the default ".png" is
    // used.
    EXPECT_EQ(DownloadTempFile::ExtensionOf("http://h/img.jpeg?x=1"), ".png");
    // ".b/c" is as long as ".gif", so length alone cannot decide: an ending with a slash belongs
    // to the path.
    EXPECT_EQ(DownloadTempFile::ExtensionOf("http://h/a.b/c"), ".png");
    EXPECT_EQ(DownloadTempFile::ExtensionOf("http://h/pic.gif"), ".gif");
    EXPECT_EQ(DownloadTempFile::ExtensionOf("nodot"), ".png");
}

TEST(RequestAddressTest, SplitsServerFromPathQueryAndFragment)
{
    // The port stays with the server, while query and fragment stay with the path, so joining both
    // parts gives the address back.
    const RequestAddress withPort = RequestAddress::Split("http://h.test:8080/a/b.png?a=1#f");
    EXPECT_EQ(withPort.server, "http://h.test:8080");
    EXPECT_EQ(withPort.path, "/a/b.png?a=1#f");
    const RequestAddress plain = RequestAddress::Split("https://h.test/a");
    EXPECT_EQ(plain.server, "https://h.test");
    EXPECT_EQ(plain.path, "/a");
}
