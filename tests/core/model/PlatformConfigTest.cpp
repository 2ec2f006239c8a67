/*
 * Checks the platform settings read from JSON files: the shipped one through the shared instance,
 * and small ones that the tests write and then load by name. A bad file shows through IsValid and
 * GetError, so tests check validity before values.
 */
#include <gtest/gtest.h>

#include "PlatformConfig.h"
#include "TestFolders.h"

TEST(PlatformConfigTest, ShippedFileIsComplete)
{
    const PlatformConfig& config = PlatformConfig::Instance();
    ASSERT_TRUE(config.IsValid()) << config.GetError();
    EXPECT_FALSE(config.GetPlatformDomain().empty());
    EXPECT_TRUE(config.GetXmppExtensionNamespace().StartsWith("http://"));
    // The notice namespace must be the extension namespace plus "/notice", whatever the file says.
    EXPECT_EQ(config.GetXmppNoticeNamespace(), config.GetXmppExtensionNamespace() + "/notice");
}

TEST(PlatformConfigTest, ValuesAreLowerCasedAndRequired)
{
    TestFolders::WriteFile("upper.cfg", R"({"platformDomain": "KORVEX.TEST", "sisterDomain": "Palmora.test",
        "shopHost": "a", "touchHost": "b", "jumpHost": "c", "mobileHost": "d", "xmppExtensionNamespace": "http://im"})");
    const PlatformConfig upper("upper.cfg");
    ASSERT_TRUE(upper.IsValid()) << upper.GetError();
    EXPECT_EQ(upper.GetPlatformDomain(), "korvex.test");
    EXPECT_EQ(upper.GetSisterDomain(), "palmora.test");

    // One key present and the others absent: the file is refused, and the error has to name a
    // missing key. A file that does not exist is refused as well.
    TestFolders::WriteFile("partial.cfg", R"({"platformDomain": "korvex.test"})");
    const PlatformConfig partial("partial.cfg");
    EXPECT_FALSE(partial.IsValid());
    EXPECT_NE(partial.GetError().find("sisterDomain"), std::string::npos);
    EXPECT_FALSE(PlatformConfig("missing.cfg").IsValid());
}

TEST(PlatformConfigTest, PhraseTemplateAddressIsOptionalAndKeptAsWritten)
{
    // Only the members, without braces, so that both files below share them and differ in the
    // optional key alone.
    const char* const required = R"("platformDomain": "k", "sisterDomain": "p", "shopHost": "a", "touchHost": "b",
        "jumpHost": "c", "mobileHost": "d", "xmppExtensionNamespace": "http://im")";
    TestFolders::WriteFile("template.cfg", std::string("{") + required + R"(, "phraseTemplateAddress": "/Templates/Phrases.xls"})");
    const PlatformConfig withTemplate("template.cfg");
    ASSERT_TRUE(withTemplate.IsValid()) << withTemplate.GetError();
    // Capitals stay, unlike in the domains.
    EXPECT_EQ(withTemplate.GetPhraseTemplateAddress(), "/Templates/Phrases.xls");

    TestFolders::WriteFile("without.cfg", std::string("{") + required + "}");
    const PlatformConfig without("without.cfg");
    ASSERT_TRUE(without.IsValid()) << without.GetError();
    EXPECT_TRUE(without.GetPhraseTemplateAddress().empty());
}
