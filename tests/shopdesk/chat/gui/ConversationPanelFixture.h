#pragma once

#include <memory>
#include <vector>

#include "ChatPanel.h"
#include "ChatWindowFixture.h"
#include "MessageHistoryWindow.h"
#include "MessageItem.h"
#include "TipWindow.h"

// The real chat window with real conversation panels, signed in as the demo merchant, with the
// buyer's conversation open and shown. The panel's clock is the test's.
class ConversationPanelTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        chat->SetPanelFactory(nullptr);
        LogIn();
        Know(Buyer);
        ASSERT_TRUE(WaitForIdType(Buyer, 1));
        ASSERT_TRUE(chat->InsertConversation(Buyer, false, true));
        chat->Show();
        panel = chat->GetPanels().at(Buyer);
        ChatPanelPeriods periods;
        periods.upload = std::chrono::hours(1);
        periods.now = [this] { return clock; };
        panel->SetPeriods(periods);
        clock = wxDateTime::Now();
    }

    MessageHistoryWindow& View() const { return *panel->GetHistoryView(); }

    // Each entry of the history top to bottom: "<kind> <name> <mine>: <content>" for a message,
    // "system: <text>" for a system line, "history" for the separator.
    // In UTF-8, so that a failure reads as text.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const std::shared_ptr<MessageItem>& item : View().GetItems())
            entries.push_back(Describe(*item));
        return entries;
    }

    static std::string Describe(const MessageItem& item)
    {
        if (item.IsHistoryLine())
            return "history";
        if (item.IsSystemMessage() || item.IsSystemMesaageProgress())
            return ("system: " + item.GetSystemText().text).utf8_string();
        const wxString text = item.GetAsText(false);
        const wxString content = text.AfterFirst('\n').AfterFirst('\n').BeforeLast('\n');
        return (wxString::Format("%d %s %d: ", item.GetKind(), item.GetDisplayName(), item.GetIsMe() ? 1 : 0) +
                content)
            .utf8_string();
    }

    std::shared_ptr<MessageItem> ItemOf(const wxString& uid) const
    {
        for (const std::shared_ptr<MessageItem>& item : View().GetItems())
            if (item->GetMessageUid() == uid)
                return item;
        return nullptr;
    }

    static Message Sent(const wxString& body)
    {
        return Message::Create(Message::Sent, Seller, Buyer, body, wxDateTime::Now(), false);
    }

    std::string TipText() const
    {
        return panel->GetTip()->IsShown() ? panel->GetTip()->GetTip().utf8_string() : std::string();
    }

    // Chat messages the merchant's client sent to the platform so far.
    size_t SentStanzas()
    {
        size_t count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.rfind("<message", 0) == 0 ? 1 : 0;
        return count;
    }

    ChatPanel* panel = nullptr;
    wxDateTime clock;
};
