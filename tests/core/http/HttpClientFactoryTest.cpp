#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "HttpClientFactory.h"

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
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    unsetenv("HTTP_PROXY");
    unsetenv("HTTPS_PROXY");
    EXPECT_EQ(HttpClientFactory::ProxyListFromEnvironment(), "");

    setenv("HTTP_PROXY", "http://upper:1/", 1);
    setenv("https_proxy", "https://secure:2", 1);
    EXPECT_EQ(HttpClientFactory::ProxyListFromEnvironment(), "http=upper:1;https=secure:2");
    setenv("http_proxy", "lower:3", 1);
    EXPECT_EQ(HttpClientFactory::ProxyListFromEnvironment(), "http=lower:3;https=secure:2");
}

TEST(HttpClientFactoryTest, DefaultTimeOutIsThirtySeconds)
{
    EXPECT_EQ(HttpClientFactory::DefaultTimeout, std::chrono::seconds(30));
}
