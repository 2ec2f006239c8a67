// A site message and the suggestion form from a real conversation panel: the input, the way
// back from the preview, the send's answer reaching the open preview, and a closing panel.
#include <cpprest/json.h>

#include "ChatPanelToolbar.h"
#include "ChatSiteMessage.h"
#include "ConversationPanelFixture.h"
#include "GuiMsgTypes.h"
#include "HttpMessage.h"
#include "HttpResultSendKorvexMsg.h"
#include "KorvexMsgDialog.h"
#include "MessageEditCtrl.h"
#include "ModalScript.h"
#include "SuggestionDialog.h"
#include "UiParamHttp.h"
#include "UserInputTitleDialog.h"

namespace
{
wxString SiteUtf8(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}
}

class SiteMessageTest : public ConversationPanelTest
{
protected:
    // The send's answer as the chat window hands it to the panels.
    void AnswerSend(const wxString& buyer, bool sent)
    {
        HttpMessage request(MSG_SEND_KORVEX_MSG);
        auto* result = new HttpResultSendKorvexMsg();
        if (sent)
            result->ParseInternal(web::json::value::boolean(true));
        request.SetMsgResult(result);
        UiParamHttp answer(UI_CHAT_WINDOW, 69, &request);
        answer.AddParam("userjid", buyer);
        ui->Dispatch(&answer);
    }

    ModalScript modals;
    std::vector<wxString> typed;
};

TEST_F(SiteMessageTest, TheInputTakesTwoHundredCharactersAndTheWayBackKeepsTheText)
{
    modals.Then([this](wxDialog& dialog) {
        auto& input = dynamic_cast<UserInputTitleDialog&>(dialog);
        input.m_editor->AddText(wxString('x', 201));
        typed.push_back(input.GetInputText());
        return wxID_OK;
    });
    modals.Then([](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<KorvexMsgDialog*>(&dialog), nullptr);
        return KorvexMsgDialog::BackResult;
    });
    modals.Then([this](wxDialog& dialog) {
        typed.push_back(dynamic_cast<UserInputTitleDialog&>(dialog).GetInputText());
        return wxID_CANCEL;
    });
    panel->GetSiteMessage().OnButtonClick();
    ASSERT_EQ(modals.seen.size(), 3u);
    EXPECT_EQ(modals.seen[0], SiteUtf8("发送站内消息"));
    EXPECT_EQ(modals.seen[1], SiteUtf8("站内消息预览"));
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0], wxString('x', 200));
    EXPECT_EQ(typed[1], typed[0]);
}

TEST_F(SiteMessageTest, TheSendsAnswerReachesTheOpenPreviewOfItsBuyerOnly)
{
    bool stillOpen = false;
    modals.Then([](wxDialog& dialog) {
        dynamic_cast<UserInputTitleDialog&>(dialog).m_editor->AddText(SiteUtf8("新品到货"));
        return wxID_OK;
    });
    modals.Then([&](wxDialog& dialog) {
        AnswerSend(BuyerTwo, true);
        stillOpen = dialog.IsModal();
        AnswerSend(Buyer, true);
        return 0;
    });
    panel->GetSiteMessage().OnButtonClick();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chat->GetPanels().count(Buyer), 1u);
}

TEST_F(SiteMessageTest, ClosingTheConversationDuringTheSuggestionFormClosesThePanelAfterIt)
{
    modals.Then([this](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<SuggestionDialog*>(&dialog), nullptr);
        chat->RemoveConversation(Buyer);
        return 0;
    });
    panel->GetToolbar().OnSuggestionClick();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(chat->GetPanels().count(Buyer), 0u);
}
