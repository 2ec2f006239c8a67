// The chat window's phrase files: the export to a spreadsheet, the import dialog with its
// upload and outcomes, the phrase query that follows, and a conversation's upload answers.
#include "Clicks.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppFolders.h"
#include "ChatWindowFixture.h"
#include "Encryptor.h"
#include "HttpFile.h"
#include "HttpFileUploadResult.h"
#include "HttpMessage.h"
#include "PhraseReplies.h"
#include "RoundedCornerButton.h"
#include "ShortcutPhraseQueryTaskResult.h"
#include "bus/PhraseCommand.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "chat/flows/ChatPhraseFiles.h"
#include "phrases/PhraseImportDialog.h"
#include "protocol/GuiMsgTypes.h"

namespace
{

// A receiver slot that keeps every message's command and texts, then hands it on.
class ParamRecorder : public UiUpdateBase
{
public:
    // Records the message before handing it on, so a case sees what arrived whatever the real
    // panel does with it. With no next receiver the message is still kept and the answer is false,
    // meaning unhandled.
    bool Update(UiParam* param) override
    {
        seen.push_back({param->GetCommand(), param->GetParams()});
        return next && next->Update(param);
    }
    // Does not reach the wrapped panel: closing the recorder leaves the receiver behind it alone.
    void Close() override {}

    // Kept in order of arrival and never emptied here; a case that counts messages clears it
    // first.
    std::vector<std::pair<int, std::map<wxString, wxString>>> seen;
    // Borrowed from the chat window, not owned.
    UiUpdateBase* next = nullptr;
};

// The token that the import and the export must both send, and that no log line may contain.
constexpr const char* FilesToken = "demo-im-token";
constexpr const char* FindPath = "im/phrasegroup/findPhraseGroupAndPhrase";
constexpr const char* ExportPath = "im/phrasegroup/exportExcelPhrase";

// Drives the import, export and phrase query through dispatched messages, as the window's own
// parts would. Tips, folder choice and dialog are replaced by callbacks, so nothing waits for a
// user, and two recorders sit in front of real panels to show what the window forwards.
class ChatPhraseFilesTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        // The recorders wrap the panels the window already has, so this comes after the base
        // set-up and login, and before the forward targets are replaced below.
        avatarSlot.next = chat->GetAvatarPanel();
        phraseSlot.next = chat->GetPhrasePanelTarget();
        // Replaces the window's receivers, with the recorders standing where the avatar and phrase
        // panels would be. The window gets plain pointers, so the slots are members of the fixture
        // rather than locals.
        chat->SetForwardTargets({&avatarSlot, &navigation, &phraseSlot});
        files().SetTipRunner([this](wxWindow*, const wxString& text) { tips.push_back(text); });
        // Reads the member at each call, so a case can set the folder after set-up. Left empty, it
        // acts as a cancelled picker.
        files().SetFolderPicker([this](wxWindow*) { return folder; });
        // The dialog shows without a modal run, so the case can drive it.
        files().SetDialogRunner([](PhraseImportDialog& dialog) {
            dialog.Show();
            return wxID_NONE;
        });
    }

    ChatPhraseFiles& files() { return chat->GetPhraseFiles(); }

    // The message lives on the stack for the length of the call, so what must be checked later has
    // to be copied by its receiver, as the recorder does.
    void Dispatch(UiAddress address, std::map<wxString, wxString> params = {})
    {
        UiParam param(address);
        for (const auto& [key, value] : params)
            param.AddParam(key, value);
        ui->Dispatch(&param);
    }

    // The import dialog open with a picked spreadsheet.
    PhraseImportDialog& OpenImportWithFile()
    {
        Dispatch({UI_CHAT_WINDOW, UI_CMD_PHRASE_IMPORT});
        PhraseImportDialog* dialog = files().GetImportDialog();
        EXPECT_NE(dialog, nullptr);
        const std::string path = TestFolders::Temp() + "/phrases.xls";
        TestFolders::WriteFile(path, "分组名称\t短语内容\n");
        // The path is captured by value because the dialog holds the picker after this function's
        // local is gone.
        dialog->SetFilePicker([path](wxWindow*) { return wxString::FromUTF8(path.c_str()); });
        PressButton(dialog->m_chooseButton);
        return *dialog;
    }

    // The texts of the merchant's own log as the program wrote them, each decrypted. A login
    // sets up that log again, so the case reads the program's file rather than an appender of
    // its own, which the next set-up would take away.
    static std::vector<wxString> MerchantLogTexts()
    {
        std::ifstream log(AppFolders::LogFolder("demo") + "/" + Seller + ".log");
        std::vector<wxString> texts;
        for (std::string line; std::getline(log, line);)
        {
            // The text starts after the first " - ", three characters long: in "head - body" it is
            // found at 4, and the text is taken from 7. Lines without the separator are skipped.
            const size_t text = line.find(" - ");
            if (text != std::string::npos)
                texts.push_back(Encryptor::DecryptLogText(wxString::FromUTF8(line.substr(text + 3))));
        }
        return texts;
    }

    // Tells a hidden status from one that is shown but empty, which the reply without a code
    // expects.
    static wxString Status(PhraseImportDialog& dialog)
    {
        return dialog.m_statusText->IsShown() ? dialog.m_statusText->GetLabel() : wxString("(hidden)");
    }

    // Counts since the platform started, the exact path only. A case that sends more than once
    // compares with a count taken before.
    size_t Requests(const std::string& path)
    {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    // Returns copies, so the result stays usable after the slot is cleared.
    std::vector<std::map<wxString, wxString>> Seen(const ParamRecorder& slot, int command) const
    {
        std::vector<std::map<wxString, wxString>> kept;
        for (const auto& [seenCommand, params] : slot.seen)
            if (seenCommand == command)
                kept.push_back(params);
        return kept;
    }

    // A reference into the program's single instance, so assigning to it replaces the phrases the
    // window itself uses. Cases that need known contents start by assigning an empty one.
    static ShortcutPhraseData& Cache() { return MainUi::Instance()->GetShortcutPhraseData(); }

    ParamRecorder avatarSlot;
    ParamRecorder phraseSlot;
    std::vector<wxString> tips;
    wxString folder;
};
} // namespace

// Runs four upload replies through one window, so counts are compared with those taken at the
// start of each round. Only the accepted reply may cause a phrase query and a refresh of the
// phrase panel.
TEST_F(ChatPhraseFilesTest, TheImportUploadsWithItsQueryAndShowsEachOutcome)
{
    const std::string accepted = FileServer::Envelope("x200", "ok", "", "");
    struct Case
    {
        const char* name;
        FileServer::Reply reply;
        const char* status;
        bool requeried;
    };
    const Case cases[] = {
        {"the transfer failed", {500, "broken", "text/plain"}, "导入失败，失败原因：Internal Error", false},
        {"the server accepted it", {200, accepted, "application/json"}, "导入成功", true},
        {"the server refused it", {200, FileServer::Envelope("x400", "模板不符", "", ""), "application/json"},
         "导入失败，失败原因：模板不符", false},
        {"the server said nothing", {200, R"({"errorinfo":"","data":{}})", "application/json"}, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        phraseSlot.seen.clear();
        const size_t queriesBefore = Requests(FindPath);
        const size_t uploadsBefore = platform.GetFileServer().GetUploads().size();
        // Queued before the button is pressed, so that the upload of this round takes it.
        platform.GetFileServer().QueueUploadReply(c.reply);
        PhraseImportDialog& dialog = OpenImportWithFile();
        PressButton(dialog.m_importButton);
        // Importing lasts until the follow-up query is answered too, which is why the query count
        // below can be checked without more pumping.
        ASSERT_TRUE(PumpUntil([&] { return !dialog.IsImporting(); }, std::chrono::seconds(20)));
        EXPECT_EQ(Status(dialog), wxString::FromUTF8(c.status));
        // Whatever the outcome, the field is back at its prompt, so the next import needs a newly
        // picked file.
        EXPECT_EQ(dialog.m_fileField->GetValue(), wxString::FromUTF8("请选择文件"));

        const auto uploads = platform.GetFileServer().GetUploads();
        ASSERT_EQ(uploads.size(), uploadsBefore + 1);
        // The parameters travel in the address's query, while the body carries the file as a
        // multipart field.
        const auto query = RecordedRequest::DecodeForm(uploads.back().query);
        EXPECT_EQ(query.at("phraseType"), "0");
        EXPECT_EQ(query.at("phraseForeign"), "10086");
        EXPECT_EQ(query.at("isOverride"), "1");
        EXPECT_EQ(query.at("api-version"), "2");
        EXPECT_EQ(query.at("im_token"), FilesToken);
        EXPECT_NE(uploads.back().body.find("name=\"file\"; filename=\"phrases.xls\""), std::string::npos);

        const auto refreshes = Seen(phraseSlot, 70);
        EXPECT_EQ(Requests(FindPath), queriesBefore + (c.requeried ? 1 : 0));
        // Fatal on a mismatch, because the first refresh is indexed below.
        ASSERT_EQ(refreshes.size(), c.requeried ? 1u : 0u);
        if (c.requeried)
        {
            // The whole map is compared, so an extra parameter fails the case as well as a missing
            // one.
            const std::map<wxString, wxString> expected = {
                {"update_import", "1"}, {"update_person", "1"}, {"update_team", "0"}, {"ForceQueryWeb", "1"}};
            EXPECT_EQ(refreshes[0], expected);
        }
    }
    // The accepted import reached the phrases the window offers.
    bool imported = false;
    // Other personal groups may be present, so one match among them is enough.
    for (const PhraseGroup& group : Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP))
        imported = imported || group.GetGroupname() == wxString::FromUTF8("批量导入");
    EXPECT_TRUE(imported);
}

// The upload takes the server's default reply and the query after it fails. The outcome shown is
// then a failure without a reason, and the cached group and its loaded mark must survive.
TEST_F(ChatPhraseFilesTest, AFailedQueryAfterTheImportKeepsThePhrases)
{
    Cache() = ShortcutPhraseData();
    PhraseGroup kept;
    kept.SetUid("G-kept");
    kept.SetGroupname("kept");
    Cache().AddGroup(ShortcutPhraseData::PERSONAL_GROUP, kept);
    Cache().SetHasData(true);
    // Replaces one answer only; later queries get the server's usual reply.
    platform.GetIMServer().AnswerOnce(FindPath, CannedReply::Envelope(500, web::json::value::null(), "busy"));

    PhraseImportDialog& dialog = OpenImportWithFile();
    PressButton(dialog.m_importButton);
    ASSERT_TRUE(PumpUntil([&] { return !dialog.IsImporting(); }, std::chrono::seconds(20)));
    EXPECT_EQ(Status(dialog), wxString::FromUTF8("导入失败"));
    const auto personal = Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP);
    ASSERT_EQ(personal.size(), 1u);
    EXPECT_EQ(personal[0].GetUid(), "G-kept");
    EXPECT_TRUE(Cache().GetHasData());
}

// A query's answer may replace the cache only on success. Both answers go to the same cache in
// turn, so the second shows that an empty success does remove the group that the failure left.
TEST_F(ChatPhraseFilesTest, APlainPhraseQueryReplacesThePhrasesOnlyWhenItSucceeded)
{
    Cache() = ShortcutPhraseData();
    PhraseGroup kept;
    kept.SetUid("G-kept");
    Cache().AddGroup(ShortcutPhraseData::PERSONAL_GROUP, kept);
    // The phrase panel hands the window the answer of a query nobody imported for.
    const auto answer = [this](bool succeeded) {
        HttpMessage request(MSG_FIND_PHRASES);
        auto* result = new ShortcutPhraseQueryTaskResult();
        request.SetMsgResult(result);
        // A result that was never parsed counts as failed. Parsing an empty object makes it a
        // success that holds no groups.
        if (succeeded)
            result->ParseInternal(web::json::value::object());
        UiParamHttp param({UI_CHAT_WINDOW, UI_CMD_PHRASE_QUERY_ANSWER}, &request);
        ui->Dispatch(&param);
    };

    answer(false);
    ASSERT_EQ(Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP).size(), 1u) << "a failed query wiped the phrases";
    // The cache began without the mark, so a failed answer must not claim that phrases were
    // loaded.
    EXPECT_FALSE(Cache().GetHasData());

    answer(true);
    EXPECT_TRUE(Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP).empty());
    // No groups but marked as loaded: an empty answer differs from one that never came.
    EXPECT_TRUE(Cache().GetHasData());
}

// Holds the upload at the server while the dialog is closed, then lets the answer arrive. The
// window still forwards the file answer, but the dialog, the phrase panel and the query stay as
// they were.
TEST_F(ChatPhraseFilesTest, AnAnswerAfterTheDialogClosedChangesNothing)
{
    // Must come before the import starts, or the reply could arrive while the dialog is still
    // open.
    platform.GetFileServer().HoldUploads();
    PhraseImportDialog& dialog = OpenImportWithFile();
    // Hidden before the desktop mapped it, the toolkit would show it again once mapped.
    bool painted = false;
    dialog.m_panel->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
        painted = true;
        // Lets the panel's normal painting go on after the flag is set.
        event.Skip();
    });
    dialog.m_panel->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return painted; }, std::chrono::seconds(20)));
    PressButton(dialog.m_importButton);
    // Closing before the upload reached the server would test a cancelled start instead of a late
    // answer.
    ASSERT_TRUE(platform.GetFileServer().WaitForUploads(1));
    dialog.ProcessClose();
    ASSERT_FALSE(dialog.IsShown());
    const size_t queriesBefore = Requests(FindPath);
    // Emptied while the answer is still held, so whatever is recorded from here on came after the
    // release.
    avatarSlot.seen.clear();
    phraseSlot.seen.clear();
    platform.GetFileServer().ReleaseUploads();
    // The window has the transfer's answer once its receivers saw it.
    ASSERT_TRUE(PumpUntil([&] { return !Seen(avatarSlot, UI_CMD_FILE_ANSWER).empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(Status(dialog), "(hidden)");
    // Other refreshes with this command are allowed; only one that announces an import would be
    // wrong.
    for (const auto& refresh : Seen(phraseSlot, 70))
        EXPECT_EQ(refresh.count("update_import"), 0u);
    EXPECT_EQ(Requests(FindPath), queriesBefore);
}

// Goes through a cancelled picker, a good export, a missing address and a file that cannot be
// written, in that order: the last step needs the file left by the earlier ones.
TEST_F(ChatPhraseFilesTest, ExportWritesTheDaysFileOrSaysWhyNot)
{
    const std::map<wxString, wxString> source = {{"phraseType", "0"}, {"phraseForeign", "10086"}};
    // A cancelled folder picker asks nothing.
    Dispatch({UI_CHAT_WINDOW, UI_CMD_PHRASE_EXPORT}, source);
    EXPECT_EQ(Requests(ExportPath), 0u);
    EXPECT_TRUE(tips.empty());

    folder = wxString::FromUTF8(TestFolders::Temp().c_str());
    const wxString file = ChatPhraseFiles::ExportFileName(folder, wxDateTime::Today());
    Dispatch({UI_CHAT_WINDOW, UI_CMD_PHRASE_EXPORT}, source);
    ASSERT_TRUE(PumpUntil([&] { return !tips.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(tips, std::vector<wxString>{wxString::FromUTF8("导出文件成功！")});
    ASSERT_EQ(Requests(ExportPath), 1u);
    // The request count asserted above makes this return at once with the export's own request.
    const auto exported = *platform.GetIMServer().WaitForRequest(ExportPath);
    EXPECT_EQ(exported.method, "GET");
    EXPECT_EQ(exported.Fields(), (std::vector<std::pair<std::string, std::string>>{
                                     {"phraseType", "0"}, {"phraseForeign", "10086"}, {"api-version", "2"}, {"im_token", FilesToken}}));
    // Read as binary, so the comparison covers the exact bytes the server sent.
    std::ifstream written(file.fn_str(), std::ios::binary);
    std::stringstream bytes;
    bytes << written.rdbuf();
    EXPECT_EQ(bytes.str(), PhraseReplies::ExportFile(platform.GetData()).body);

    // Without this the wait below would end at once on the earlier tip.
    tips.clear();
    platform.GetIMServer().AnswerOnce(ExportPath, CannedReply::Raw(404, "<html>404</html>"));
    Dispatch({UI_CHAT_WINDOW, UI_CMD_PHRASE_EXPORT}, source);
    ASSERT_TRUE(PumpUntil([&] { return !tips.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(tips, std::vector<wxString>{wxString::FromUTF8("导出文件失败，文件下载地址不可用！")});

    tips.clear();
    // Makes the day's file read-only. That this succeeds also shows a file of that name is still
    // there after the failed export.
    ASSERT_EQ(::chmod(file.fn_str(), 0444), 0);
    Dispatch({UI_CHAT_WINDOW, UI_CMD_PHRASE_EXPORT}, source);
    // Checked without pumping: the file is tried before any request goes out, so the tip is there
    // when the dispatch returns. The count stays at 2, the good export and the 404.
    EXPECT_EQ(tips, std::vector<wxString>{wxString::FromUTF8("该文件已在其它程序中被打开，无法编辑！")});
    EXPECT_EQ(Requests(ExportPath), 2u);
}

// Runs an export and an import, then reads the decrypted log for the token both of them sent.
TEST_F(ChatPhraseFilesTest, NoLogLineOfThePhraseTransfersHoldsTheToken)
{
    folder = wxString::FromUTF8(TestFolders::Temp().c_str());
    Dispatch({UI_CHAT_WINDOW, UI_CMD_PHRASE_EXPORT}, {{"phraseType", "0"}, {"phraseForeign", "10086"}});
    ASSERT_TRUE(PumpUntil([&] { return !tips.empty(); }, std::chrono::seconds(20)));
    PhraseImportDialog& dialog = OpenImportWithFile();
    PressButton(dialog.m_importButton);
    ASSERT_TRUE(PumpUntil([&] { return !dialog.IsImporting(); }, std::chrono::seconds(20)));

    // Guards against an empty pass: if the log could not be read or decrypted, no line would hold
    // the token either. Exactly one line must name the import.
    int uploadLines = 0;
    for (const wxString& text : MerchantLogTexts())
    {
        EXPECT_EQ(text.Find(FilesToken), wxNOT_FOUND) << text;
        uploadLines += text.Contains("importExcelPhrase") ? 1 : 0;
    }
    EXPECT_EQ(uploadLines, 1);
}

// An upload of the same kind as the import's, but carrying a buyer's id, belongs to that
// conversation. Its answer must reach the buyer's panel once and raise no tip from the phrase
// flow.
TEST_F(ChatPhraseFilesTest, AConversationsUploadAnswerGoesOnToThePanelOfItsPeer)
{
    Know(Buyer);
    // The conversation has to exist first, so that the answer has a panel to go to.
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    HttpUiDelegate& http = ui->GetHttpDelegate();
    HttpFile* upload = http.CreateHttpFile(chat, ChatPhraseFiles::UploadKind);
    upload->SetFileUrl("upload/uploadSingleFile");
    const std::string path = TestFolders::Temp() + "/photo.png";
    TestFolders::WriteFile(path, "png");
    upload->SetFilePath(wxString::FromUTF8(path.c_str()));
    upload->AddParam("userJid", Buyer, false);
    upload->SetResult(std::make_shared<HttpFileUploadResult>());
    http.UploadHttpFile(upload);
    // The trail entry expected from the panel: the word panel, the buyer's id and the command's
    // number, separated by spaces.
    const wxString told = "panel " + wxString(Buyer) + wxString::Format(" %d", int(UI_CMD_FILE_ANSWER));
    EXPECT_TRUE(PumpUntil([&] { return std::count(trail.begin(), trail.end(), told) == 1; }, std::chrono::seconds(20)));
    EXPECT_TRUE(tips.empty());
}
