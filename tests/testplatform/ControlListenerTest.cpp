/*
 * Drives a platform in the same process through its HTTP control listener and checks that the
 * remote objects do what direct calls would. A remote call travels as an authorised request to the
 * listener, which acts on the platform; the tests then look at the result from the other side, by
 * plain HTTP requests to the platform's servers, by a real XMPP client, or by reading the platform
 * object directly. Refusals are checked both as raw status codes and as the exception that
 * ControlConnection throws. The last test needs no platform: it covers the file that carries the
 * listener's address, token and ports.
 */
#include <sys/stat.h>

#include <cpprest/http_client.h>
#include <gtest/gtest.h>

#include "ControlListener.h"
#include "TestFolders.h"
#include "TestPlatformRemote.h"
#include "XmppClientHarness.h"

using namespace std::chrono_literals;

namespace
{
// Blocks until the response arrives; a failure to connect comes out of get() as an exception and
// fails the test.
web::http::http_response Send(const std::string& address, web::http::http_request request)
{
    web::http::client::http_client client(address);
    return client.request(request).get();
}

web::http::http_response Post(const std::string& address, const std::string& pathAndQuery, const std::string& body,
                              const std::string& cookie = std::string())
{
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri(pathAndQuery);
    // Leaves the header out altogether when no cookie is given, rather than sending an empty one.
    if (!cookie.empty())
        request.headers().add("Cookie", cookie);
    // Sent as bytes, so zeros and bytes that are not UTF-8 reach the server unchanged. The form
    // type is named explicitly because a byte body says nothing of its format.
    request.set_body(std::vector<unsigned char>(body.begin(), body.end()));
    request.headers().set_content_type("application/x-www-form-urlencoded");
    return Send(address, request);
}

std::string BodyOf(web::http::http_response response)
{
    // Reads raw bytes, which works for pictures as well as for text, whatever content type the
    // reply names.
    const std::vector<unsigned char> bytes = response.extract_vector().get();
    return std::string(bytes.begin(), bytes.end());
}

// The platform in this process, scripted only through its control listener, the way an
// end-to-end test scripts the program.
class ControlListenerTest : public ::testing::Test
{
protected:
    ControlListenerTest()
        : control(platform)
        , remote(control.Describe())
    {
    }

    // Members are built in this order: the listener needs the platform, and the remote is made
    // from the listener's description. They are destroyed in reverse, so the platform outlives
    // both of its users.
    TestPlatform platform;
    ControlListener control;
    TestPlatformRemote remote;
};
}

TEST_F(ControlListenerTest, DescribesEveryServerOfThePlatform)
{
    const ControlFile& file = remote.GetControl();
    EXPECT_EQ(file.controlAddress, control.GetAddress());
    EXPECT_EQ(file.token.size(), 64u);
    EXPECT_EQ(remote.GetIMServer().GetAddress(), platform.GetIMServer().GetAddress());
    EXPECT_EQ(remote.GetKorvexServer().GetAddress(), platform.GetKorvexServer().GetAddress());
    EXPECT_EQ(remote.GetImageServer().GetAddress(), platform.GetImageServer().GetAddress());
    EXPECT_EQ(remote.GetFileServer().GetAddress(), platform.GetFileServer().GetAddress());
    EXPECT_EQ(remote.GetXmppPort(), platform.GetXmppPort());
    EXPECT_EQ(remote.GetXmppServer().GetDomain(), TestPlatform::XmppDomain);
    // A second listener over the same platform must draw a token of its own; the temporary one
    // lives until the end of this statement.
    EXPECT_NE(ControlListener(platform).GetToken(), control.GetToken());
}

TEST_F(ControlListenerTest, RefusesRequestsWithoutTheToken)
{
    const std::string token = control.GetToken();
    std::string otherToken = token;
    // Changes just the last character, so the length stays right and only a comparison of the
    // whole token can tell the two apart: a token ending in 0 gets 1, any other ending gets 0.
    otherToken.back() = otherToken.back() == '0' ? '1' : '0';
    const struct
    {
        const char* what;
        std::string authorization;
    } cases[] = {
        {"no header", ""},
        {"another token", "Bearer " + otherToken},
        {"a prefix of the token", "Bearer " + token.substr(0, 10)},
        {"the token and more", "Bearer " + token + "0"},
        {"no scheme", token},
        {"another scheme", "Basic " + token},
        {"an empty token", "Bearer "},
    };
    // A well-formed command that would make im/getIps answer 500. Had one of the refused requests
    // been carried out, the check after the loop would see 500 instead of 200.
    const std::string answer =
        R"({"path":"im/getIps","reply":{"status":500,"body":"","contentType":"text/plain","headers":[]}})";
    for (const auto& refused : cases)
    {
        SCOPED_TRACE(refused.what);
        web::http::http_request request(web::http::methods::POST);
        request.set_request_uri("/im/Answer");
        // The empty text stands for a request with no Authorization header at all, which differs
        // from the last case, a scheme followed by no token.
        if (!refused.authorization.empty())
            request.headers().add("Authorization", refused.authorization);
        request.set_body(answer, "application/json");
        EXPECT_EQ(Send(control.GetAddress(), request).status_code(), web::http::status_codes::Unauthorized);
    }
    // None of them changed anything: the default reply still answers.
    EXPECT_EQ(Post(platform.GetIMServer().GetAddress(), "/im/getIps", "").status_code(), web::http::status_codes::OK);
    try
    {
        // The same refusal seen through the client class: Call must throw, so the line after it is
        // reached only when the token was accepted.
        ControlConnection(control.GetAddress(), otherToken).Call("im/GetRequests");
        ADD_FAILURE() << "a wrong token was accepted";
    }
    catch (const ControlConnection::Refused& refused)
    {
        EXPECT_EQ(refused.status, web::http::status_codes::Unauthorized);
    }
}

TEST_F(ControlListenerTest, UnknownCallsAndBadArgumentsAreRefused)
{
    const ControlConnection connection(control.GetAddress(), control.GetToken());
    // An unknown server or call gives 404, while a known call with a missing field, a field of the
    // wrong type or an unusable value gives 400. The two stanza cases are an element left open and
    // two elements side by side: a push must hold exactly one complete element. They answer 400
    // although a@b is not connected, where a good stanza for an absent user merely returns false.
    const struct
    {
        const char* command;
        const char* arguments;
        int status;
    } cases[] = {
        {"im/NoSuchCall", "{}", web::http::status_codes::NotFound},
        {"nosuchserver/Answer", "{}", web::http::status_codes::NotFound},
        {"im/Answer", R"({"path":"x"})", web::http::status_codes::BadRequest},
        {"im/ClearAnswer", R"({"path":7})", web::http::status_codes::BadRequest},
        {"xmpp/WithholdAcks", R"({"kind":"12","withhold":true})", web::http::status_codes::BadRequest},
        {"xmpp/Push", R"({"jid":"a@b","stanza":"<message>"})", web::http::status_codes::BadRequest},
        {"xmpp/Push", R"({"jid":"a@b","stanza":"<a/><b/>"})", web::http::status_codes::BadRequest},
    };
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(std::string(bad.command) + " " + bad.arguments);
        try
        {
            connection.Call(bad.command, web::json::value::parse(bad.arguments));
            ADD_FAILURE() << "accepted";
        }
        catch (const ControlConnection::Refused& refused)
        {
            EXPECT_EQ(refused.status, bad.status);
        }
    }
}

TEST_F(ControlListenerTest, RemoteRepliesAreServedOnceInSequenceAndThenForGood)
{
    const HttpTestServerRemote& im = remote.GetIMServer();
    web::json::value data = web::json::value::object();
    data["n"] = web::json::value::number(1);
    // Queues four stages for one path: 200 and 502 from the sequence, then 203 from AnswerOnce,
    // which joins the end of the same queue. The lasting 417 is set last but does not displace the
    // queue; it answers once the three are used up.
    im.AnswerSequence("im/ping", {CannedReply::Envelope(200, data), CannedReply::Raw(502, "<html>down</html>")});
    im.AnswerOnce("im/ping", CannedReply::Raw(203, "third", "text/plain").WithHeader("X-Step", "3"));
    im.Answer("im/ping", CannedReply::Envelope(417, web::json::value::object(), "nope"));

    auto reply = Post(im.GetAddress(), "/im/ping", "");
    EXPECT_EQ(reply.status_code(), 200);
    EXPECT_EQ(BodyOf(reply), R"({"data":{"n":1},"errorinfo":"","responsecode":"x200"})");
    reply = Post(im.GetAddress(), "/im/ping", "");
    EXPECT_EQ(reply.status_code(), 502);
    // No content type was passed to Raw for this reply, and it goes out as text/html.
    EXPECT_EQ(reply.headers().content_type(), "text/html");
    reply = Post(im.GetAddress(), "/im/ping", "");
    EXPECT_EQ(reply.headers()["X-Step"], "3");
    EXPECT_EQ(BodyOf(reply), "third");
    // Asked twice to show that the lasting reply is not used up. Its envelope carries no data,
    // because 417 is not a success code.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(BodyOf(Post(im.GetAddress(), "/im/ping", "")), R"({"errorinfo":"nope","responsecode":"x417"})");

    // Clearing drops queued and lasting replies alike; the path's default answers again.
    im.AnswerOnce("im/getIps", CannedReply::Raw(500, ""));
    im.ClearAnswer("im/getIps");
    EXPECT_EQ(Post(im.GetAddress(), "/im/getIps", "").status_code(), 200);
}

TEST_F(ControlListenerTest, RecordedRequestsReadBackAsReceived)
{
    // The length is given because the text holds a zero byte: without it the string would end
    // after 7 bytes instead of 10. The trailing ampersand must survive as well.
    const std::string body("a=1&b=\xff\x00z&", 10);
    Post(platform.GetKorvexServer().GetAddress(), "/login/raw?x=%20y&b=2", body, "KVSESSION=c");

    const auto found = remote.GetKorvexServer().WaitForRequest("login/*", 10s);
    ASSERT_TRUE(found);
    // Read straight from the platform, past the control listener, as the measure for what the
    // remote returns.
    const std::vector<RecordedRequest> direct = platform.GetKorvexServer().GetRequests();
    const std::vector<RecordedRequest> read = remote.GetKorvexServer().GetRequests();
    ASSERT_EQ(direct.size(), 1u);
    ASSERT_EQ(read.size(), 1u);
    // The request found by waiting and the one from the full list must both match. The query keeps
    // its %20 undecoded and the path loses its leading slash.
    for (const RecordedRequest* request : {&*found, &read[0]})
    {
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->path, "login/raw");
        EXPECT_EQ(request->query, "x=%20y&b=2");
        EXPECT_EQ(request->body, body);
        EXPECT_EQ(request->Header("cookie"), "KVSESSION=c");
        EXPECT_EQ(request->headers.size(), direct[0].headers.size());
    }
    EXPECT_TRUE(remote.GetIMServer().GetRequests().empty());
    // Nothing was sent to this server, so the wait must run out; one millisecond keeps the test
    // quick.
    EXPECT_FALSE(remote.GetIMServer().WaitForRequest("*", 1ms));
}

TEST_F(ControlListenerTest, FileServerCallsReachTheFileServer)
{
    const FileServerRemote& files = remote.GetFileServer();
    // Six bytes with a zero and a 0xff among them, so a transfer that treats the content as text
    // would cut or alter it.
    files.AddFile("/pictures/a.png", std::string("\x89PNG\0\xff", 6));
    web::http::http_request download(web::http::methods::GET);
    download.set_request_uri("/pictures/a.png");
    EXPECT_EQ(BodyOf(Send(files.GetAddress(), download)), std::string("\x89PNG\0\xff", 6));

    // The queued reply goes to the next upload. The upload is still recorded although it is
    // answered with 500, which the checks below rely on.
    files.QueueUploadReply(FileServer::Reply{500, "busy", "text/plain"});
    auto reply = Post(files.GetAddress(), "/upload/uploadImage?t=1", "picture-bytes");
    EXPECT_EQ(reply.status_code(), 500);
    EXPECT_TRUE(files.WaitForUploads(1, 10s));
    const std::vector<FileServer::Request> uploads = files.GetUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].query, "t=1");
    EXPECT_EQ(uploads[0].body, "picture-bytes");
    EXPECT_FALSE(files.WaitForUploads(2, 1ms));
}

TEST_F(ControlListenerTest, PushesToAConnectedClientAndReadsWhatItSent)
{
    const TestAccount& account = platform.GetData().accounts.front();
    // The login takes only the part before the @, as the domain is passed separately.
    const std::string node = account.jid.substr(0, account.jid.find('@'));
    const XmppTestServerRemote& xmpp = remote.GetXmppServer();
    EXPECT_FALSE(xmpp.IsOnline(account.jid));
    XmppClientHarness harness;
    harness.Connect(node, account.xmppPassword, TestPlatform::XmppDomain, "pc", remote.GetXmppPort());
    ASSERT_TRUE(xmpp.WaitForOnline(account.jid, 10s));
    ASSERT_EQ(xmpp.GetLogins().size(), 1u);
    EXPECT_EQ(xmpp.GetLogins()[0].node, node);
    EXPECT_EQ(xmpp.GetLogins()[0].resource, "pc");

    // From a buyer, with texts that must stay texts on the wire.
    XmlElement chat("message");
    chat.SetAttr("from", "buyer1@im.korvex.test/phone");
    chat.SetAttr("type", "chat");
    // Quotes and markup inside an attribute: if written unescaped, they would close the attribute
    // and the element and start an iq of their own.
    chat.SetAttr("id", "\"/><iq type='set'/>");
    chat.AddChild("body").SetText("你好 </message> & more");
    EXPECT_TRUE(xmpp.Push(account.jid, chat));
    EXPECT_TRUE(harness.WaitForStanza(chat.Str()));
    // Addressed to the full jid with its resource. The harness records the stanza as its own
    // parser writes it again, hence double quotes in the expected text where single ones were
    // sent.
    EXPECT_TRUE(xmpp.PushRaw(account.jid + "/pc", "<presence from='staff1@im.korvex.test/pc'/>"));
    EXPECT_TRUE(harness.WaitForStanza("<presence from=\"staff1@im.korvex.test/pc\"/>"));
    // A push to someone who is not connected answers false rather than throwing.
    EXPECT_FALSE(xmpp.Push("nobody@im.korvex.test", chat));

    XmlElement sent("message");
    sent.SetAttr("id", "client-7");
    sent.AddChild("body").SetText("hi");
    // SendStanza has to run on the client's thread. Capturing by reference works because Run
    // blocks until the call is done.
    harness.Run([&] { harness.Client().SendStanza(sent); });
    EXPECT_EQ(xmpp.WaitForStanza(account.jid, "<message id=\"client-*\"*", 10s), sent.Str());
    EXPECT_EQ(xmpp.GetReceived(account.jid), std::vector<std::string>{sent.Str()});
    // The client sent no presence stanza that was recorded, so the wait runs out and gives an
    // empty text.
    EXPECT_EQ(xmpp.WaitForStanza(account.jid, "<presence*", 1ms), "");

    EXPECT_TRUE(xmpp.SendConflict(account.jid));
    EXPECT_EQ(harness.WaitForClosure(), CoreXmpp::XmppErrorConflict);
}

TEST(ControlFileTest, IsTheOwnersAloneAndReadsBack)
{
    ControlFile file;
    file.controlAddress = "http://127.0.0.1:1234";
    file.token = "t0k";
    file.xmppDomain = "im.korvex.test";
    file.ports = {{"im", 1}, {"xmpp", 2}};
    // Starts from an existing file that others may read. A mode applied only on creation would
    // leave it at 0644, so Write has to tighten the permissions of an old file too.
    TestFolders::WriteFile(ControlFile::FileName, "left from an earlier run");
    ASSERT_EQ(::chmod(ControlFile::FileName, 0644), 0);

    file.Write(".");
    struct stat info{};
    ASSERT_EQ(::stat(ControlFile::FileName, &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const ControlFile read = ControlFile::Read(".");
    EXPECT_EQ(read.Text(), file.Text());
    EXPECT_EQ(read.Port("xmpp"), 2);
    // A server missing from the ports is an error, not a port of zero.
    EXPECT_THROW(read.Port("korvex"), std::out_of_range);
}
