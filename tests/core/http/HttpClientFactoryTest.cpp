/*
 * Checks which proxy an HTTP client gets and how clients are configured. A proxy travels in steps:
 * environment variables become a list of the form "http=host:port;https=host:port", and the entry
 * matching the server's scheme becomes the client's proxy address. The first three tests look at
 * single steps, and the last one runs the whole path through Create. The tests change process-wide
 * state, namely the environment and the ClientConfig singleton, so each one sets the values it
 * depends on before it looks.
 */
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "HttpClientFactory.h"
#include "TestFolders.h"

namespace
{
struct ProxyCase
{
    const char* list;
    const char* server;
    const char* proxy;
};
}

TEST(HttpClientFactoryTest, SelectsTheProxyOfTheServersScheme)
{
    const std::vector<ProxyCase> cases = {
        {"http=p1:8080;https=p2:8443", "http://im.korvex.test", "http://p1:8080"},
        {"http=p1:8080;https=p2:8443", "HTTPS://im.korvex.test", "https://p2:8443"},
        {"https=p2:8443", "http://im.korvex.test", ""},
        // One proxy for every protocol names no scheme: no proxy, as the system setting gives.
        {"p3:3128", "http://im.korvex.test", ""},
        {"", "http://im.korvex.test", ""},
        {"ftp=f:21;http=p1:80", "http://x", "http://p1:80"},
    };
    for (const ProxyCase& test : cases)
        EXPECT_EQ(HttpClientFactory::SelectProxy(test.list, test.server), test.proxy) << test.list << " " << test.server;
}

TEST(HttpClientFactoryTest, ProxyListFromTheEnvironment)
{
    // Both spellings of both variables are cleared, or a proxy set in the shell that runs the
    // tests would show up in the list.
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("HTTPS_PROXY");
    EXPECT_EQ(HttpClientFactory::ProxyListFromEnvironment(), "");

    setenv("HTTP_PROXY", "http://upper:1/", 1);
    setenv("https_proxy", "https://secure:2", 1);
    EXPECT_EQ(HttpClientFactory::ProxyListFromEnvironment(), "http=upper:1;https=secure:2");
    // HTTP_PROXY is still set here, which shows that the lower-case name wins when both exist.
    setenv("http_proxy", "lower:3", 1);
    EXPECT_EQ(HttpClientFactory::ProxyListFromEnvironment(), "http=lower:3;https=secure:2");
}

TEST(HttpClientFactoryTest, DefaultTimeOutIsThirtySeconds)
{
    EXPECT_EQ(HttpClientFactory::DefaultTimeout, std::chrono::seconds(30));
}

// Every client, the tasks' included (logins, IM calls, uploads), checks the server's
// certificate; the proxy of the environment is taken only when the configuration asks.
TEST(HttpClientFactoryTest, ClientsValidateCertificatesAndTakeTheProxyOnlyWhenConfigured)
{
    struct ClientCase
    {
        bool useProxy;
        const char* server;
        const char* proxy;
    };
    const std::vector<ClientCase> cases = {
        {false, "https://im.korvex.test", ""},
        {true, "https://im.korvex.test", "https://secure:2/"},
        {true, "http://im.korvex.test", "http://plain:1/"},
    };
    setenv("http_proxy", "http://plain:1", 1);
    setenv("https_proxy", "http://secure:2", 1);
    for (const ClientCase& test : cases)
    {
        SCOPED_TRACE(test.server);
        TestFolders::WriteFile("im.cfg", std::string(R"({"korvexHttp": {"server": "k"}, "imHttp": {"server": "i"},
            "fileHttp": {"server": "f"}, "xmpp": {"host": "x"}, "sendmsgcheck": {}, "useProxy": )") +
                                             (test.useProxy ? "true}" : "false}"));
        ClientConfig::Instance()->ParseFile("im.cfg");
        // Stops the test if the setting was not read, because the proxy checks below would then
        // say nothing about this case.
        ASSERT_EQ(ClientConfig::Instance()->UseProxy(), test.useProxy);

        const auto client =
            HttpClientFactory::Create(test.server, std::chrono::seconds(5), &HttpClientFactory::SetUserAgent);
        const web::http::client::http_client_config& config = client->client_config();
        EXPECT_TRUE(config.validate_certificates());
        EXPECT_EQ(config.timeout<std::chrono::seconds>(), std::chrono::seconds(5));
        // An empty expected proxy stands for a client whose proxy setting was left at its default.
        if (*test.proxy == '\0')
        {
            EXPECT_TRUE(config.proxy().is_default());
        }
        else
        {
            EXPECT_EQ(config.proxy().address().to_string(), test.proxy);
        }
    }
}
