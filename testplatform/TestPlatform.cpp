/*
 * Builds one running platform out of its servers: it wires them to a shared data set and writes
 * the configuration that leads a client to them. The constructor installs the default replies,
 * registers the XMPP accounts and then links the two sides, so that a chat message delivered over
 * XMPP changes which merchant serves the buyer in the registry the HTTP replies also use. The push
 * methods send server notices the other way, to a connected merchant. The client configuration is
 * built from the ports the servers really hold, so it fits only this object and only while it
 * lives.
 */
#include "TestPlatform.h"

#include <fstream>
#include <stdexcept>

#include <cpprest/json.h>

#include "CaptchaReplies.h"
#include "HistoryReplies.h"
#include "NoticePages.h"
#include "OrderPage.h"
#include "NoticeStanzas.h"
#include "OrderReplies.h"
#include "PhraseReplies.h"
#include "PlatformReplies.h"
#include "ServiceReplies.h"
#include "SettingsReplies.h"
#include "UserReplies.h"
#include "VersionReplies.h"

namespace
{
using web::json::value;

// A template because the HTTP servers and the file server are different classes; all it needs from
// them is GetPort().
template <typename Server>
value ServerEntry(const Server& server)
{
    value entry = value::object();
    entry["server"] = value::string("127.0.0.1");
    entry["port"] = value::number(server.GetPort());
    entry["isSecured"] = value::boolean(false);
    return entry;
}

// Replaces the whole file. It does not create the folder: when the file cannot be opened the
// stream is already in a failed state, and that ends in the exception below.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}
}

const char* const TestPlatform::XmppDomain = "im.korvex.test";
const char* const TestPlatform::ExtensionNamespace = "http://im.korvex.test";

// The member order in the class matters here. The data set comes first because the registry and
// the stores are built from it, and the servers come last so that they are destroyed first, while
// what their handlers use still exists.
TestPlatform::TestPlatform(TestDataSet data)
    : data_(std::move(data))
    , serving_(data_)
    , phrases_(data_)
    , settings_(data_)
    , xmppServer_(XmppDomain, ExtensionNamespace)
    , imServer_("im")
    , korvexServer_("korvex")
    , imageServer_("palmoraimg")
{
    InstallDefaultReplies();
    AddXmppAccounts();
    // A buyer's chat message reaches the merchant as the start of a service, as the platform
    // routes it, also after an earlier service ended. A colleague's offer or answer carries a
    // subject and starts none.
    xmppServer_.SetDeliveryObserver([this](const std::string& jid, const XmlElement& stanza) {
        // Only a chat message with a body and without a subject passes; receipts or typing signals
        // that have no body leave the registry alone.
        if (stanza.GetName() != "message" || stanza.GetAttr("type") != "chat" ||
            stanza.FirstChild("body", XmppNamespaces::Client) == nullptr ||
            stanza.FirstChild("subject", XmppNamespaces::Client) != nullptr)
            return;
        const auto bare = [](const std::string& full) { return full.substr(0, full.find('/')); };
        // The receiver is passed as the merchant and the sender as the buyer, the same order as in
        // IsServing().
        serving_.StartService(bare(jid), bare(stanza.GetAttr("from")));
    });
}

void TestPlatform::AddXmppAccounts()
{
    // The XMPP server already knows its domain, so it gets only the part before the "@".
    for (const TestAccount& account : data_.accounts)
        xmppServer_.AddAccount(account.jid.substr(0, account.jid.find('@')), account.xmppPassword);
}

// The counter is shared with PushMessageSync(), so the two kinds of notice never use the same id.
// The first is "notice-1", and a number is used up even when the merchant is not connected.
bool TestPlatform::PushNotice(const std::string& jid, const std::string& noticeId)
{
    const std::string id = "notice-" + std::to_string(++noticesPushed_);
    return xmppServer_.Push(jid, NoticeStanzas::Push(ExtensionNamespace, XmppDomain, id, jid, noticeId));
}

bool TestPlatform::PushMessageSync(const std::string& jid, const std::string& messageId)
{
    const std::string id = "notice-" + std::to_string(++noticesPushed_);
    return xmppServer_.Push(jid, NoticeStanzas::MessageSync(ExtensionNamespace, XmppDomain, id, jid, messageId));
}

// The handlers keep references to members of this object, which is one reason why it cannot be
// copied. The image server gets no default here.
void TestPlatform::InstallDefaultReplies()
{
    korvexServer_.SetDefaultHandler("phone_login", [this](const RecordedRequest& request) {
        return PlatformReplies::PhoneLogin(data_, request, korvexServer_.GetAddress() + "/captcha.png");
    });
    korvexServer_.SetDefaultHandler("captcha.png", [](const RecordedRequest&) { return PlatformReplies::Captcha(); });
    // The XMPP port is asked for at each login, so the reply names the port the server listens on.
    imServer_.SetDefaultHandler("im/thrift/loginSeller", [this](const RecordedRequest& request) {
        return PlatformReplies::SellerLogin(data_, request, GetXmppPort());
    });
    imServer_.SetDefaultHandler("im/getIps", [](const RecordedRequest&) { return PlatformReplies::ServerIps(); });
    imServer_.SetDefaultHandler("im/friends/getAllFriendsInfo", [this](const RecordedRequest&) {
        return PlatformReplies::AllFriends(data_);
    });
    UserReplies::Install(imServer_, data_, settings_);
    HistoryReplies::Install(imServer_, data_);
    OrderReplies::Install(imServer_, fileServer_, data_);
    ServiceReplies::Install(imServer_, data_, serving_);
    SettingsReplies::Install(imServer_, settings_);
    PhraseReplies::Install(imServer_, fileServer_, data_, phrases_);
    VersionReplies::Install(imServer_, fileServer_, data_);
    NoticePages::Install(imServer_);
    OrderPage::Install(imServer_);
    // Unlike in the phone_login handler, the captcha address is worked out now, once, so the
    // server must already have its port.
    CaptchaReplies::Install(korvexServer_, korvexServer_.GetAddress() + "/captcha.png");
}

std::string TestPlatform::ClientConfigText() const
{
    value xmpp = value::object();
    xmpp["host"] = value::string("127.0.0.1");
    xmpp["port"] = value::number(GetXmppPort());
    xmpp["server"] = value::string(XmppDomain);
    value check = value::object();
    check["timeout"] = value::number(30);
    check["checktimespace"] = value::number(1);

    value config = value::object();
    config["korvexHttp"] = ServerEntry(korvexServer_);
    config["palmoraimgHttp"] = ServerEntry(imageServer_);
    config["imHttp"] = ServerEntry(imServer_);
    config["fileHttp"] = ServerEntry(fileServer_);
    config["xmpp"] = xmpp;
    config["sendmsgcheck"] = check;
    config["useProxy"] = value::boolean(false);
    return config.serialize();
}

// Needs no running server, hence static: these values are the same for each platform, unlike the
// ports in ClientConfigText().
std::string TestPlatform::PlatformConfigText()
{
    value config = value::object();
    config["platformDomain"] = value::string("korvex.test");
    config["sisterDomain"] = value::string("palmora.test");
    config["shopHost"] = value::string("shop.korvex.test");
    config["touchHost"] = value::string("touch.korvex.test");
    config["jumpHost"] = value::string("jump.korvex.test");
    config["mobileHost"] = value::string("m.korvex.test");
    config["xmppExtensionNamespace"] = value::string(ExtensionNamespace);
    config["phraseTemplateAddress"] = value::string(PhraseReplies::TemplatePath);
    return config.serialize();
}

void TestPlatform::WriteClientConfig(const std::string& folder) const
{
    WriteText(folder + "/im.cfg", ClientConfigText());
    WriteText(folder + "/platform.cfg", PlatformConfigText());
}
