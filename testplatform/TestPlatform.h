#pragma once

#include <atomic>
#include <string>

#include "FileServer.h"
#include "HttpTestServer.h"
#include "MerchantSettingsStore.h"
#include "PhraseStore.h"
#include "TestDataSet.h"
#include "TestServeRegistry.h"
#include "XmppTestServer.h"

// The platform's side on 127.0.0.1 for one test or one demo run: the IM HTTP API, the
// platform login server, the sister site's image server, the file server and the XMPP server
// (with the XMPP account of every merchant), each on a port the system chose, answering from
// the data set unless a test scripted a reply. Everything stops when the object is destroyed.
class TestPlatform
{
public:
    explicit TestPlatform(TestDataSet data = TestDataSet::Small());
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    const TestDataSet& GetData() const { return data_; }
    HttpTestServer& GetIMServer() { return imServer_; }
    HttpTestServer& GetKorvexServer() { return korvexServer_; }
    HttpTestServer& GetImageServer() { return imageServer_; }
    FileServer& GetFileServer() { return fileServer_; }
    XmppTestServer& GetXmppServer() { return xmppServer_; }
    PhraseStore& GetPhraseStore() { return phrases_; }
    MerchantSettingsStore& GetSettingsStore() { return settings_; }
    int GetXmppPort() const { return xmppServer_.GetPort(); }
    // Whether the merchant serves the buyer now (ends of service and transfers change it).
    bool IsServing(const std::string& sellerJid, const std::string& buyerJid) const
    {
        return serving_.IsServing(sellerJid, buyerJid);
    }

    // Server notices to a connected merchant (bare or full JID), each with an iq id of its own;
    // each answers whether the merchant was connected.
    bool PushNotice(const std::string& jid, const std::string& noticeId);
    bool PushMessageSync(const std::string& jid, const std::string& messageId);

    // The XMPP domain of the merchants' JIDs and the platform's XMPP extension namespace.
    static const char* const XmppDomain;
    static const char* const ExtensionNamespace;

    // Writes the client's "im.cfg" and "platform.cfg" into `folder`, pointing at these servers.
    void WriteClientConfig(const std::string& folder = ".") const;
    std::string ClientConfigText() const;
    static std::string PlatformConfigText();

private:
    void InstallDefaultReplies();
    void AddXmppAccounts();

    TestDataSet data_;
    TestServeRegistry serving_;
    PhraseStore phrases_;
    MerchantSettingsStore settings_;
    XmppTestServer xmppServer_;
    HttpTestServer imServer_;
    HttpTestServer korvexServer_;
    HttpTestServer imageServer_;
    FileServer fileServer_;
    std::atomic<int> noticesPushed_{0};
};
