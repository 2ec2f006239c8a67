/*
 * Writes small configuration files and checks which settings the client takes from them. The tests
 * parse into copies of the singleton, which keeps the shared instance at its defaults for the
 * tests that follow. Sections are applied in a fixed order and the first failing one ends the
 * parse, so a file can be applied in part. An optional key of the wrong kind does not end it and
 * leaves its default in place.
 */
#include <string>

#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "TestFolders.h"

namespace
{
// A fresh configuration per case: the singleton keeps what earlier files applied.
ClientConfig Parsed(const std::string& content)
{
    // Copying comes before parsing, so the file changes the copy and the shared instance stays
    // untouched.
    ClientConfig config = *ClientConfig::Instance();
    TestFolders::WriteFile("im.cfg", content);
    config.ParseFile("im.cfg");
    return config;
}

// The smallest file that loads: the image server section may be missing, but "sendmsgcheck" has to
// be there even when it is empty.
const char* const Minimal = R"({
  "korvexHttp": {"server": "www.korvex.test"},
  "imHttp": {"server": "im.korvex.test"},
  "fileHttp": {"server": "file.korvex.test"},
  "xmpp": {"host": "xmpp.korvex.test"},
  "sendmsgcheck": {}
})";
}

TEST(ClientConfigTest, DefaultsBeforeAnyFile)
{
    // Reads the shared instance itself, so these values hold only as long as nothing in the
    // process has parsed a file into it.
    const ClientConfig& config = *ClientConfig::Instance();
    EXPECT_EQ(config.GetXmppPort(), 5222);
    EXPECT_EQ(config.GetSendMsgTimerOut(), 30);
    EXPECT_EQ(config.GetSendMsgCheckTimeSpace(), 1);
    EXPECT_FALSE(config.UseProxy());
    EXPECT_TRUE(config.NeedPhoneVerify());
    EXPECT_EQ(config.GetIMHttpServer().GetPort(), 80);
    // With no server set, the address is just the scheme; the default port 80 is not written out.
    EXPECT_EQ(config.GetIMHttpServer().GetFullServer(), "http://");
}

TEST(ClientConfigTest, TellsWhetherTheLastFileWasApplied)
{
    EXPECT_TRUE(Parsed(Minimal).IsLoaded());
    // In turn: an empty file, JSON that breaks off, a valid object without the first required
    // section, and a top level that is not an object.
    for (const char* broken : {"", "{\"korvexHttp\": {\"server\": ", "{\"imHttp\": {\"server\": \"im.korvex.test\"}}", "[]"})
        EXPECT_FALSE(Parsed(broken).IsLoaded()) << broken;
    ClientConfig missing = *ClientConfig::Instance();
    missing.ParseFile("no-such.cfg");
    EXPECT_FALSE(missing.IsLoaded());
}

TEST(ClientConfigTest, MinimalFileFillsDefaults)
{
    const ClientConfig config = Parsed(Minimal);
    EXPECT_EQ(config.GetKorvexHttpServer().GetFullServer(), "http://www.korvex.test");
    EXPECT_EQ(config.GetIMHttpServer().GetPort(), 80);
    EXPECT_EQ(config.GetFileHttpServer().GetServer(), "file.korvex.test");
    // The absent image section is no failure; its server stays empty and the sections after it are
    // still applied.
    EXPECT_EQ(config.GetPalmoraImgServer().GetServer(), "");
    EXPECT_EQ(config.GetXmppHost(), "xmpp.korvex.test");
    // Without an own "server" key the XMPP server takes the value of "host".
    EXPECT_EQ(config.GetXmppServer(), "xmpp.korvex.test");
    EXPECT_EQ(config.GetXmppPort(), 5222);
    EXPECT_EQ(config.GetSendMsgTimerOut(), 30);
    EXPECT_EQ(config.GetSendMsgCheckTimeSpace(), 1);
    EXPECT_FALSE(config.UseProxy());
    EXPECT_TRUE(config.NeedPhoneVerify());
}

TEST(ClientConfigTest, FullFile)
{
    const ClientConfig config = Parsed(R"({
      "korvexHttp": {"server": "www.korvex.test", "isSecured": true},
      "palmoraimgHttp": {"server": "img.palmora.test", "port": 8080, "baseAddress": "img"},
      "imHttp": {"server": "im.korvex.test", "isSecured": true, "port": 8443, "baseAddress": "api"},
      "fileHttp": {"server": "file.korvex.test", "isSecured": false, "port": 443},
      "xmpp": {"host": "10.0.0.1", "port": 5223, "server": "im.korvex.test"},
      "sendmsgcheck": {"timeout": 12, "checktimespace": 3},
      "useProxy": true,
      "loginVerifyPhoneNum+IMKORVEX": false
    })");
    // No port is given here, so "isSecured" alone moves the default from 80 to 443.
    EXPECT_EQ(config.GetKorvexHttpServer().GetPort(), 443);
    EXPECT_EQ(config.GetKorvexHttpServer().GetFullServer(), "https://www.korvex.test");
    // A port that is not the default of its scheme becomes part of the address.
    EXPECT_EQ(config.GetPalmoraImgServer().GetFullServer(), "http://img.palmora.test:8080");
    // Slashes are added on both sides of the base address: "img" becomes "/img/", and a missing
    // one becomes "/".
    EXPECT_EQ(config.GetPalmoraImgServer().GetBasePath(), "/img/");
    EXPECT_EQ(config.GetIMHttpServer().GetFullServer(), "https://im.korvex.test:8443");
    EXPECT_EQ(config.GetIMHttpServer().GetBasePath(), "/api/");
    // Port 443 does not imply a secured connection: the scheme follows "isSecured", and under http
    // the port has to be written out.
    EXPECT_EQ(config.GetFileHttpServer().GetFullServer(), "http://file.korvex.test:443");
    EXPECT_EQ(config.GetFileHttpServer().GetBasePath(), "/");
    EXPECT_EQ(config.GetXmppHost(), "10.0.0.1");
    // Host and server are separate settings once both keys are present.
    EXPECT_EQ(config.GetXmppServer(), "im.korvex.test");
    EXPECT_EQ(config.GetXmppPort(), 5223);
    EXPECT_EQ(config.GetSendMsgTimerOut(), 12);
    EXPECT_EQ(config.GetSendMsgCheckTimeSpace(), 3);
    EXPECT_TRUE(config.UseProxy());
    EXPECT_FALSE(config.NeedPhoneVerify());
}

// What was applied before the first failure stays; everything after keeps its default.
TEST(ClientConfigTest, FirstFailureStopsTheParse)
{
    // Holds a file and the settings expected after it; an empty server or host means that section
    // was not applied.
    struct Case
    {
        const char* what;
        const char* content;
        const char* korvexServer;
        const char* palmoraServer;
        const char* imServer;
        const char* fileServer;
        const char* xmppHost;
        int timeout;
        bool useProxy;
    };
    // The expected values trace the order korvexHttp, palmoraimgHttp, imHttp, fileHttp, xmpp,
    // sendmsgcheck, useProxy. Without fileHttp, for instance, "k" and "i" are applied, but the
    // host "x", the timeout 5 and useProxy are not, although the file contains them. A missing
    // palmoraimgHttp is passed over, whereas one without a server stops the parse. Malformed JSON
    // applies nothing, not even the complete section before the break.
    const Case cases[] = {
        {"no imHttp",
         R"({"korvexHttp": {"server": "k"}, "palmoraimgHttp": {"server": "p"}, "fileHttp": {"server": "f"},
             "xmpp": {"host": "x"}, "sendmsgcheck": {"timeout": 5}, "useProxy": true})", "k", "p", "", "", "", 30, false},
        {"imHttp without server",
         R"({"korvexHttp": {"server": "k"}, "imHttp": {"port": 81}, "fileHttp": {"server": "f"},
             "xmpp": {"host": "x"}, "sendmsgcheck": {}, "useProxy": true})", "k", "", "", "", "", 30, false},
        {"korvexHttp not an object",
         R"({"korvexHttp": "k", "imHttp": {"server": "i"}, "fileHttp": {"server": "f"},
             "xmpp": {"host": "x"}, "sendmsgcheck": {}, "useProxy": true})", "", "", "", "", "", 30, false},
        {"palmoraimgHttp without server",
         R"({"korvexHttp": {"server": "k"}, "palmoraimgHttp": {"port": 81}, "imHttp": {"server": "i"},
             "fileHttp": {"server": "f"}, "xmpp": {"host": "x"}, "sendmsgcheck": {}, "useProxy": true})",
         "k", "", "", "", "", 30, false},
        {"no fileHttp",
         R"({"korvexHttp": {"server": "k"}, "imHttp": {"server": "i"}, "xmpp": {"host": "x"},
             "sendmsgcheck": {"timeout": 5}, "useProxy": true})", "k", "", "i", "", "", 30, false},
        {"no xmpp",
         R"({"korvexHttp": {"server": "k"}, "imHttp": {"server": "i"}, "fileHttp": {"server": "f"},
             "sendmsgcheck": {"timeout": 5}, "useProxy": true})", "k", "", "i", "f", "", 30, false},
        {"xmpp host not a text",
         R"({"korvexHttp": {"server": "k"}, "imHttp": {"server": "i"}, "fileHttp": {"server": "f"},
             "xmpp": {"host": 5}, "sendmsgcheck": {"timeout": 5}, "useProxy": true})", "k", "", "i", "f", "", 30, false},
        {"sendmsgcheck not an object",
         R"({"korvexHttp": {"server": "k"}, "imHttp": {"server": "i"}, "fileHttp": {"server": "f"},
             "xmpp": {"host": "x"}, "sendmsgcheck": 7, "useProxy": true})", "k", "", "i", "f", "x", 30, false},
        {"no sendmsgcheck",
         R"({"korvexHttp": {"server": "k"}, "imHttp": {"server": "i"}, "fileHttp": {"server": "f"},
             "xmpp": {"host": "x"}, "useProxy": true})", "k", "", "i", "f", "x", 30, false},
        {"malformed JSON", R"({"korvexHttp": {"server": "k"},)", "", "", "", "", "", 30, false},
        {"not an object", R"([1, 2, 3])", "", "", "", "", "", 30, false},
        {"empty file", "", "", "", "", "", "", 30, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ClientConfig config = Parsed(c.content);
        EXPECT_EQ(config.GetKorvexHttpServer().GetServer(), c.korvexServer);
        EXPECT_EQ(config.GetPalmoraImgServer().GetServer(), c.palmoraServer);
        EXPECT_EQ(config.GetIMHttpServer().GetServer(), c.imServer);
        // Stays 80 even in the case whose imHttp has port 81 but no server: a failing section
        // leaves none of its values behind.
        EXPECT_EQ(config.GetIMHttpServer().GetPort(), 80);
        EXPECT_EQ(config.GetFileHttpServer().GetServer(), c.fileServer);
        EXPECT_EQ(config.GetXmppHost(), c.xmppHost);
        EXPECT_EQ(config.GetXmppPort(), 5222);
        EXPECT_EQ(config.GetSendMsgTimerOut(), c.timeout);
        EXPECT_EQ(config.UseProxy(), c.useProxy);
    }
}

// A member of the wrong kind for an optional key is ignored; the parse goes on.
TEST(ClientConfigTest, WrongKindsOfOptionalKeysKeepTheirDefaults)
{
    // Nothing is converted: the text "81" is no port, the number 1 is no true, and the text "true"
    // is no boolean. The required servers and host are valid, so the parse reaches the last key.
    const ClientConfig config = Parsed(R"({
      "korvexHttp": {"server": "k", "isSecured": "true", "baseAddress": 3},
      "imHttp": {"server": "i", "port": "81"},
      "fileHttp": {"server": "f", "isSecured": 1},
      "xmpp": {"host": "x", "port": "1", "server": 5},
      "sendmsgcheck": {"timeout": "9", "checktimespace": true},
      "useProxy": 1,
      "UseProxy": true,
      "loginVerifyPhoneNum+IMKORVEX": "no"
    })");
    EXPECT_EQ(config.GetKorvexHttpServer().GetFullServer(), "http://k");
    EXPECT_EQ(config.GetKorvexHttpServer().GetBasePath(), "/");
    EXPECT_EQ(config.GetIMHttpServer().GetPort(), 80);
    EXPECT_EQ(config.GetFileHttpServer().GetFullServer(), "http://f");
    EXPECT_EQ(config.GetXmppPort(), 5222);
    EXPECT_EQ(config.GetXmppServer(), "x") << "a server that is not a text takes the host";
    EXPECT_EQ(config.GetSendMsgTimerOut(), 30);
    EXPECT_EQ(config.GetSendMsgCheckTimeSpace(), 1);
    // The number 1 is ignored as the wrong kind, and "UseProxy" is ignored because keys are
    // matched by case.
    EXPECT_FALSE(config.UseProxy());
    EXPECT_TRUE(config.NeedPhoneVerify());
}

TEST(ClientConfigTest, MissingPlatformSectionLeavesEverythingAtDefaults)
{
    // The imHttp section is valid, but the parse stops at the missing korvexHttp before reaching
    // it.
    const ClientConfig config = Parsed(R"({"imHttp": {"server": "i"}})");
    EXPECT_EQ(config.GetKorvexHttpServer().GetServer(), "");
    EXPECT_EQ(config.GetIMHttpServer().GetServer(), "");
}

TEST(ClientConfigTest, UnreadableFileKeepsDefaults)
{
    ClientConfig config = *ClientConfig::Instance();
    config.ParseFile("does-not-exist.cfg");
    // The current folder exists but cannot be read as a file; it has to end like a missing file,
    // with the defaults kept and no exception.
    config.ParseFile(".");
    EXPECT_EQ(config.GetIMHttpServer().GetServer(), "");
    EXPECT_EQ(config.GetXmppPort(), 5222);
}

TEST(ClientConfigTest, SecondFileAppliesOverTheFirst)
{
    ClientConfig config = *ClientConfig::Instance();
    TestFolders::WriteFile("first.cfg", Minimal);
    // This file lacks imHttp, so its parse stops after the first section.
    TestFolders::WriteFile("second.cfg", R"({"korvexHttp": {"server": "other"}})");
    config.ParseFile("first.cfg");
    config.ParseFile("second.cfg");
    EXPECT_EQ(config.GetKorvexHttpServer().GetServer(), "other");
    // Parsing does not reset earlier values, so the server from the first file survives the second
    // one's failure.
    EXPECT_EQ(config.GetIMHttpServer().GetServer(), "im.korvex.test");
}
