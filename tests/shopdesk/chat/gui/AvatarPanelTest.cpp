// The avatar header: the signature edited in place, the own presence icon and the search
// field's focus query.
#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ChatWindowFixture.h"
#include "bus/ChatCommand.h"

// Drives the header of a logged-in chat window, partly through bus commands and partly by calling
// it directly. The header belongs to the window, so it is fetched only after the base class has
// set up.
class AvatarPanelTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        header = chat->GetAvatarPanel();
    }

    std::shared_ptr<UserInfo> Own() const { return UserManager::Instance()->GetCurrentUser(); }

    // The address is added only when given, so the commands for a lost and a restored connection
    // go out without one.
    void Send(UiAddress address, const wxString& jid = wxString())
    {
        UiParam param(address);
        if (!jid.empty())
            param.AddParam("userjid", jid);
        ui->Dispatch(&param);
    }

    // Types into the open signature edit and ends with the key.
    void EditTo(const wxString& text, int endKey)
    {
        // The key event is handed straight to the edit's handler, so the test needs no keyboard
        // focus. ChangeValue sets the text without sending a text event.
        header->EditSignature(true);
        ASSERT_TRUE(header->IsEditingSignature());
        header->GetSignatureEdit()->ChangeValue(text);
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = endKey;
        key.SetEventObject(header->GetSignatureEdit());
        header->GetSignatureEdit()->GetEventHandler()->ProcessEvent(key);
    }

    // Gives every signature sent since the server began recording, not just those since the last
    // call, so a request that should not have gone out shows up in later checks as well.
    std::vector<std::string> SignaturesSent()
    {
        std::vector<std::string> sent;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            if (request.path.find("im/user/updateUserSignature") != std::string::npos)
                sent.push_back(request.Field("signature"));
        return sent;
    }

    AvatarPanel* header = nullptr;
};

TEST_F(AvatarPanelTest, OnlyAChangedSignatureIsSentAndEscapeKeepsTheOldOne)
{
    // The merchant's details, with the demo signature, arrive after the login.
    ASSERT_TRUE(PumpUntil([&] { return !Own()->GetSignature().empty(); }, std::chrono::seconds(10)));
    // Emptied only after the details have arrived; otherwise their answer could put the demo
    // signature back in the middle of the test.
    Own()->SetSignature(wxString());
    Send(CHAT_CMD_SHOW);
    EXPECT_EQ(header->GetSignatureLabel()->GetLabel(), AvatarPanel::SignatureHint);

    // In all three cases the signature stays empty, so nothing may be sent. The hint is display
    // text only: typing it counts as no signature.
    const struct
    {
        const char* name;
        const char* typed;
        int key;
        const char* shown;
    } unsent[] = {
        {"clearing the hint", "", WXK_RETURN, "点击设置个性签名"},
        {"typing the hint itself", "点击设置个性签名", WXK_RETURN, "点击设置个性签名"},
        {"escape after typing", "新签名", WXK_ESCAPE, "点击设置个性签名"},
    };
    for (const auto& c : unsent)
    {
        EditTo(wxString::FromUTF8(c.typed), c.key);
        EXPECT_FALSE(header->IsEditingSignature()) << c.name;
        EXPECT_EQ(header->GetSignatureLabel()->GetLabel(), wxString::FromUTF8(c.shown)) << c.name;
    }

    Own()->SetSignature(wxString::FromUTF8("老店新开"));
    Send(CHAT_CMD_SHOW);
    // The same empty input as in the first case above, but now it differs from the stored 老店新开 and
    // has to be sent.
    EditTo(wxString(), WXK_RETURN);
    EXPECT_EQ(header->GetSignatureLabel()->GetLabel(), AvatarPanel::SignatureHint);
    ASSERT_TRUE(PumpUntil([&] { return !SignaturesSent().empty(); }, std::chrono::seconds(10)));
    // Exactly one entry also shows that none of the three earlier edits reached the server.
    EXPECT_EQ(SignaturesSent(), std::vector<std::string>{""});
    // The record follows once the server has taken the empty signature.
    EXPECT_TRUE(PumpUntil([&] { return Own()->GetSignature().empty(); }, std::chrono::seconds(10)));
}

TEST_F(AvatarPanelTest, TheStatusIconFollowsOnlyTheOwnPresenceAndGreysWhileDisconnected)
{
    // Copies of a wxBitmap share their reference data, so equal pointers mean the same icon
    // without comparing pixels. The list is read anew on each call, which matters once a
    // disconnect swaps the icons.
    const auto icon = [this](int show) { return header->GetStatusIcons().at(show).GetRefData(); };
    Own()->SetXmppShow(5);
    Send({UI_CHAT_WINDOW, UI_CMD_USER_STATUS}, Seller);
    EXPECT_EQ(header->GetShownStatusIcon().GetRefData(), icon(5));

    // The record already says 4, but a command that names the buyer must not make the header
    // reread it; only the one naming the merchant does.
    Own()->SetXmppShow(4);
    Send({UI_CHAT_WINDOW, UI_CMD_USER_STATUS}, Buyer);
    EXPECT_EQ(header->GetShownStatusIcon().GetRefData(), icon(5));
    Send({UI_CHAT_WINDOW, UI_CMD_USER_STATUS}, Seller);
    EXPECT_EQ(header->GetShownStatusIcon().GetRefData(), icon(4));
    EXPECT_NE(icon(4), icon(5));

    Send({UI_CHAT_WINDOW, UI_CMD_DISCONNECTED});
    // While disconnected all seven presences share the icon of show 0, so no presence can look
    // online.
    for (int show = 0; show <= 6; ++show)
        EXPECT_EQ(icon(show), icon(0)) << show;
    EXPECT_EQ(header->GetShownStatusIcon().GetRefData(), icon(0));
    Send({UI_CHAT_WINDOW, UI_CMD_RECONNECTED});
    // The icon for show 4 returns without a new status command, as the record kept its presence.
    EXPECT_EQ(header->GetShownStatusIcon().GetRefData(), icon(4));
}

TEST_F(AvatarPanelTest, ThePresenceChoicesSetOnlineBusyAndAwayAndTheIconFollows)
{
    // Choices 2 and 3 set show 4 and 3; the others tried, 0 and 4 included, give online, show 5.
    const struct
    {
        int choice;
        int show;
    } choices[] = {{2, 4}, {3, 3}, {1, 5}, {0, 5}, {4, 5}};
    for (const auto& c : choices)
    {
        header->OnPresenceChosen(c.choice);
        EXPECT_EQ(Own()->GetXmppShow(), c.show) << c.choice;
        EXPECT_EQ(header->GetShownStatusIcon().GetRefData(), header->GetStatusIcons().at(c.show).GetRefData())
            << c.choice;
        // The server hears the busy presence before the next choice replaces it: the engine's
        // sender may send only the newest of the presences queued while it was busy.
        if (c.choice == 2)
        {
            EXPECT_FALSE(platform.GetXmppServer()
                             .WaitForStanza(Seller, "<presence*<show>dnd</show>*", std::chrono::seconds(30))
                             .empty());
        }
    }
}
