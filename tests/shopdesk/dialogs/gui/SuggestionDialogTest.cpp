/*
 * Drives the suggestion form against the in-process platform: the cases fill its two inputs, click
 * its buttons and check the form's state, its modal result or the requests the platform recorded.
 * A request leaves through the shared builder, its answer comes back to the recording chat window,
 * and onAnswer hands it to the form through a static call. The base set-up therefore has to run
 * before the form is made, and a case that needs an answer must pump events or run the form
 * modally.
 */
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Clicks.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "SignedInDialogTest.h"
#include "dialogs/SuggestionDialog.h"
#include "protocol/GuiMsgTypes.h"

namespace
{
const std::string SuggestionPath = "im/suggest/insertSuggestion";

// The form as a conversation panel opens it, answered the way the chat window answers it.
class SuggestionDialogTest : public SignedInDialogTest
{
protected:
    void SetUp() override
    {
        SignedInDialogTest::SetUp();
        // Only answers of the suggestion's type go on to the form. The call takes no form pointer,
        // so it can also run when the form is already gone.
        onAnswer = [](IMsg* answer) {
            if (answer->GetMsgType() == MSG_INSERT_SUGGESTION)
                SuggestionDialog::TakeAnswer(answer);
        };
        dialog = new SuggestionDialog(nullptr);
        dialog->SetRequestBuilder(&builder);
    }

    void TearDown() override
    {
        // A case that deletes the form itself must set the pointer to null, or the form would be
        // destroyed a second time here.
        if (dialog)
            dialog->Destroy();
        SignedInDialogTest::TearDown();
    }

    void Fill(const wxString& suggestion, const wxString& contact)
    {
        dialog->m_suggestion->AddText(suggestion);
        dialog->m_contact->ChangeValue(contact);
    }

    wxString ErrorText() const { return dialog->m_errorText->GetLabelText(); }
    bool ButtonsEnabled() const
    {
        return dialog->m_submitButton->IsEnabled() && dialog->m_cancelButton->IsEnabled();
    }

    SuggestionDialog* dialog = nullptr;
};
} // namespace

TEST_F(SuggestionDialogTest, TheInputsTakeNoMoreThanTheirLimits)
{
    dialog->Show();
    dialog->m_suggestion->AddText(wxString('a', 300));
    EXPECT_EQ(dialog->m_suggestion->GetCharCount(), SuggestionDialog::SuggestionLimit);

    // The contact field refuses typing past its limit, as the keyboard gives it.
    dialog->m_contact->SetFocus();
    dialog->m_contact->ChangeValue(wxString('1', SuggestionDialog::ContactLimit));
    dialog->m_contact->SetInsertionPointEnd();
    dialog->m_contact->WriteText("99");
    EXPECT_EQ(dialog->m_contact->GetValue().length(), SuggestionDialog::ContactLimit);
}

TEST_F(SuggestionDialogTest, AnEmptyInputIsRefusedAndNothingIsSent)
{
    struct Case
    {
        const char* suggestion;
        const char* contact;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "", "建议内容不能为空！"},
        {"", "13800000000", "建议内容不能为空！"},
        {"希望支持批量发货", "", "联系方式不能为空！"},
    };
    dialog->Show();
    for (const Case& entry : cases)
    {
        // Fill appends to the editor, so each round starts from a cleared one; the contact is
        // replaced anyway.
        dialog->m_suggestion->Clear();
        Fill(wxString::FromUTF8(entry.suggestion), wxString::FromUTF8(entry.contact));
        ClickButton(dialog->m_submitButton);
        // With both inputs empty the suggestion's refusal is expected, which fixes the order of
        // the checks: suggestion first, contact second.
        EXPECT_EQ(ErrorText(), wxString::FromUTF8(entry.refusal)) << entry.suggestion << "/" << entry.contact;
        EXPECT_TRUE(ButtonsEnabled());
    }
    // Lets queued events run, so that a request started by one of the clicks could show up before
    // the count is taken.
    wxTheApp->Yield(true);
    EXPECT_TRUE(RequestsTo(SuggestionPath).empty());
}

TEST_F(SuggestionDialogTest, ASavedSuggestionEndsTheFormWithOk)
{
    const int result = RunModal(*dialog, [this] {
        Fill(wxString::FromUTF8("希望支持<批量>发货 & 打印"), wxString::FromUTF8("demo@example.com"));
        ClickButton(dialog->m_submitButton);
        EXPECT_FALSE(dialog->m_submitButton->IsEnabled());
        EXPECT_FALSE(dialog->m_cancelButton->IsEnabled());
    });
    // Nothing in the steps ends the form, so OK can only come from the answer to the request.
    // Without one, RunModal's guard would end the form with -1.
    EXPECT_EQ(result, wxID_OK);
    const std::vector<RecordedRequest> sent = RequestsTo(SuggestionPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("type"), "7");
    // Angle brackets and the ampersand arrive as typed, neither turned into entities nor lost in
    // the request's encoding.
    EXPECT_EQ(sent[0].Field("content"), "希望支持<批量>发货 & 打印");
    EXPECT_EQ(sent[0].Field("contact"), "demo@example.com");
    EXPECT_EQ(sent[0].Field("userJid"), "demo@im.korvex.test");
}

TEST_F(SuggestionDialogTest, AFailedSaveKeepsTheTextAndASecondSubmitSendsAgain)
{
    // The first submit uses up this failure; the second gets the platform's ordinary answer, and
    // that one ends the form with OK.
    platform.GetIMServer().AnswerOnce(SuggestionPath, CannedReply::Envelope(500, web::json::value::null(), "busy"));
    const int result = RunModal(*dialog, [this] {
        Fill(wxString::FromUTF8("希望支持批量发货"), wxString::FromUTF8("13800000000"));
        ClickButton(dialog->m_submitButton);
        // The count rises only after onAnswer has returned, so the error text is already set when
        // this wait ends.
        ASSERT_TRUE(WaitForAnswers(MSG_INSERT_SUGGESTION, 1));
        EXPECT_EQ(ErrorText(), wxString::FromUTF8("暂时无法保存您提交的“功能建议”，请稍后重试！"));
        EXPECT_TRUE(ButtonsEnabled());
        EXPECT_EQ(dialog->m_suggestion->GetContent().GetAsMessageText(), wxString::FromUTF8("希望支持批量发货"));
        EXPECT_EQ(dialog->m_contact->GetValue(), "13800000000");
        ClickButton(dialog->m_submitButton);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(RequestsTo(SuggestionPath).size(), 2u);
}

TEST_F(SuggestionDialogTest, AFormDestroyedBeforeItsAnswerIsLeftAlone)
{
    // The gate holds the reply back until Open, so the form is gone before its answer can arrive.
    auto answer = std::make_shared<ReplyGate>();
    platform.GetIMServer().AnswerOnce(SuggestionPath, CannedReply::Envelope(500, web::json::value::null(), "busy").HeldBy(answer));
    dialog->Show();
    Fill(wxString::FromUTF8("希望支持批量发货"), wxString::FromUTF8("13800000000"));
    ClickButton(dialog->m_submitButton);
    ASSERT_TRUE(WaitForRequests(SuggestionPath, 1));
    // Deleted directly because Destroy may put off the deletion of a top-level window until idle
    // time, and the form must be gone before the gate opens.
    delete dialog;
    dialog = nullptr;
    answer->Open();
    // The answer reaches the chat window and finds no form; under the sanitizers a touch of
    // the freed form would end the case here.
    EXPECT_TRUE(WaitForAnswers(MSG_INSERT_SUGGESTION, 1));
}

TEST_F(SuggestionDialogTest, CancelEndsTheFormWithCancelAndSendsNothing)
{
    const int result = RunModal(*dialog, [this] {
        Fill(wxString::FromUTF8("希望支持批量发货"), wxString::FromUTF8("13800000000"));
        ClickButton(dialog->m_cancelButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(RequestsTo(SuggestionPath).empty());
}

TEST_F(SuggestionDialogTest, TheFormIsDraggedByItsBannerAndItsBody)
{
    dialog->Show();
    dialog->Move(100, 80);
    for (wxWindow* handle : {static_cast<wxWindow*>(dialog->m_banner), static_cast<wxWindow*>(dialog->m_contentPanel)})
    {
        // Taken anew for each handle, since the banner's drag has already moved the form: from
        // (100, 80) it goes to (130, 100), and the body's drag then takes it to (160, 120).
        const wxPoint start = dialog->GetPosition();
        const wxPoint press(handle->GetClientSize().x / 2, 2);
        for (const auto& [type, offset] : {std::make_pair(wxEVT_LEFT_DOWN, wxPoint(0, 0)),
                                           std::make_pair(wxEVT_MOTION, wxPoint(30, 20)),
                                           std::make_pair(wxEVT_LEFT_UP, wxPoint(30, 20))})
        {
            wxMouseEvent mouse(type);
            mouse.SetPosition(press + offset);
            mouse.SetEventObject(handle);
            // A hand-made mouse event says that no button is held, so the press and the move must
            // carry the pressed state themselves for the move to count as a drag.
            mouse.m_leftDown = type != wxEVT_LEFT_UP;
            handle->ProcessWindowEvent(mouse);
        }
        EXPECT_EQ(dialog->GetPosition(), start + wxPoint(30, 20)) << handle->GetName();
    }
}
