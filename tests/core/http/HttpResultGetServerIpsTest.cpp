/*
 * Checks that the address parser keeps the order of the reply, accepts a reply with either key
 * missing, and reports an entry of the wrong kind.
 */
#include <gtest/gtest.h>

#include "HttpResultGetServerIps.h"

TEST(HttpResultGetServerIpsTest, AddressesInOrderAndRetryTimes)
{
    HttpResultGetServerIps parser;
    parser.ParseInternal(web::json::value::parse(R"({"ips": ["10.0.0.1:5222", "10.0.0.2:5222"]})"));
    EXPECT_EQ(parser.GetIps(), (std::vector<wxString>{"10.0.0.1:5222", "10.0.0.2:5222"}));
    EXPECT_EQ(parser.GetRetryTimes(), 0);

    HttpResultGetServerIps withRetries;
    withRetries.ParseInternal(web::json::value::parse(R"({"retryTimes": 3})"));
    EXPECT_EQ(withRetries.GetRetryTimes(), 3);
    EXPECT_TRUE(withRetries.GetIps().empty());
}

TEST(HttpResultGetServerIpsTest, AddressThatIsNotTextFailsTheParse)
{
    HttpResultGetServerIps parser;
    EXPECT_THROW(parser.ParseInternal(web::json::value::parse(R"({"retryTimes": 2, "ips": ["a", 5]})")),
                 web::json::json_exception);
    // The 5 stops the parse after retryTimes and "a" were stored. A failed parse therefore leaves
    // partial values behind, and IsHttpOk is what tells them from a full reply.
    EXPECT_FALSE(parser.IsHttpOk());
    EXPECT_EQ(parser.GetRetryTimes(), 2);
    EXPECT_EQ(parser.GetIps(), std::vector<wxString>{"a"});
}
