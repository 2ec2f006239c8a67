/*
 * Runs logins against a test platform whose servers give their own answers or ones set with
 * Answer, and checks the statuses and payloads that come back as reports. The platform is started
 * first, because the accounts, the server addresses and the client's settings come from it. Login
 * works in the background, so a test waits for a number of reports before it reads them.
 * ClearReports between rounds makes that number count from zero again. Saved accounts and their
 * cookies go through the UserManager singleton, which the tests use both to prepare a login and to
 * see what it left behind.
 */
#include <wx/image.h>

#include "CaptchaPicture.h"
#include "Encryptor.h"
#include "HttpUserTaskBase.h"
#include "LoginFixture.h"
#include "SocketBuffers.h"
#include "StreamingHttpServer.h"

namespace
{
using namespace std::chrono_literals;

class LoginManangerTest : public LoginFixture
{
protected:
    // An account saved with "remember me", so that its cookie is stored; answers it with its
    // row id.
    static LoginUserInfo Remembered(const TestAccount& account, const std::string& cookie)
    {
        // The row id is given when the account is saved, so the account is read back from the
        // store instead of being returned as built. Reading the last login works here because this
        // account has just become it.
        LoginUserInfo user = Account(account);
        user.SetRememberMe(true);
        user.SetCookie(wxString::FromUTF8(cookie));
        UserManager::Instance()->UpdateLastLoginUser(user);
        return UserManager::Instance()->GetLastLoginUser();
    }

    static wxString StoredCookie(const TestAccount& account)
    {
        // The lookup uses a newly built account, whose row id is 0, so the row has to be found by
        // something other than its id.
        return UserManager::Instance()->GetLoginUserCookie(Account(account));
    }
};
}

TEST_F(LoginManangerTest, StoredCookieSkipsThePhoneLogin)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts.front();
    Remembered(account, account.cookie);

    // The account returned by Remembered was dropped on purpose: this one is built anew, without a
    // row id, as when a user types the name again.
    Login(Account(account));

    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(Statuses(), std::vector<LoginStatus>{LOGIN_CONNECTED});
    // The phone login goes to this server, so an empty request list shows that the step was
    // skipped and not merely left unreported.
    EXPECT_TRUE(platform->GetKorvexServer().GetRequests().empty());
    const auto sellerLogins = RequestsTo(platform->GetIMServer(), "im/thrift/loginSeller");
    ASSERT_EQ(sellerLogins.size(), 1u);
    EXPECT_EQ(sellerLogins[0].Header("Cookie"), account.cookie);
    EXPECT_EQ(sellerLogins[0].body, "type=2&api-version=2&");
}

TEST_F(LoginManangerTest, PhoneLoginWithoutUsableReplyIsRetriedOnceThroughTheProxyRoute)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts.front();
    // Neither route gives a JSON reply: the direct one answers 500 and the proxy one 502, both
    // with HTML. The login therefore has to end after one retry, with one failure report and not
    // one for each route.
    platform->GetKorvexServer().Answer("phone_login", CannedReply::Raw(500, "<html>busy</html>"));
    platform->GetIMServer().Answer("im/proxy/post", CannedReply::Raw(502, "<html>bad gateway</html>"));
    ASSERT_FALSE(client->UseProxyForHttps());

    Login(Account(account));

    ASSERT_TRUE(WaitForReports(1));
    ASSERT_TRUE(platform->GetIMServer().WaitForRequest("im/proxy/post"));
    EXPECT_EQ(Statuses(), std::vector<LoginStatus>{LOGIN_FAILED});
    EXPECT_EQ(Text(Reports()[0]), "数据格式错误");
    EXPECT_TRUE(client->UseProxyForHttps());
    const auto proxied = RequestsTo(platform->GetIMServer(), "im/proxy/post");
    ASSERT_EQ(proxied.size(), 1u);
    const auto form = RecordedRequest::DecodeForm(proxied[0].body);
    // The proxied form carries the phone login's fields as params[...] and its target as proxyUrl.
    // Comparing with a second EncryptText call works only while equal input gives equal encrypted
    // text.
    EXPECT_EQ(form.at("params[phone_number]"), Encryptor::EncryptText(wxString::FromUTF8(account.userName)).utf8_string());
    EXPECT_EQ(form.at("params[password]"), Encryptor::EncryptText(wxString::FromUTF8(account.password)).utf8_string());
    EXPECT_EQ(form.at("params[captcha]"), "");
    EXPECT_EQ(form.at("proxyUrl"), platform->GetKorvexServer().GetAddress() + "/phone_login");

    // Every later phone login takes the proxy route at once.
    web::json::value passed = web::json::value::object();
    passed["status"] = web::json::value::number(1);
    passed["verification_phone"] = web::json::value::string("138****0001");
    // The cookie travels in the header of the proxied reply, and it is what the LOGIN_PHONE_DONE
    // report is expected to carry as its text.
    platform->GetIMServer().Answer("im/proxy/post", CannedReply::Json(passed).WithHeader("Set-Cookie", account.cookie));
    ClearReports();
    Login(Account(account));
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_PHONE_PASSED, LOGIN_PHONE_DONE}));
    EXPECT_EQ(Text(Reports()[1]), account.cookie);
    EXPECT_EQ(client->GetLoginUser().GetBindPhoneNum(), "138****0001");
    // The direct count is still 1, from the first login, while the proxy count went from 1 to 2:
    // the second login did not try the direct route again.
    EXPECT_EQ(RequestsTo(platform->GetKorvexServer(), "phone_login").size(), 1u);
    EXPECT_EQ(RequestsTo(platform->GetIMServer(), "im/proxy/post").size(), 2u);
}

TEST_F(LoginManangerTest, CaptchaIsAskedForThenRefusedThenPictured)
{
    // The captcha is set before StartPlatform, which takes the data set the server answers from.
    TestDataSet data = TestDataSet::Small();
    data.accounts.front().captcha = "7g2k";
    data.accounts.front().captchaKeywords = "请输入图中的字";
    StartPlatform(data);
    const TestAccount& account = platform->GetData().accounts.front();

    Login(Account(account));

    // One login without a captcha gives three reports: the prompt with the keywords, the refusal,
    // then the picture. Their order matters, because the payload of the first two is read as text
    // and that of the third as an image.
    ASSERT_TRUE(WaitForReports(3));
    ASSERT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_NEED_CAPTCHA, LOGIN_FAILED, LOGIN_CAPTCHA_IMAGE}));
    EXPECT_EQ(Text(Reports()[0]), "请输入图中的字");
    EXPECT_EQ(Text(Reports()[1]), "请输入验证码");
    const wxImage picture = Reports()[2].payload.As<wxImage>();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetWidth(), CaptchaPicture::Width);
    EXPECT_EQ(picture.GetHeight(), CaptchaPicture::Height);

    // A picture that cannot be fetched still ends the captcha report, without an image.
    platform->GetKorvexServer().Answer("captcha.png", CannedReply::Raw(404, "gone"));
    ClearReports();
    LoginUserInfo retry = Account(account);
    // Any text other than "7g2k" is refused. The second report then changes from the request to
    // enter a captcha to the text for a wrong one.
    retry.SetCaptcha("wrong");
    Login(retry);
    ASSERT_TRUE(WaitForReports(3));
    EXPECT_EQ(Text(Reports()[1]), "验证码错误");
    // The third report must still come with a wxImage as its payload, here one that is not Ok, so
    // a receiver has to test IsOk before using it.
    EXPECT_FALSE(Reports()[2].payload.As<wxImage>().IsOk());
}

TEST_F(LoginManangerTest, LoginEndingCodesClearOnlyTheStoredCookie)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts.front();
    // Codes 505, 508 and 511 end the stored login, while 504 and 512 fail the login but keep the
    // cookie. 512 lies just past the clearing codes and 504 just before them.
    const struct
    {
        int code;
        bool cleared;
    } cases[] = {{505, true}, {508, true}, {511, true}, {504, false}, {512, false}};
    for (const auto& check : cases)
    {
        // Saved again in each round, since the round before may have cleared the cookie. The row
        // id is needed too: a cookie update for an account without one changes nothing in the
        // store.
        const LoginUserInfo saved = Remembered(account, "KVSESSION=stored");
        ASSERT_GT(saved.GetUserId(), 0);
        platform->GetIMServer().Answer("im/thrift/loginSeller", CannedReply::Envelope(check.code, {}, "已失效"));
        ClearReports();

        Login(saved);

        ASSERT_TRUE(WaitForReports(1)) << check.code;
        EXPECT_EQ(Statuses(), std::vector<LoginStatus>{LOGIN_FAILED}) << check.code;
        // The server's message is shown behind a fixed prefix, so the envelope's "已失效" becomes
        // "服务器返回错误：已失效".
        EXPECT_EQ(Text(Reports()[0]), "服务器返回错误：已失效") << check.code;
        // The failure is reported first; the stored cookie goes right after.
        if (check.cleared)
            EXPECT_TRUE(WaitUntil([&] { return StoredCookie(account).empty(); })) << check.code;
        else
            EXPECT_EQ(StoredCookie(account), "KVSESSION=stored") << check.code;
        // Clearing touches the database row alone. The account held by the client keeps its cookie
        // even for 505.
        EXPECT_EQ(client->GetLoginUser().GetCookie(), "KVSESSION=stored") << check.code;
    }
}

TEST_F(LoginManangerTest, AccountBuiltByHandLeavesTheDatabaseAlone)
{
    StartPlatform();
    const TestAccount& account = platform->GetData().accounts.front();
    Remembered(account, "KVSESSION=stored");
    // 505 is a code that clears the cookie of a saved account. Here the account has row id 0, so
    // the same reply must leave the stored row as it was.
    platform->GetIMServer().Answer("im/thrift/loginSeller", CannedReply::Envelope(505));
    LoginUserInfo byHand = Account(account);
    ASSERT_EQ(byHand.GetUserId(), 0);

    Login(byHand);

    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(StoredCookie(account), "KVSESSION=stored");
}

TEST_F(LoginManangerTest, AccountLoggedInElsewhereWaitsForTheUsersChoice)
{
    TestDataSet data = TestDataSet::Small();
    data.accounts.front().loggedInElsewhere = true;
    StartPlatform(data);

    LoginToTheEnd(platform->GetData().accounts.front());

    // The login stops at the third report. Until the user decides, there is no current user and no
    // login has reached the XMPP server.
    ASSERT_EQ(Statuses(), (std::vector<LoginStatus>{LOGIN_PHONE_PASSED, LOGIN_PHONE_DONE, LOGIN_ELSEWHERE}));
    EXPECT_TRUE(Reports()[2].payload.IsNull());
    EXPECT_EQ(UserManager::Instance()->GetCurrentUser(), nullptr);
    EXPECT_TRUE(platform->GetXmppServer().GetLogins().empty());

    // This call stands for the user's choice to go on. It resumes the halted login, which then
    // adds a fourth report, LOGIN_CONNECTED.
    client->LoginHttpSuccess();

    ASSERT_TRUE(WaitForReports(4));
    EXPECT_EQ(Statuses().back(), LOGIN_CONNECTED);
    EXPECT_EQ(client->GetSuspendUserInfo().GetUserJid(), "shop1@im.korvex.test");
}

TEST_F(LoginManangerTest, RefusedPhoneLoginsReportTheirTexts)
{
    TestDataSet data = TestDataSet::Small();
    TestAccount locked = data.accounts.front();
    // The copy keeps the first account's password, so the right password is sent for "locked" and
    // the refusal can come from the lock alone.
    locked.userName = "locked";
    locked.locked = true;
    data.accounts.push_back(locked);
    StartPlatform(data);
    const TestAccount& account = platform->GetData().accounts.front();
    const struct
    {
        std::string userName;
        std::string password;
        LoginStatus status;
        std::string text;
    } cases[] = {
        {account.userName, "wrong", LOGIN_FAILED, "用户名或密码错误"},
        {"nobody", "x", LOGIN_FAILED, "该账户不存在，请核实是否正确"},
        {"locked", account.password, LOGIN_LOCKED, "账户已被锁定，请稍后再试"},
    };
    for (const auto& check : cases)
    {
        ClearReports();
        TestAccount typed = account;
        typed.userName = check.userName;
        typed.password = check.password;

        Login(Account(typed));

        ASSERT_TRUE(WaitForReports(1)) << check.userName;
        ASSERT_EQ(Statuses(), std::vector<LoginStatus>{check.status}) << check.userName;
        EXPECT_EQ(Text(Reports()[0]), check.text);
    }
    // A refusal is a usable reply, unlike the HTML answers in the proxy test: it ends the login
    // before the seller step and does not switch the client to the proxy route.
    EXPECT_TRUE(RequestsTo(platform->GetIMServer(), "im/thrift/loginSeller").empty());
    EXPECT_FALSE(client->UseProxyForHttps());
}

TEST_F(LoginManangerTest, AnEndlessSellerLoginReplyEndsTheLoginWithTheDataFormatTextAndIsNotReadOn)
{
    StartPlatform();
    const std::uint64_t replyBytes = 100u * 1024 * 1024;
    StreamingHttpServer endless([replyBytes] {
        // Each call of the outer lambda makes a new counter. The shared pointer lets copies of the
        // inner lambda go on counting together.
        auto sent = std::make_shared<std::uint64_t>(0);
        return [sent, replyBytes]() -> std::string {
            if (*sent >= replyBytes)
                return std::string();
            // The first piece opens a JSON string that is never closed, and each piece is filled
            // up with 'x' to 64 KiB. The full 100 MiB would take 1600 pieces, far more than the
            // client may accept.
            std::string piece = *sent == 0 ? "{\"responsecode\":\"x200\",\"data\":\"" : "";
            piece.resize(64 * 1024, 'x');
            *sent += piece.size();
            return piece;
        };
    });
    web::json::value config = web::json::value::parse(platform->ClientConfigText());
    // Only the imHttp port is changed, so the phone login still reaches the platform and just the
    // seller login meets the endless reply. The file must be parsed before Login for this to take
    // effect.
    config["imHttp"]["port"] = web::json::value::number(endless.GetPort());
    TestFolders::WriteFile("im.cfg", config.serialize());
    ClientConfig::Instance()->ParseFile("im.cfg");
    const TestAccount& account = platform->GetData().accounts.front();

    Login(Account(account));
    ASSERT_TRUE(WaitForReports(2));
    client->LoginHttp();

    ASSERT_TRUE(WaitForReports(3));
    EXPECT_EQ(Reports()[2].status, LOGIN_FAILED);
    EXPECT_EQ(Text(Reports()[2]), "数据格式错误");
    const auto written = endless.WaitForBodyWritten(60s);
    ASSERT_TRUE(written);
    // The server counts what it wrote, not what the client read. Bytes resting in the socket
    // buffers come on top of the client's limit, hence the allowance.
    EXPECT_LE(*written, HttpUserTaskBase::MaxReplyBytes + MostSocketBufferBytes());
    // Stopped while the local server still exists: it is destroyed at the end of this body, before
    // the fixture's own teardown.
    client->Stop();
}
