/*
 * Drives the import dialog without the panel around it, from picking a file to the upload request
 * it puts on the module bus. No server takes part: a recording module stands under the owner's id
 * and notes each upload, while the picker, the refusal box and the browser are replaced by
 * functions that read or fill the fixture's data. Cases report an upload's outcome by resetting
 * the form themselves. The signed-in user decides the target and the ids in the query, so sign-in
 * has to come before the dialog is built.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/hyperlink.h>
// After the common header, which declares the base.
#include <wx/generic/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BrowserLauncher.h"
#include "Clicks.h"
#include "RecordingModule.h"
#include "RoundedCornerButton.h"
#include "ShapedRadioButton.h"
#include "TestFolders.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/PhraseCommand.h"
#include "bus/UiModuleId.h"
#include "delegates/MainUi.h"
#include "phrases/PhraseImportDialog.h"

namespace
{

// The module the dialog names as its owner: only its id matters to the dialog.
class OwnerCell : public UiUpdateBase
{
public:
    // The id is set by hand because this object is not registered on the bus. Uploads sent to that
    // id arrive at the recording module that SetUp installs under it.
    OwnerCell() { SetModuleId(UI_CHAT_WINDOW); }
    bool Update(UiParam*) override { return false; }
    void Close() override {}
};

// A static list can be reached by the launcher replacement, a lambda without captures. It outlives
// a single test, so SetUp empties it.
std::vector<wxString>& OpenedAddresses()
{
    static std::vector<wxString> opened;
    return opened;
}

// The dialog on its own, its owner module 1 recording the uploads it asks for, a merchant
// signed in, and the file picker and refusal box answered by the case.
class PhraseImportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        SignIn(false);
        // Keeps address and file path as one text with a space between them, which is the form the
        // cases compare with.
        RecordingModule::Install(UI_CHAT_WINDOW, log, true, -1, [this](RecordingModule*, UiParam* param) {
            if (param->GetCommand() == UI_CMD_PHRASE_UPLOAD)
                uploads.push_back(param->GetParam("uri") + " " + param->GetParam("file_path"));
        });
        // Installing the recorder comes before this command, which has the bus create the module
        // under that id.
        UiParam create({UI_CHAT_WINDOW, UI_CMD_CREATE});
        MainUi::Instance()->Dispatch(&create);
        previousLauncher = ReplaceBrowserLauncher([](const wxString& address) { OpenedAddresses().push_back(address); });
        OpenedAddresses().clear();
        Build();
    }

    void TearDown() override
    {
        ReplaceBrowserLauncher(previousLauncher);
        UiParam close({UI_CHAT_WINDOW, UI_CMD_CLOSE});
        MainUi::Instance()->Dispatch(&close);
        dialog->Destroy();
        UserManager::Instance()->SetCurrentUser(nullptr);
        // Destroying a top-level window only schedules its deletion, which idle processing carries
        // out. Doing it here removes the dialog while the owner and the lists its callbacks refer
        // to still exist.
        wxTheApp->ProcessIdle();
    }

    // Personal and team get different type and id pairs, "0" with "10086" and "1" with "1", so the
    // upload address shows which target was used.
    void SignIn(bool admin)
    {
        auto user = std::make_shared<UserInfo>("demo@im.korvex.test");
        user->SetTypePersonal("0");
        user->SetForeignPersonal("10086");
        user->SetTypeGroup("1");
        user->SetForeignGroup("1");
        user->SetIsAdmin(admin);
        user->SetIMToken("demo-im-token");
        UserManager::Instance()->SetCurrentUser(user);
    }

    void Build()
    {
        if (dialog)
            dialog->Destroy();
        dialog = new PhraseImportDialog(nullptr);
        dialog->SetOwnerModule(&owner);
        // The picker reads the member when it is called, so a case can change the picked path
        // without building the dialog again.
        dialog->SetFilePicker([this](wxWindow*) { return picked; });
        dialog->SetRefusal([this](wxWindow*, const wxString& text) { refusals.push_back(text); });
        dialog->Show();
    }

    // A file of `size` bytes, picked in the file picker.
    void Pick(const std::string& name, size_t size)
    {
        // A real file is written, filled with as many bytes as asked for, so that the dialog has a
        // true size to judge. The path must be set before the button is pressed, since the press
        // asks the picker.
        const std::string path = TestFolders::Temp() + "/" + name;
        TestFolders::WriteFile(path, std::string(size, 'x'));
        picked = wxString::FromUTF8(path.c_str());
        PressButton(dialog->m_chooseButton);
    }

    // Sends the event a user's click would cause, with 1 for "checked", so the handlers run as
    // well; setting the value alone would not show what they do.
    static void Press(ShapedRadioButton* radio)
    {
        wxCommandEvent press(wxEVT_RADIOBUTTON, radio->GetId());
        press.SetEventObject(radio);
        press.SetInt(1);
        radio->ProcessWindowEvent(press);
    }

    // A hidden status counts as empty, whatever label it still holds.
    wxString Status() const { return dialog->m_statusText->IsShown() ? dialog->m_statusText->GetLabel() : wxString(); }

    BusLog log;
    OwnerCell owner;
    PhraseImportDialog* dialog = nullptr;
    wxString picked;
    std::vector<wxString> refusals;
    std::vector<wxString> uploads;
    BrowserLauncherFunction previousLauncher = nullptr;
};
} // namespace

TEST_F(PhraseImportDialogTest, OnlyAFileOfOneByteToOneMebibyteIsKept)
{
    struct Case
    {
        const char* name;
        size_t size;
        const char* refusal;
        const char* field;
    };
    // The limit is inclusive: 1024 * 1024 = 1048576 bytes pass and one more is refused. An
    // accepted file shows its name without folder and extension, "phrases" for "phrases.xls".
    const Case cases[] = {
        {"exactly one mebibyte", 1048576, "", "phrases"},
        {"one byte more", 1048577, "文件大小不能超出1MB!", "请选择文件"},
        {"empty", 0, "文件内容不能为空!", "请选择文件"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the file the case before may have kept, so the placeholder after a refusal cannot
        // be confused with an old name.
        dialog->ResetForm(wxString());
        refusals.clear();
        Pick("phrases.xls", c.size);
        EXPECT_EQ(refusals, c.refusal[0] ? std::vector<wxString>{wxString::FromUTF8(c.refusal)} : std::vector<wxString>{});
        EXPECT_EQ(dialog->m_fileField->GetValue(), wxString::FromUTF8(c.field));
        // Both sides are true for a refused file and false for an accepted one, so a path is kept
        // exactly when no refusal was given.
        EXPECT_EQ(dialog->GetFilePath().empty(), c.refusal[0] != 0);
    }
    // A cancelled picker keeps what was chosen.
    Pick("phrases.xls", 10);
    // An empty path is what the picker gives back when it is cancelled.
    picked.clear();
    PressButton(dialog->m_chooseButton);
    EXPECT_EQ(dialog->m_fileField->GetValue(), "phrases");
}

TEST_F(PhraseImportDialogTest, ImportWithoutAFileAsksForOneAndSendsNothing)
{
    PressButton(dialog->m_importButton);
    EXPECT_EQ(Status(), wxString::FromUTF8("请选择文件"));
    EXPECT_TRUE(uploads.empty());
    EXPECT_FALSE(dialog->IsImporting());
}

TEST_F(PhraseImportDialogTest, ImportLocksTheFormAndAsksTheOwnerToUploadWithTheEncodedQuery)
{
    Pick("phrases.xls", 100);
    Press(dialog->m_appendRadio);
    PressButton(dialog->m_importButton);
    ASSERT_EQ(uploads.size(), 1u);
    // isOverride=0 comes from the append button pressed above. Untouched, the form sends 1, as the
    // administrator's upload in the next case shows.
    EXPECT_EQ(uploads[0], "im/phrasegroup/importExcelPhrase?phraseType=0&phraseForeign=10086&isOverride=0&api-version=2"
                          "&im_token=demo-im-token " + wxString::FromUTF8(TestFolders::Temp().c_str()) + "/phrases.xls");
    EXPECT_TRUE(dialog->IsImporting());
    EXPECT_EQ(Status(), wxString::FromUTF8("导入中..."));
    for (wxWindow* input : {static_cast<wxWindow*>(dialog->m_cancelButton), static_cast<wxWindow*>(dialog->m_chooseButton),
                            static_cast<wxWindow*>(dialog->m_fileField), static_cast<wxWindow*>(dialog->m_personalRadio),
                            static_cast<wxWindow*>(dialog->m_overrideRadio)})
        EXPECT_FALSE(input->IsEnabled());

    // Any outcome readies the form for the next file; target and mode stay.
    dialog->ResetForm(wxString::FromUTF8("导入成功"));
    EXPECT_FALSE(dialog->IsImporting());
    EXPECT_EQ(Status(), wxString::FromUTF8("导入成功"));
    EXPECT_EQ(dialog->m_fileField->GetValue(), wxString::FromUTF8("请选择文件"));
    EXPECT_TRUE(dialog->GetFilePath().empty());
    EXPECT_FALSE(dialog->IsOverride());
    EXPECT_TRUE(dialog->m_appendRadio->GetValue());
}

TEST_F(PhraseImportDialogTest, OnlyAnAdministratorChoosesTheTeam)
{
    EXPECT_FALSE(dialog->m_teamRadio->IsEnabled());
    // An event sent from code reaches its handlers even when the control is disabled, so this
    // shows that the choice is refused by more than the disabled button.
    Press(dialog->m_teamRadio);
    EXPECT_FALSE(dialog->IsTeamTarget());
    EXPECT_TRUE(dialog->m_personalRadio->GetValue());

    SignIn(true);
    // The dialog from SetUp was built for a merchant without the right, so the administrator gets
    // a new one.
    Build();
    EXPECT_TRUE(dialog->m_teamRadio->IsEnabled());
    Press(dialog->m_teamRadio);
    EXPECT_TRUE(dialog->IsTeamTarget());
    EXPECT_FALSE(dialog->m_personalRadio->GetValue());
    Pick("team.xls", 5);
    PressButton(dialog->m_importButton);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].StartsWith("im/phrasegroup/importExcelPhrase?phraseType=1&phraseForeign=1&isOverride=1&"));

    // The next merchant, without the right, meets the dialog kept from before.
    dialog->ResetForm(wxString());
    SignIn(false);
    // Showing a dialog normally sends this event. It is sent by hand because the dialog is already
    // visible, and it has to take back the team choice left by the administrator.
    wxInitDialogEvent shown(dialog->GetId());
    dialog->ProcessWindowEvent(shown);
    EXPECT_FALSE(dialog->m_teamRadio->IsEnabled());
    EXPECT_FALSE(dialog->IsTeamTarget());
    EXPECT_TRUE(dialog->m_personalRadio->GetValue());
}

TEST_F(PhraseImportDialogTest, CancelAndTheCloseButtonEndTheModalRunWithOk)
{
    for (const char* how : {"cancel", "close"})
    {
        SCOPED_TRACE(how);
        // Build has already shown the dialog without a modal loop, so it is hidden before
        // ShowModal shows it again.
        dialog->Hide();
        Pick("phrases.xls", 5);
        const std::string way = how;
        // The press is queued and runs inside the modal loop. Made directly, it would come before
        // ShowModal, and nothing would then end that loop.
        dialog->CallAfter([this, way] {
            if (way == "cancel")
                PressButton(dialog->m_cancelButton);
            else
                dialog->ProcessClose();
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        // Both ways out also drop the file picked above, so the second pass starts from a clean
        // form on the same dialog.
        EXPECT_EQ(dialog->m_fileField->GetValue(), wxString::FromUTF8("请选择文件"));
        EXPECT_FALSE(dialog->m_statusText->IsShown());
    }
}

TEST_F(PhraseImportDialogTest, TheTemplateLinkOpensTheConfiguredTemplate)
{
    // The event carries the link's own address and goes to the control, so the dialog's handler
    // runs and the replaced launcher records the address instead of starting a browser.
    wxHyperlinkEvent click(dialog->m_templateLink, dialog->m_templateLink->GetId(), dialog->m_templateLink->GetURL());
    dialog->m_templateLink->ProcessWindowEvent(click);
    ASSERT_EQ(OpenedAddresses().size(), 1u);
    EXPECT_EQ(OpenedAddresses()[0], PhraseImportDialog::TemplateAddress());
    EXPECT_TRUE(OpenedAddresses()[0].EndsWith("/templates/phrase-import.xls"));
}
