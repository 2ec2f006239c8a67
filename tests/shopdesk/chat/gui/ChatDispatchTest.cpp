// The chat window's side of the bus: its own handler first, then the avatar header, the
// navigation column, the phrase panel for phrase refreshes only, and the conversation the
// command is for; a command that names no buyer reaches the panels in the order of their
// peers' addresses.
#include "ChatWindowFixture.h"
#include "HttpMessage.h"
#include "bus/ChatCommand.h"
#include "bus/ChatUiParam.h"
#include "bus/PhraseCommand.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamKey.h"
#include "bus/UserPayload.h"
#include "protocol/GuiMsgTypes.h"

namespace
{
const wxString PeerA = "a@im.korvex.test";
const wxString PeerB = "b@im.korvex.test";
const wxString PeerC = "c@im.korvex.test";
}

class ChatDispatchTest : public ChatWindowTest
{
protected:
    // Three conversations opened out of order.
    void OpenThree()
    {
        for (const wxString& jid : {PeerC, PeerA, PeerB})
        {
            Know(jid);
            ASSERT_TRUE(chat->Conversations().InsertConversation(jid, false, false));
        }
        ASSERT_EQ(chat->Conversations().Panels().size(), 3u);
    }

    // An answer of the given request number, as the HTTP delegate hands it over.
    void Answer(int msgType)
    {
        std::unique_ptr<HttpMessage> answer(
            ui->GetHttpDelegate().CreateHttpMessage(chat, GuiMsgType(msgType)));
        UiParamHttp param({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, answer.get());
        ui->Dispatch(&param);
    }
};

TEST_F(ChatDispatchTest, ACommandWithoutHandlerReachesHeaderColumnAndPanelsInAddressOrder)
{
    OpenThree();
    UiParam state({UI_CHAT_WINDOW, UI_CMD_SEND_STATE});
    state.AddParam("sendstate", "1");
    EXPECT_FALSE(ui->Dispatch(&state));
    EXPECT_EQ(TrailOf(UI_CMD_SEND_STATE),
              (Trail{"avatar 4", "navigation 4", "panel " + PeerA + " 4", "panel " + PeerB + " 4",
                     "panel " + PeerC + " 4"}));
}

TEST_F(ChatDispatchTest, ACommandForOneBuyerReachesThatBuyersConversationAlone)
{
    OpenThree();
    struct Case
    {
        UiAddress command;
        // Where the engine's delegate puts the buyer.
        const char* key;
    };
    const Case cases[] = {
        {{UI_CHAT_WINDOW, UI_CMD_SEND_STATE}, UiParamKey::PeerJid},
        {{UI_CHAT_WINDOW, UI_CMD_FILE_ANSWER}, UiParamKey::UserJid},
    };
    const wxString stranger = "stranger@im.korvex.test";
    for (const Case& c : cases)
        for (const wxString& buyer : {PeerB, stranger})
        {
            trail.clear();
            UiParam command(c.command);
            command.AddParam(c.key, buyer);
            ui->Dispatch(&command);
            const int number = c.command.GetCommand();
            const wxString suffix = wxString::Format(" %d", number);
            Trail expected{"avatar" + suffix, "navigation" + suffix};
            if (buyer == PeerB)
                expected.push_back("panel " + PeerB + suffix);
            EXPECT_EQ(TrailOf(number), expected) << number << " " << buyer;
        }
}

TEST_F(ChatDispatchTest, OnlyPhraseRefreshesReachThePhrasePanelBetweenColumnAndPanels)
{
    OpenThree();
    ChatUiParam refresh(UI_CMD_PHRASE_REFRESH);
    refresh.AddParam("ForceQueryWeb", "1");
    ui->Dispatch(&refresh);
    EXPECT_EQ(TrailOf(70), (Trail{"avatar 70", "navigation 70", "phrase 70"}));
}

TEST_F(ChatDispatchTest, AnswersGoToThePhrasePanelUnlessTheWindowIgnoresThem)
{
    struct Case
    {
        int msgType;
        bool phraseSees;
    };
    // 46 and 51 are phrase and settings requests; 16 is a contact search nobody shows;
    // 5, 27, 44 and 53 are dropped on purpose.
    for (const Case& row : {Case{46, true}, Case{51, true}, Case{16, false}, Case{5, false}, Case{27, false},
                            Case{44, false}, Case{53, false}, Case{52, false}})
    {
        trail.clear();
        Answer(row.msgType);
        const Trail seen = TrailOf(UI_CMD_HTTP_ANSWER);
        const bool phraseSaw = std::find(seen.begin(), seen.end(), "phrase 0") != seen.end();
        EXPECT_EQ(phraseSaw, row.phraseSees) << "request " << row.msgType;
        EXPECT_EQ(seen.back(), "navigation 0") << "request " << row.msgType;
    }
}

TEST_F(ChatDispatchTest, AnAnswerWithoutContentIsStillForwardedToHeaderAndColumn)
{
    OpenThree();
    UiParamHttp empty({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, nullptr);
    ui->Dispatch(&empty);
    EXPECT_EQ(TrailOf(UI_CMD_HTTP_ANSWER), (Trail{"avatar 0", "navigation 0"}));
}

TEST_F(ChatDispatchTest, APanelThatClosesTheNextOneLeavesTheRestServed)
{
    OpenThree();
    actions[PeerA] = [this](int command) {
        if (command == UI_CMD_SEND_STATE)
            chat->RemoveConversation(PeerB);
    };
    UiParam state({UI_CHAT_WINDOW, UI_CMD_SEND_STATE});
    ui->Dispatch(&state);
    EXPECT_EQ(TrailOf(UI_CMD_SEND_STATE),
              (Trail{"avatar 4", "navigation 4", "panel " + PeerA + " 4", "panel " + PeerC + " 4"}));
    EXPECT_EQ(chat->Conversations().Panels().count(PeerB), 0u);
}

TEST_F(ChatDispatchTest, OpeningAChatAddsThePeerOnlyForANonEmptyAddress)
{
    const wxString stranger = "stranger@im.korvex.test";
    const size_t known = UserManager::Instance()->GetUsers().size();
    UiParam empty(CHAT_CMD_OPEN);
    ui->Dispatch(&empty);
    EXPECT_EQ(TrailOf(CHAT_CMD_OPEN), (Trail{"avatar 41", "navigation 41"}));
    EXPECT_EQ(UserManager::Instance()->GetUsers().size(), known);

    UiParam open(CHAT_CMD_OPEN);
    UserPayload{stranger}.WriteTo(open);
    ui->Dispatch(&open);
    EXPECT_TRUE(UserManager::Instance()->GetUser(stranger));
}

// A press on the header ends the signature editing, but only while the window is in front: a
// press seen while another window is on top is not the merchant's on this one.
TEST_F(ChatDispatchTest, ClicksOnTheCaptionEndTheSignatureEditingOfTheWindowInFront)
{
    OpenThree();
    chat->Show();
    AvatarPanel* header = chat->GetAvatarPanel();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(header);
    press.SetPosition(wxPoint(3, 3));
    header->EditSignature(true);
    ASSERT_TRUE(header->IsEditingSignature());

    foreground = false;
    EXPECT_EQ(chat->FilterEvent(press), -1);
    EXPECT_TRUE(header->IsEditingSignature());

    foreground = true;
    EXPECT_EQ(chat->FilterEvent(press), -1);
    EXPECT_FALSE(header->IsEditingSignature());
}

TEST_F(ChatDispatchTest, TheWindowsOwnPhrasePanelFetchesThePhrasesAndTakesTheAnswer)
{
    LogIn();
    chat->SetForwardTargets({&avatar, &navigation, chat->GetPhrasePanelTarget()});
    MainUi::Instance()->GetShortcutPhraseData().SetHasData(false);

    ChatUiParam refresh(UI_CMD_PHRASE_REFRESH);
    refresh.AddParam("ForceQueryWeb", "1");
    ui->Dispatch(&refresh);

    EXPECT_TRUE(PumpUntil([] { return MainUi::Instance()->GetShortcutPhraseData().GetHasData(); },
                          std::chrono::seconds(20)));
    EXPECT_TRUE(platform.GetIMServer().WaitForRequest("im/phrasegroup/findPhraseGroupAndPhrase",
                                                      std::chrono::seconds(1)).has_value());
}
