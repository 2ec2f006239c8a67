/*
 * Checks three small address helpers that do not depend on each other: splitting a JID, masking
 * the token of a JID for the log, and resolving a host to an IPv4 address.
 */
#include <gtest/gtest.h>

#include "Ipv4Resolver.h"
#include "Jid.h"
#include "JidForLog.h"

using namespace CoreXmpp;

// The first slash ends the bare part, so in u@d/tok_Windows/Desk@x the later slash and @ belong to
// the resource. Without an @ before the slash there is no node: d/r has the domain d and the bare
// form d.
TEST(JidTest, SplitsNodeDomainAndResource)
{
    struct Case
    {
        std::string text;
        std::string node;
        std::string domain;
        std::string resource;
        std::string bare;
    };
    const Case cases[] = {
        {"u@d/r", "u", "d", "r", "u@d"},
        {"u@d", "u", "d", "", "u@d"},
        {"d/r", "", "d", "r", "d"},
        {"u@d/tok_Windows/Desk@x", "u", "d", "tok_Windows/Desk@x", "u@d"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        const Jid jid(c.text);
        EXPECT_EQ(jid.Node(), c.node) << c.text;
        EXPECT_EQ(jid.Domain(), c.domain) << c.text;
        EXPECT_EQ(jid.Resource(), c.resource) << c.text;
        EXPECT_EQ(jid.Bare(), c.bare) << c.text;
        EXPECT_EQ(jid.Full(), c.text) << c.text;
    }
}

// The mask is six stars whatever the token's length. A resource without an underscore is masked
// whole, and an empty or absent one is left as it is.
TEST(JidForLogTest, TheResourcesTokenIsMaskedAndItsClientKindKept)
{
    const std::pair<std::string, std::string> cases[] = {
        {"seller@im.korvex.test/9f86d081884c7d65_WindowsDesktop", "seller@im.korvex.test/******_WindowsDesktop"},
        // A token that holds "_" itself: the kind is what follows the last one.
        {"seller@d/a_b_c_WindowsDesktop", "seller@d/******_WindowsDesktop"},
        {"seller@d/tokenonly", "seller@d/******"},
        // A "_" of the bare part is no resource's.
        {"sel_ler@d/token", "sel_ler@d/******"},
        {"seller@d", "seller@d"},
        {"seller@d/", "seller@d/"},
    };
    for (const auto& [jid, logged] : cases)
        EXPECT_EQ(JidForLog::WithoutToken(jid), logged) << jid;
}

TEST(Ipv4ResolverTest, AnswersOnlyIpv4Addresses)
{
    boost::asio::ip::address_v4 address;
    ASSERT_TRUE(Ipv4Resolver::Resolve("127.0.0.1", address));
    EXPECT_EQ(address.to_string(), "127.0.0.1");
    ASSERT_TRUE(Ipv4Resolver::Resolve("localhost", address));
    EXPECT_TRUE(address.is_loopback());
    // A valid address, but IPv6, so it is refused just as the empty host below is.
    EXPECT_FALSE(Ipv4Resolver::Resolve("::1", address));
    EXPECT_FALSE(Ipv4Resolver::Resolve("", address));
}
