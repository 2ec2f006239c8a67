// A site message and the suggestion form from a real conversation panel: the input, the way
// back from the preview, the send's answer reaching the open preview, and a closing panel.
#include <optional>

#include <cpprest/json.h>

#include "Clicks.h"
#include "ConversationPanelFixture.h"
#include "HttpMessage.h"
#include "MessageEditCtrl.h"
#include "ModalScript.h"
#include "RoundedCornerButton.h"
#include "bus/UiParamHttp.h"
#include "chat/conversation/ChatPanelToolbar.h"
#include "chat/conversation/ChatSiteMessage.h"
#include "dialogs/KorvexMsgDialog.h"
#include "dialogs/SuggestionDialog.h"
#include "dialogs/UserInputTitleDialog.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultSendKorvexMsg.h"

namespace
{
using namespace std::chrono_literals;

}

// The dialogs run inside the click handler that opens them, so a test first queues one ModalScript
// answer for each dialog it expects, then clicks, and judges what the answers recorded once the
// click has returned.
class SiteMessageTest : public ConversationPanelTest
{
protected:
    // The send's answer as the HTTP delegate hands it to the chat window.
    void AnswerSend(const wxString& buyer, bool sent)
    {
        // The buyer in accepterjid decides which preview the answer belongs to: one naming
        // BuyerTwo must leave the preview for Buyer open.
        HttpMessage request(MSG_SEND_KORVEX_MSG);
        request.AddParam("accepterjid", buyer, false);
        auto* result = new HttpResultSendKorvexMsg();
        if (sent)
            result->ParseInternal(web::json::value::boolean(true));
        request.SetMsgResult(result);
        // The request and the parameter live on this stack frame, so the helper counts on Dispatch
        // being done with both when it returns.
        UiParamHttp answer({UI_CHAT_WINDOW, UI_CMD_HTTP_ANSWER}, &request);
        ui->Dispatch(&answer);
    }

    // The site messages the platform received so far.
    std::vector<RecordedRequest> Sends()
    {
        std::vector<RecordedRequest> sends;
        // The platform's record grows through the whole test, so a caller that wants the sends of
        // one step compares the size before and after it.
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            if (request.path.find("im/msg/addKorvexMsg") != std::string::npos)
                sends.push_back(request);
        return sends;
    }

    ModalScript modals;
    // Input texts in the order the dialogs were seen: the first opening, then the return from the
    // preview.
    std::vector<wxString> typed;
};

// One click leads through three dialogs: the input, the preview, and the input again.
TEST_F(SiteMessageTest, TheInputTakesTwoHundredCharactersAndTheWayBackKeepsTheText)
{
    modals.Then([this](wxDialog& dialog) {
        auto& input = dynamic_cast<UserInputTitleDialog&>(dialog);
        // One character over the limit: the input must cut the text to 200 and keep the rest, not
        // refuse it as a whole.
        input.m_editor->AddText(wxString('x', 201));
        typed.push_back(input.GetInputText());
        return wxID_OK;
    });
    modals.Then([](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<KorvexMsgDialog*>(&dialog), nullptr);
        // This result asks for the input again. If the flow ended here or showed another dialog,
        // the third answer would be missed or its cast would throw.
        return KorvexMsgDialog::BackResult;
    });
    modals.Then([this](wxDialog& dialog) {
        typed.push_back(dynamic_cast<UserInputTitleDialog&>(dialog).GetInputText());
        // Cancelling ends the round trip, which is why exactly three dialogs are expected below.
        return wxID_CANCEL;
    });
    panel->GetSiteMessage().OnButtonClick();
    // The sizes are asserted before the elements are read, since a missing dialog would leave the
    // indexes below out of range.
    ASSERT_EQ(modals.seen.size(), 3u);
    EXPECT_EQ(modals.seen[0], wxString::FromUTF8("发送站内消息"));
    EXPECT_EQ(modals.seen[1], wxString::FromUTF8("站内消息预览"));
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0], wxString('x', 200));
    EXPECT_EQ(typed[1], typed[0]);
}

TEST_F(SiteMessageTest, TheSendsAnswerReachesTheOpenPreviewOfItsBuyerOnly)
{
    bool stillOpen = false;
    modals.Then([](wxDialog& dialog) {
        dynamic_cast<UserInputTitleDialog&>(dialog).m_editor->AddText(wxString::FromUTF8("新品到货"));
        return wxID_OK;
    });
    modals.Then([&](wxDialog& dialog) {
        AnswerSend(BuyerTwo, true);
        // Read between the two answers: after the one for the other buyer the preview must still
        // be running, and only the next one may close it.
        stillOpen = dialog.IsModal();
        AnswerSend(Buyer, true);
        return 0;
    });
    panel->GetSiteMessage().OnButtonClick();
    ASSERT_EQ(modals.seen.size(), 2u);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 1u);
}

TEST_F(SiteMessageTest, ThePlatformsAnswerToTheSendReachesTheOpenPreviewThroughTheWindow)
{
    struct Case
    {
        const char* name;
        std::optional<CannedReply> reply;  // none: the platform takes the message
        bool closes;
        const char* error;
    };
    // A taken message closes the preview. A refused one keeps it open with the error text, ready
    // for another try.
    const Case cases[] = {
        {"taken", std::nullopt, true, ""},
        {"refused", CannedReply::Envelope(500, web::json::value::null(), "busy"), false, "发送失败，请检查网络并重试！"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.reply)
            platform.GetIMServer().AnswerOnce("im/msg/addKorvexMsg", *c.reply);
        // The first case leaves its request in the record, so the second starts from 1 and must
        // end at 2.
        const size_t before = Sends().size();
        bool answered = false;
        bool closed = false;
        bool sendEnabled = false;
        wxString error;
        modals.Then([](wxDialog& dialog) {
            dynamic_cast<UserInputTitleDialog&>(dialog).m_editor->AddText(wxString::FromUTF8("新品到货"));
            return wxID_OK;
        });
        modals.Then([&](wxDialog& dialog) {
            auto& preview = dynamic_cast<KorvexMsgDialog&>(dialog);
            ClickButton(preview.m_sendButton);
            // Either outcome ends the wait, so a wrong one shows up in the comparisons below and
            // not as a timeout.
            answered = PumpUntil([&] { return !preview.IsModal() || !preview.m_errorText->GetLabelText().empty(); },
                                 20s);
            closed = !preview.IsModal();
            sendEnabled = preview.m_sendButton->IsEnabled();
            error = preview.m_errorText->GetLabelText();
            // A preview that has closed itself needs no result, but one left open after a refusal
            // must be cancelled for the click to return.
            return closed ? 0 : wxID_CANCEL;
        });
        panel->GetSiteMessage().OnButtonClick();
        ASSERT_TRUE(answered);
        EXPECT_EQ(closed, c.closes);
        // The button comes back only after a refusal, as a message already taken must not be sent
        // twice.
        EXPECT_EQ(sendEnabled, !c.closes);
        EXPECT_EQ(error, wxString::FromUTF8(c.error));
        const std::vector<RecordedRequest> sends = Sends();
        ASSERT_EQ(sends.size(), before + 1);
        const RecordedRequest& sent = sends.back();
        EXPECT_EQ(sent.Field("senderjid"), Seller);
        EXPECT_EQ(sent.Field("accepterjid"), Buyer);
        EXPECT_EQ(sent.Field("message"), wxString::FromUTF8("新品到货").utf8_string());
    }
}

TEST_F(SiteMessageTest, ClosingTheConversationDuringTheSuggestionFormClosesThePanelAfterIt)
{
    modals.Then([this](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<SuggestionDialog*>(&dialog), nullptr);
        // The conversation goes away while its own toolbar handler is still on the stack. The
        // panel has to outlive that handler, so its removal is checked only after the click has
        // returned.
        chat->RemoveConversation(Buyer);
        return 0;
    });
    panel->GetToolbar().OnSuggestionClick();
    ASSERT_EQ(modals.seen.size(), 1u);
    EXPECT_EQ(chat->Conversations().Panels().count(Buyer), 0u);
}
