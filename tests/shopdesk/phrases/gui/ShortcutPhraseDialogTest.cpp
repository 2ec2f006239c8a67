/*
 * Exercises the phrase editor dialog by itself, without a panel or a server. SetUp fills it with
 * two targets and their groups; the tests then set content, pick targets and press buttons, and
 * read the results from the dialog's getters and its visible counters. Modal runs need their
 * button presses queued beforehand, because ShowModal does not return until the dialog ends.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Clicks.h"
#include "CustomComboBox.h"
#include "EmojiProvider.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "TestFolders.h"
#include "phrases/ShortcutPhraseDialog.h"

namespace
{

PhraseGroup EditorGroup(const char* uid, const char* name)
{
    PhraseGroup group;
    group.SetUid(uid);
    group.SetGroupname(wxString::FromUTF8(name));
    return group;
}

} // namespace

class ShortcutPhraseDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Theme pictures and emoji are read from the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        dialog = new ShortcutPhraseDialog(nullptr);
        // The order of the two calls fixes the indices in the target list: personal is 0 and team
        // is 1, which a test below selects by number.
        dialog->AppendTarget(wxString::FromUTF8("个人"), "0");
        // G-0 has no name and is there to show that such a group is not offered.
        dialog->AddGroups("0", {EditorGroup("G-1", "常用语"), EditorGroup("G-0", ""), EditorGroup("G-2", "物流")});
        dialog->AppendTarget(wxString::FromUTF8("团队"), "1");
        dialog->AddGroups("1", {EditorGroup("G-3", "团队话术")});
    }

    // Destroy is used instead of delete, because wxWidgets may still have events pending for a
    // top-level window.
    void TearDown() override { dialog->Destroy(); }

    std::vector<wxString> OfferedGroups() const
    {
        std::vector<wxString> names;
        for (unsigned i = 0; i < dialog->m_groupChoice->GetCount(); ++i)
            names.push_back(dialog->m_groupChoice->GetString(i));
        return names;
    }

    ShortcutPhraseDialog* dialog = nullptr;
};

TEST_F(ShortcutPhraseDialogTest, AnEmojiTokenCountsAsItsCharactersAndIsRefusedPastTheLimit)
{
    const wxString smile = EmojiProvider::Instance()->GetEmojiId(wxString::FromUTF8("微笑"));
    ASSERT_FALSE(smile.empty());
    struct Case
    {
        const char* name;
        size_t before;
        unsigned int after;
    };
    // The token [表情:微笑] is seven characters long, so 2 becomes 9 and 493 becomes exactly 500,
    // while 494 would reach 501 and stays as it was.
    const Case cases[] = {
        {"two-character name adds 7", 2, 9},
        {"exactly 500 fits", 493, 500},
        {"one more is refused", 494, 494},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dialog->SetContent(wxString(c.before, 'a'));
        dialog->InsertEmoji(smile);
        EXPECT_EQ(dialog->m_contentEditor->GetCharCount(), c.after);
        EXPECT_EQ(dialog->m_contentCounter->GetLabelText(), wxString::Format("%u/500", c.after));
        // A refused token must leave nothing behind, so the content ends with it only if the count
        // changed.
        EXPECT_EQ(dialog->GetContent().EndsWith(wxString::FromUTF8("[表情:微笑]")), c.after != c.before);
    }
}

TEST_F(ShortcutPhraseDialogTest, TargetsOfferTheirOwnNamedGroupsAndAChangeClearsTheGroup)
{
    dialog->SelectTargetAndGroup("0", "G-2");
    EXPECT_EQ(OfferedGroups(), (std::vector<wxString>{wxString::FromUTF8("常用语"), wxString::FromUTF8("物流")}));
    EXPECT_EQ(dialog->GetTarget(), "0");
    EXPECT_EQ(dialog->GetGroupUid(), "G-2");

    // A key no entry carries changes nothing.
    dialog->SelectTargetAndGroup("9", "G-1");
    EXPECT_EQ(dialog->GetTarget(), "0");
    EXPECT_EQ(dialog->GetGroupUid(), "G-2");

    dialog->m_targetChoice->SetSelection(1);
    // The selection was set from code, so the event that a user's pick would send is sent by hand
    // to make the dialog react.
    wxCommandEvent picked(wxEVT_COMBOBOX, dialog->m_targetChoice->GetId());
    picked.SetEventObject(dialog->m_targetChoice);
    dialog->m_targetChoice->ProcessWindowEvent(picked);
    EXPECT_EQ(OfferedGroups(), std::vector<wxString>{wxString::FromUTF8("团队话术")});
    EXPECT_EQ(dialog->GetTarget(), "1");
    // G-2 belongs to the target just left, so the chosen group has to go with it.
    EXPECT_EQ(dialog->GetGroupUid(), "");

    dialog->SetRemark(wxString::FromUTF8("售后用"));
    // Counted in characters: three here, although the text takes nine bytes in UTF-8.
    EXPECT_EQ(dialog->m_remarkCounter->GetLabelText(), "3/200");
    EXPECT_EQ(dialog->GetRemark(), wxString::FromUTF8("售后用"));
}

TEST_F(ShortcutPhraseDialogTest, ConfirmNeedsContentButNoGroupAndCancelAlwaysCancels)
{
    dialog->SelectTargetAndGroup("0", "");
    // Empty content: the dialog says so and stays; then the user gives up.
    PressButtonLater(dialog->m_confirmButton);
    // Queued after the confirm press, so that it looks at the dialog once the press has been
    // handled. IsModal shows that the refused confirm did not close it.
    dialog->CallAfter([this] {
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(dialog->m_errorText->GetLabelText(), wxString::FromUTF8("您还未设置编辑内容!"));
        PressButtonLater(dialog->m_cancelButton);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);

    // The same dialog is shown again; its content must also survive the OK, because the caller
    // reads it after ShowModal has returned.
    dialog->SetContent(wxString::FromUTF8("亲，在的"));
    PressButtonLater(dialog->m_confirmButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(dialog->GetContent(), wxString::FromUTF8("亲，在的"));
    EXPECT_EQ(dialog->GetGroupUid(), "");

    // Cancelling with valid content still in the editor must give wxID_CANCEL, not the earlier OK.
    PressButtonLater(dialog->m_cancelButton);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
}
