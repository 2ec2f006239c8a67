#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AckManager.h"
#include "Encryptor.h"
#include "ParseStanza.h"
#include "WaitUntil.h"
#include "XmppApp.h"
#include "XmppPlatformNamespaces.h"
#include "XmppTestServer.h"

// The XMPP bridge logged in to the test platform's XMPP server, with its acks routed through
// an AckManager, for the managers that send and receive through it. Fixtures that build a
// manager on the bridge reset `app` first in their destructor: its thread calls the manager.
class XmppBridgeFixture : public ::testing::Test
{
protected:
    static constexpr const char* Domain = "im.korvex.test";
    static constexpr const char* BareJid = "seller@im.korvex.test";
    static constexpr const char* FullJid = "seller@im.korvex.test/t1_WindowsDesktop";

    XmppBridgeFixture()
    {
        server.AddAccount("seller", "pw");
        app->SetStatusCallback([this](CoreXmpp::XmppStatus status, CoreXmpp::XmppError) {
            if (status == CoreXmpp::XmppStatusOpen)
                opened = true;
        });
        app->SetAckCallback([this](const wxString& id) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ackIds.push_back(id);
            }
            acks.OnAck(id);
        });
    }

    // The waits of a manager's sender, short enough for quick cases.
    template <typename Waits>
    static Waits FastWaits()
    {
        Waits waits;
        // Long enough for an ack from the local server to beat it, even under sanitizers.
        waits.ackWait = std::chrono::milliseconds(1000);
        waits.idleSleep = std::chrono::milliseconds(5);
        waits.popWait = std::chrono::milliseconds(20);
        return waits;
    }

    void LoginAndWaitOpen()
    {
        ASSERT_TRUE(app->Login(FullJid, Encryptor::EncryptText("pw"), "127.0.0.1", server.GetPort()));
        ASSERT_TRUE(WaitUntil([this] { return opened.load(); }));
    }

    void Push(const std::string& xml) { ASSERT_TRUE(server.Push(FullJid, ParseStanza(xml))); }

    // What the server received from the user, in order, as its writer writes it, keeping the
    // stanzas that begin with the given text.
    std::vector<std::string> ReceivedStarting(const std::string& start) const
    {
        std::vector<std::string> kept;
        for (const std::string& stanza : server.GetReceived(BareJid))
            if (stanza.compare(0, start.size(), start) == 0)
                kept.push_back(stanza);
        return kept;
    }

    size_t AckCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ackIds.size();
    }

    XmppTestServer server{Domain, CoreXmpp::XmppPlatformNamespaces::Extension()};
    AckManager acks;
    std::mutex mutex;
    std::vector<wxString> ackIds;
    std::atomic<bool> opened{false};
    std::unique_ptr<XmppApp> app = std::make_unique<XmppApp>();
};
