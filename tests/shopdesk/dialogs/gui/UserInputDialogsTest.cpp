/*
 * Checks two small input dialogs with a common base: one asks for a title and runs modally, so its
 * answer is the modal result plus GetInputText; the other is modeless and reports its answer to
 * the sender set as m_delegate. The modal cases queue their steps before ShowModal, so that these
 * run inside the dialog's own loop, and compare most results after it has returned. The modeless
 * cases click directly and read what the recording sender has collected.
 */
#include <wx/bmpbuttn.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "Clicks.h"
#include "KeyPresses.h"
#include "DialogTestSupport.h"
#include "MessageEditCtrl.h"
#include "RecordingShiftSender.h"
#include "RoundedCornerButton.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/UserInputTitleNoModelDialog.h"

namespace
{

// One character typed into the editor, as the keyboard gives it.
void TypeCharacter(MessageEditCtrl* editor, wxChar character)
{
    wxKeyEvent key(wxEVT_CHAR);
    // Both codes are set, because a key handler may read either the key code or the Unicode
    // character.
    key.m_keyCode = character;
    key.m_uniChar = character;
    key.SetEventObject(editor);
    editor->ProcessWindowEvent(key);
}

void ClickCaptionClose(UserInputTitleDialogGui* dialog)
{
    // The event carries the button's own id and object, so a handler bound by id on a parent
    // window is also found when the event travels up.
    wxCommandEvent click(wxEVT_BUTTON, dialog->GetCloseButton()->GetId());
    click.SetEventObject(dialog->GetCloseButton());
    dialog->GetCloseButton()->ProcessWindowEvent(click);
}

// The group-name question of the phrase panel.
class UserInputTitleDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new UserInputTitleDialog(nullptr);
        dialog->SetTitle(wxString::FromUTF8("编辑组名"));
        dialog->m_editor->SetCharLimits(15);
        dialog->m_editor->SetHintText(wxString::FromUTF8("请输入组名~"));
        // The same 15 goes to the editor and to the dialog; the cases expect it as the second
        // number of the counter, as in "0/15".
        dialog->m_maxChars = 15;
        dialog->m_emptyMessage = wxString::FromUTF8("您还未设置组名!");
        dialog->m_okButton->SetLabelText(wxString::FromUTF8("确认"));
        dialog->m_cancelButton->SetLabelText(wxString::FromUTF8("取消"));
    }

    void TearDown() override
    {
        dialog->Destroy();
        DialogTest::TearDown();
    }

    UserInputTitleDialog* dialog = nullptr;
};

// A colleague's request to hand over a buyer.
class TransferAnswerTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        dialog = new UserInputTitleNoModelDialog(nullptr);
        dialog->SetTitle(wxString::FromUTF8("申请转接"));
        dialog->m_editor->SetCharLimits(50);
        dialog->m_maxChars = 50;
        dialog->m_okButton->SetLabelText(wxString::FromUTF8("接受"));
        dialog->m_cancelButton->SetLabelText(wxString::FromUTF8("拒绝"));
        dialog->SetTransferInfo("me@shop", "colleague@shop", "buyer@shop", "group-7", "serve-2");
        dialog->m_delegate = &sender;
        dialog->Show();
    }

    void TearDown() override
    {
        dialog->Destroy();
        DialogTest::TearDown();
    }

    // Builds the seven values in the order the sender gets them: the text follows the buyer, and
    // "serve-2" comes before "group-7", the reverse of their order in SetTransferInfo. The status
    // is "1" for accepted and "0" for refused.
    std::vector<wxString> Answer(const wxString& text, const wxString& status) const
    {
        return {"me@shop", "colleague@shop", "buyer@shop", text, "serve-2", "group-7", status};
    }

    RecordingShiftSender sender;
    UserInputTitleNoModelDialog* dialog = nullptr;
};
} // namespace

TEST_F(UserInputTitleDialogTest, OkOnAnEmptyEditorIsRefusedAndOneTypedCharacterIsAccepted)
{
    wxString counterEmpty;
    wxString refusal;
    bool openAfterRefusal = false;
    // The steps capture locals by reference, which holds because they run inside the ShowModal
    // below, before this function returns.
    dialog->CallAfter([&] {
        counterEmpty = dialog->m_counter->GetLabelText();
        ClickButton(dialog->m_okButton);
        refusal = dialog->m_errorText->GetLabelText();
        openAfterRefusal = dialog->IsModal();
        TypeCharacter(dialog->m_editor, 'a');
        EXPECT_TRUE(PumpUntil([&] { return dialog->m_counter->GetLabelText() == "1/15"; }));
        ClickButtonLater(dialog->m_okButton);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(counterEmpty, "0/15");
    EXPECT_EQ(refusal, wxString::FromUTF8("您还未设置组名!"));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(dialog->GetInputText(), "a");
}

TEST_F(UserInputTitleDialogTest, AnInitialTextIsCountedOnceTheDialogRunsAndKeepsItsLineBreaks)
{
    dialog->m_editor->AddText(wxString::FromUTF8("售后一组"));
    wxString counter;
    dialog->CallAfter([&] {
        // The text was added before the dialog ran, so the counter may still show its start value.
        // The wait ends on any change, and the exact count is compared after the dialog has
        // closed.
        EXPECT_TRUE(PumpUntil([&] { return dialog->m_counter->GetLabelText() != "0/15"; }));
        counter = dialog->m_counter->GetLabelText();
        dialog->m_editor->AddText(wxString::FromUTF8("\n二线"));
        ClickButtonLater(dialog->m_okButton);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    // The four characters take twelve bytes in UTF-8, so "4/15" shows that characters are counted
    // and not bytes.
    EXPECT_EQ(counter, "4/15");
    EXPECT_EQ(dialog->GetInputText(), wxString::FromUTF8("售后一组\n二线"));
}

TEST_F(UserInputTitleDialogTest, CancelTheSkipLinkAndTheCaptionCloseAnswerCancelWithoutARefusal)
{
    // Queued before the dialog's loop exists; ShowModal starts the loop, which then delivers the
    // click.
    ClickButtonLater(dialog->m_cancelButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    dialog->CallAfter([&] {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(dialog->m_skipLink);
        dialog->m_skipLink->ProcessWindowEvent(up);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    dialog->CallAfter([&] { ClickCaptionClose(dialog); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // The editor stayed empty through all three rounds, yet no refusal appeared: an empty text is
    // refused on OK but not on the ways to cancel.
    EXPECT_TRUE(dialog->m_errorText->GetLabelText().empty());
}

// The transfer's reason: Escape is "取消".
TEST_F(UserInputTitleDialogTest, EscapeCancels)
{
    dialog->CallAfter([&] { PressKey(dialog, WXK_ESCAPE); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(dialog->m_errorText->GetLabelText().empty());
}

TEST_F(UserInputTitleDialogTest, ThePromptGetsSixteenPixelsPerStartedLineOfThirtyCharacters)
{
    const struct
    {
        int length;
        int height;
    } cases[] = {{29, 16}, {30, 32}, {61, 48}};
    for (const auto& c : cases)
    {
        // The markup must not count towards the length: its 29 characters would make the first
        // case 58 long and give it 32 pixels instead of 16.
        dialog->SetMessage("<font color='#ff6600'>" + wxString(wxUniChar(0x5BA2), c.length) + "</font>");
        EXPECT_EQ(dialog->m_promptView->GetMinSize().y, c.height) << c.length;
        EXPECT_TRUE(dialog->m_promptView->IsShown());
    }
}

TEST_F(TransferAnswerTest, AcceptingSendsStatusOneWithTheSevenValuesInOrderOnce)
{
    TypeCharacter(dialog->m_editor, 'o');
    TypeCharacter(dialog->m_editor, 'k');
    ClickButton(dialog->m_okButton);
    ASSERT_EQ(sender.answers.size(), 1u);
    EXPECT_EQ(sender.answers[0], Answer("ok", "1"));
    EXPECT_FALSE(dialog->IsShown());

    // The dialog has given its answer, so neither button nor the caption close may send another,
    // even though the hidden window still handles the events.
    ClickButton(dialog->m_okButton);
    ClickButton(dialog->m_cancelButton);
    ClickCaptionClose(dialog);
    EXPECT_EQ(sender.answers.size(), 1u);
}

TEST_F(TransferAnswerTest, RefusingByCaptionCloseSendsStatusZeroWithTheReasonOnOneLine)
{
    dialog->m_editor->AddText(wxString::FromUTF8("正在忙\n请稍后"));
    ClickCaptionClose(dialog);
    ASSERT_EQ(sender.answers.size(), 1u);
    // The line break of the reason goes out as a space, while the title dialog keeps its line
    // breaks.
    EXPECT_EQ(sender.answers[0], Answer(wxString::FromUTF8("正在忙 请稍后"), "0"));
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(TransferAnswerTest, TheRefuseButtonAndAWindowManagerCloseRefuseToo)
{
    ClickButton(dialog->m_cancelButton);
    ASSERT_EQ(sender.answers.size(), 1u);
    EXPECT_EQ(sender.answers[0], Answer("", "0"));

    // The fixture's dialog has already answered, so the second way to refuse needs a fresh one.
    // Both share the sender, which makes this answer the second in its list.
    auto* another = new UserInputTitleNoModelDialog(nullptr);
    another->SetTransferInfo("me@shop", "colleague@shop", "buyer@shop", "group-7", "serve-2");
    another->m_delegate = &sender;
    another->Show();
    EXPECT_TRUE(another->Close());
    EXPECT_FALSE(another->IsShown());
    ASSERT_EQ(sender.answers.size(), 2u);
    EXPECT_EQ(sender.answers[1], Answer("", "0"));
    // TearDown destroys only the fixture's own dialog, so this one has to be destroyed here.
    another->Destroy();
}

TEST_F(TransferAnswerTest, EscapeRefusesAsTheCaptionCloseDoes)
{
    PressKey(dialog, WXK_ESCAPE);
    ASSERT_EQ(sender.answers.size(), 1u);
    EXPECT_EQ(sender.answers[0], Answer("", "0"));
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(TransferAnswerTest, WithoutASenderTheDialogStaysOpenAndSendsNothing)
{
    dialog->m_delegate = nullptr;
    ClickButton(dialog->m_okButton);
    ClickButton(dialog->m_cancelButton);
    ClickCaptionClose(dialog);
    // Close returns false when the close event was vetoed: with nobody to report to, the dialog
    // must not vanish with its question unanswered.
    EXPECT_FALSE(dialog->Close());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsAnswered());
    EXPECT_TRUE(sender.answers.empty());

    // Once a sender is there, the answer goes out.
    dialog->m_delegate = &sender;
    // This works only because the attempts above left the dialog unanswered; had one of them
    // marked it as answered, the click would send nothing.
    ClickButton(dialog->m_okButton);
    EXPECT_EQ(sender.answers.size(), 1u);
}
