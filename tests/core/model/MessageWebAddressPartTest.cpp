/*
 * Checks which addresses MessageWebAddressPart judges to be safe links, and that an address set
 * later comes back unchanged from the getter and both text forms. The first check is a table in
 * which each row becomes a test of its own, so one failing row does not hide the others.
 */
#include <gtest/gtest.h>

#include "MessageWebAddressPart.h"

// Safe hosts are "korvex.test" and "palmora.test" (the shipped "platform.cfg") and their
// sub-domains, written in lower case.

namespace
{
struct SafeLinkCase
{
    const char* address;
    bool safe;
};

class MessageWebAddressPartSafeLink : public ::testing::TestWithParam<SafeLinkCase>
{
};

TEST_P(MessageWebAddressPartSafeLink, JudgesTheHost)
{
    EXPECT_EQ(MessageWebAddressPart(GetParam().address).IsSafeLink(), GetParam().safe) << GetParam().address;
}

// The host must equal a listed domain or end in a dot and that domain, so "evilkorvex.test" fails
// while "shop.korvex.test" passes. Case counts in the domain itself, but neither in the scheme nor
// in the label before it: "KORVEX.TEST" fails, "Shop.korvex.test" passes. A listed name in the
// path or before "@" does not help.
INSTANTIATE_TEST_SUITE_P(
    Hosts, MessageWebAddressPartSafeLink,
    ::testing::Values(SafeLinkCase{"http://korvex.test", true},
                      SafeLinkCase{"https://shop.korvex.test/products/1?a=b", true},
                      SafeLinkCase{"HTTP://a.b.palmora.test:8080/x", true},
                      SafeLinkCase{"www.korvex.test/x", true},
                      SafeLinkCase{"ftp://files.palmora.test", true},
                      SafeLinkCase{"http://KORVEX.TEST/x", false},
                      SafeLinkCase{"http://Shop.korvex.test", true},
                      SafeLinkCase{"http://evilkorvex.test", false},
                      SafeLinkCase{"http://korvex.test.evil.example/x", false},
                      SafeLinkCase{"http://a.korvex.test-evil.example", false},
                      SafeLinkCase{"http://evil.korvex.testx", false},
                      SafeLinkCase{"http://korvex.test1", false},
                      SafeLinkCase{"http://korvex.test@evil.example/x", false},
                      SafeLinkCase{"http://evil.example/korvex.test", false},
                      SafeLinkCase{"see http://korvex.test", false},
                      SafeLinkCase{"mailto:someone", false},
                      SafeLinkCase{"", false}));

TEST(MessageWebAddressPartTest, WritesTheAddressAsIs)
{
    MessageWebAddressPart part("www.a.com");
    part.SetAddress("http://b.korvex.test");
    EXPECT_EQ(part.GetAddress(), "http://b.korvex.test");
    EXPECT_EQ(part.ToString(), "http://b.korvex.test");
    EXPECT_EQ(part.ToDisplayString(), "http://b.korvex.test");
}
}
