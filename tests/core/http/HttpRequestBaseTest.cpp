/*
 * Checks that a client made by HttpRequestBase validates certificates, has a 30 second timeout and
 * puts its own user agent on each request, as seen by a local test server.
 */
#include <gtest/gtest.h>
#include <wx/utils.h>

#include "ClientConfig.h"
#include "HttpRequestBase.h"
#include "HttpTestServer.h"

TEST(HttpRequestBaseTest, ClientValidatesCertificatesAndSendsTheUserAgent)
{
    // Set before the request, because the client type is part of the expected user agent.
    ClientConfig::Instance()->SetClientType("Files");
    HttpTestServer server("file");
    server.Answer("f", CannedReply::Raw(200, "bytes", "application/octet-stream"));
    const auto client = HttpRequestBase::CreateClient(wxString::FromUTF8(server.GetAddress()));
    EXPECT_TRUE(client->client_config().validate_certificates());
    EXPECT_EQ(client->client_config().timeout<std::chrono::seconds>(), std::chrono::seconds(30));

    web::http::http_request request(web::http::methods::GET);
    request.set_request_uri("/f");
    // A value set by the caller must be replaced, not kept or joined with the client's own.
    request.headers().add("User-Agent", "someone else");
    EXPECT_EQ(client->request(request).get().status_code(), 200);
    const auto received = server.WaitForRequest("f");
    ASSERT_TRUE(received);
    const wxString expected = "cpprestsdk/2.2.0, Files (" + wxGetOsDescription() + ")";
    EXPECT_EQ(received->Header("User-Agent"), expected.utf8_string());
    EXPECT_EQ(HttpRequestBase().GetUserAgent(), expected);
}
