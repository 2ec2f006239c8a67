/*
 * Drives the preview dialog as a user would. PrepareFor fills it, a click on the send button posts
 * a request to the test's IM server, and onAnswer hands the reply to OnSendResult, which ends the
 * dialog on success or shows an error and enables the buttons again. Canned replies decide what
 * the server answers, and gates decide when.
 */
#include <wx/panel.h>
#include <wx/stattext.h>

#include "Clicks.h"
#include "IMsgResult.h"
#include "RoundedCornerButton.h"
#include "SignedInDialogTest.h"
#include "dialogs/KorvexMsgDialog.h"
#include "dialogs/WebPage.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultNoResult.h"

namespace
{
const std::string KorvexPath = "im/msg/addKorvexMsg";
const char* const KorvexBuyer = "buyer@im.korvex.test";

// The preview as a conversation panel opens it; module 1 hands the reply to it as the
// buyer's panel does.
class KorvexMsgDialogTest : public SignedInDialogTest
{
protected:
    void SetUp() override
    {
        SignedInDialogTest::SetUp();
        dialog = new KorvexMsgDialog(nullptr);
        // Answers of other types or for another recipient are ignored. The dialog is looked up
        // when an answer comes, so the handler must not be called once the dialog is gone.
        onAnswer = [this](IMsg* answer) {
            if (answer->GetMsgType() == MSG_SEND_KORVEX_MSG && answer->GetParam("accepterjid") == KorvexBuyer)
                dialog->OnSendResult(answer->GetMsgResult());
        };
    }

    void TearDown() override
    {
        // wxWidgets does not delete a top-level window at once but queues it until idle time, so
        // this comes before the base class takes down the rest.
        dialog->Destroy();
        SignedInDialogTest::TearDown();
    }

    void Prepare(const wxString& nickName, const wxString& text)
    {
        dialog->PrepareFor(nickName, "demo@im.korvex.test", KorvexBuyer, text);
    }

    wxString PageText()
    {
        wxString value;
        // The script may run before the document has a body; the check then gives an empty text
        // instead of a script error, and the caller can poll again.
        dialog->GetPreviewPage()->RunScript("document.body ? document.body.innerText : ''", &value);
        // Blanks are kept as non-breaking spaces.
        value.Replace(wxString(wxUniChar(0xA0)), " ");
        return value;
    }

    wxString ErrorText() const { return dialog->m_errorText->GetLabelText(); }
    // False means only that at least one button is disabled, so the case that must prove both are
    // off looks at each one separately.
    bool ButtonsEnabled() const { return dialog->m_sendButton->IsEnabled() && dialog->m_backButton->IsEnabled(); }

    KorvexMsgDialog* dialog = nullptr;
};
} // namespace

TEST_F(KorvexMsgDialogTest, MarkupInTheTextAndTheNameShowsLiterallyWhileTheRequestCarriesTheText)
{
    const wxString text = wxString::FromUTF8("满 100 <减> 10 & 包邮\n第二行");
    Prepare("<script>document.title='x'</script>", text);
    const int result = RunModal(*dialog, [this, text] {
        // The page loads in the background, so poll for the last line of the text before
        // comparing. A failed ASSERT leaves only this callback, not the test body.
        ASSERT_TRUE(PumpUntil([this] { return PageText().Contains(wxString::FromUTF8("第二行")); }));
        const wxString shown = PageText();
        EXPECT_TRUE(shown.Contains("<script>document.title='x'</script>")) << shown;
        EXPECT_TRUE(shown.Contains(wxString::FromUTF8("满 100 <减> 10 & 包邮\n第二行"))) << shown;
        ClickButton(dialog->m_sendButton);
    });
    EXPECT_EQ(result, wxID_OK);
    const std::vector<RecordedRequest> sent = RequestsTo(KorvexPath);
    ASSERT_EQ(sent.size(), 1u);
    // Escaping is for the page alone: the request must carry the typed characters, line break
    // included.
    EXPECT_EQ(wxString::FromUTF8(sent[0].Field("message").c_str()), text);
    EXPECT_EQ(sent[0].Field("senderjid"), "demo@im.korvex.test");
    EXPECT_EQ(sent[0].Field("accepterjid"), KorvexBuyer);
}

TEST_F(KorvexMsgDialogTest, ASecondSendAfterAFailureClearsTheFailureWhileItRuns)
{
    // The first send gets this failure and the second gets the reply queued below, which waits
    // behind its gate.
    platform.GetIMServer().AnswerOnce(KorvexPath, CannedReply::Envelope(500, web::json::value::null(), "down"));
    auto second = std::make_shared<ReplyGate>();
    platform.GetIMServer().AnswerOnce(KorvexPath, CannedReply::Envelope(200, web::json::value::boolean(true)).HeldBy(second));
    Prepare(wxString::FromUTF8("演示买家"), wxString::FromUTF8("新品上架"));
    const int result = RunModal(*dialog, [this, second] {
        ClickButton(dialog->m_sendButton);
        ASSERT_TRUE(WaitForAnswers(MSG_SEND_KORVEX_MSG, 1));
        EXPECT_EQ(ErrorText(), wxString::FromUTF8("发送失败，请检查网络并重试！"));
        EXPECT_TRUE(ButtonsEnabled());
        ClickButton(dialog->m_sendButton);
        // The gate still holds the second reply back, so the state during sending can be checked
        // here. Without it the reply could arrive first and end the dialog.
        EXPECT_EQ(ErrorText(), wxString());
        EXPECT_FALSE(dialog->m_sendButton->IsEnabled());
        EXPECT_FALSE(dialog->m_backButton->IsEnabled());
        // Lets the success through, which ends the modal loop with wxID_OK.
        second->Open();
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(RequestsTo(KorvexPath).size(), 2u);
}

TEST_F(KorvexMsgDialogTest, BackEndsWith5106AndKeepsTheText)
{
    Prepare(wxString::FromUTF8("演示买家"), wxString::FromUTF8("新品上架"));
    const int result = RunModal(*dialog, [this] { ClickButton(dialog->m_backButton); });
    // The return code tells the caller that the user went back and did not send or cancel; the
    // text stays available through GetMessage.
    EXPECT_EQ(result, 5106);
    EXPECT_EQ(dialog->GetMessage(), wxString::FromUTF8("新品上架"));
    EXPECT_TRUE(RequestsTo(KorvexPath).empty());
}

TEST_F(KorvexMsgDialogTest, AReplyWithoutItsParserIsAFailureThatGivesTheButtonsBack)
{
    // The real reply is held back for good: only the replies given by hand reach the dialog.
    platform.GetIMServer().Answer(
        KorvexPath, CannedReply::Envelope(200, web::json::value::boolean(true)).HeldBy(std::make_shared<ReplyGate>()));
    onAnswer = nullptr;
    Prepare(wxString::FromUTF8("演示买家"), wxString::FromUTF8("新品上架"));
    HttpResultNoResult otherKind;
    // A null reply and a result of an unrelated class must both take the failure path, so
    // OnSendResult has to check the kind of result as well as null. The second round also shows
    // that sending works again after a failure.
    for (IMsgResult* reply : {static_cast<IMsgResult*>(nullptr), static_cast<IMsgResult*>(&otherKind)})
    {
        dialog->Show();
        ClickButton(dialog->m_sendButton);
        // Proves that the click started a send, so the buttons enabled below were given back by
        // OnSendResult.
        ASSERT_FALSE(ButtonsEnabled());
        dialog->OnSendResult(reply);
        EXPECT_EQ(ErrorText(), wxString::FromUTF8("发送失败，请检查网络并重试！"));
        EXPECT_TRUE(ButtonsEnabled());
        EXPECT_TRUE(dialog->IsShown());
    }
}

TEST_F(KorvexMsgDialogTest, ThePageTakesTheBackgroundOfThePanelAroundIt)
{
    const wxString page = KorvexMsgDialog::PreviewPage("#1e90ff", "<b>hi</b>");
    EXPECT_TRUE(page.Contains("style='background:#1e90ff;")) << page;
    Prepare(wxString::FromUTF8("演示买家"), wxString::FromUTF8("新品上架"));
    dialog->Show();
    ASSERT_TRUE(PumpUntil([this] { return PageText().Contains(wxString::FromUTF8("新品上架")); }));
    wxString background;
    dialog->GetPreviewPage()->RunScript("getComputedStyle(document.body).backgroundColor", &background);
    const wxColour own = dialog->m_innerPanel->GetBackgroundColour();
    // The web engine reports a computed opaque colour as "rgb(r, g, b)", so the panel's colour is
    // written the same way: #1e90ff would be "rgb(30, 144, 255)".
    EXPECT_EQ(background, wxString::Format("rgb(%d, %d, %d)", own.Red(), own.Green(), own.Blue()));
}
