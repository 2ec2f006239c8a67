#pragma once

#include <chrono>

#include "ChatWindowFixture.h"
#include "EqualSizeButtonGroupEvent.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/info/CloseableButtonGroup.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/WebPage.h"

// The chat window signed in to the test platform with the demo buyer's conversation open in
// the centre; requests go out through a builder of the test's own, answered to the window.
class InfoColumnTest : public ChatWindowTest
{
protected:
    static constexpr const char* SellerPeer = "2_othershop@im.korvex.test";

    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        requests.SetOwner(chat);
        column = chat->GetInfoColumn();
        ASSERT_NE(column, nullptr);
        chat->Show();
        Open(Buyer);
    }

    void Open(const wxString& jid)
    {
        Know(jid);
        if (chat->Conversations().Panels().count(jid) == 0)
            ASSERT_TRUE(chat->Conversations().InsertConversation(jid, false, true));
        else
            ASSERT_TRUE(chat->Conversations().SelectConversation(jid, true));
    }

    static wxString PageValue(WebPage& page, const wxString& script)
    {
        wxString value;
        page.RunScript(script, &value);
        return value;
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        return PumpUntil(condition, std::chrono::seconds(20));
    }

    static wxString BodyText(WebPage& page)
    {
        return PageValue(page, "document.body ? document.body.innerText : ''");
    }

    // The first stanza of the merchant holding the text; the UI runs meanwhile, since the
    // window sends from its own handlers.
    std::string SentStanza(const std::string& text)
    {
        std::string found;
        WaitFor([&] {
            for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
                if (stanza.find(text) != std::string::npos)
                {
                    found = stanza;
                    return true;
                }
            return false;
        });
        return found;
    }

    size_t RequestCount(const std::string& path)
    {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    std::vector<wxString> TabTexts() const
    {
        std::vector<wxString> texts;
        for (unsigned index = 0; index < column->GetTabs()->GetButtonCount(); ++index)
            texts.push_back(column->GetTabs()->GetButtonText(index));
        return texts;
    }

    // Selects a tab as a click on it does.
    void ClickTab(unsigned index)
    {
        EqualSizeButtonGroupEvent click(column->GetTabs()->GetId(), BUTTON_GROUP_BUTTON_CLICK, index);
        column->GetTabs()->SetSelectionWithoutEvent(index);
        column->GetTabs()->HandleWindowEvent(click);
    }

    HttpTranscationDelegate requests;
    ChatInfoColumn* column = nullptr;
};
