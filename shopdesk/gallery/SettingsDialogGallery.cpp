// The settings window: loading, each of its five pages with the demo merchant's settings, the
// keyword rows refused for a half-filled row, and the tip of a refused save.
#include <cstdlib>
#include <memory>

#include <cpprest/json.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "IMHttpRequestTaskResult.h"
#include "KeyWordReplyManager.h"
#include "RoundedCornerButton.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"
#include "gallery/GalleryNoticePlatform.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultGetNoticeSettings.h"
#include "protocol/HttpResultGetShuntInfo.h"
#include "settings/SettingsDialog.h"
#include "settings/StoredSettings.h"
#include "widgets/HtmlPanel.h"
#include "widgets/ReadmePanel.h"

namespace
{
// Stages the settings window in its different states and registers one shot for each. The local
// data is prepared once per process, while the signed-in user is set anew for each window.
// OpenSettingsShot creates the dialog with its requests cut off, and Answer plays the server by
// feeding parsed replies through the dialog's Update. The show functions wait for the content,
// choose a page, and where needed fill a row, click the save button or put a tip on top. The
// picture is then grabbed from the screen.
const wxSize SettingsShotSize(760, 610);
const wxSize SettingsTipShotSize(760, 610);

// The demo merchant as far as the window can tell: a user database for its stored settings,
// the administrator's record and a few keyword replies.
void PrepareSettingsShotData()
{
    // The folder, the open database and the managers are shared by the whole process, so a second
    // call returns at once and later shots reuse what the first one set up.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    GalleryNoticePlatform::Get();
    const wxString folder = wxFileName::CreateTempFileName("shopdesk-gallery-settings");
    // CreateTempFileName also creates an empty file to reserve the name. It has to go before a
    // folder of that name can be made; wxPATH_MKDIR_FULL then creates that folder along with its
    // data and tmp subfolders.
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder + "/data", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(folder + "/tmp", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The merchant's database goes into the gallery's own folder, never the user's home.
    ::setenv("XDG_DATA_HOME", (folder + "/data").utf8_string().c_str(), 1);
    AppFolders::Ensure(AppFolders::UserFolder("demo"));
    DatabaseManager::Initialize(folder + "/data", folder + "/tmp");
    // The user name is set before the database is opened, because OpenUserDatabase takes no
    // argument that says whose database is meant.
    DatabaseManager::SetUserName("demo");
    DatabaseManager::Instance()->OpenUserDatabase();
    // Without the installation's keys (a shot before this one read them elsewhere) the window
    // shows its defaults.
    const std::pair<const wxString*, const char*> stored[] = {
        {&UserSettings::logonStatus, "1"}, {&UserSettings::isBusySetting, "1"},
        {&UserSettings::changeBusyMinutes, "10"}, {&UserSettings::isEscClose, "1"}, {&UserSettings::isAudio, "1"},
        {&UserSettings::isWelcome, "1"}, {&UserSettings::welmsg, "欢迎光临演示小店，有什么可以帮您？"},
        {&UserSettings::isBusy, "1"}};
    for (const auto& setting : stored)
        StoredSettings::Write(*setting.first, wxString::FromUTF8(setting.second));
    KeyWordReplyManager* keywords = IMClient::Instance()->GetKeyWordReplyManager();
    // Cleared first, so the list holds just the demo platform's replies and nothing an earlier
    // shot left in the manager.
    keywords->Clear();
    for (const TestKeywordReply& reply : GalleryNoticePlatform::Get().GetData().keywordReplies)
        keywords->InserKeyWordVec(wxString::FromUTF8(reply.keyword), wxString::FromUTF8(reply.reply));
    keywords->SetAutoReply(true);
    // The phrase page shows the cached phrases: no query leaves the process.
    ShortcutPhraseData& phrases = MainUi::Instance()->GetShortcutPhraseData();
    PhraseGroup greetings;
    greetings.SetUid("G-1");
    greetings.SetGroupname(wxString::FromUTF8("常用语"));
    for (const char* text : {"亲，在的，请问有什么可以帮您？", "感谢您的支持，祝您生活愉快"})
    {
        // The number comes from the phrases already in the group: with none there the first phrase
        // gets PH-1, and once that is added the second gets PH-2. AddPhrase therefore has to stay
        // inside the loop.
        PhraseContent phrase(wxString::Format("PH-%zu", greetings.GetPhraseContents().size() + 1));
        phrase.SetPhrasecontent(wxString::FromUTF8(text));
        greetings.AddPhrase(phrase);
    }
    phrases.SetGroups(ShortcutPhraseData::PERSONAL_GROUP, {greetings});
    phrases.SetHasData(true);
}

void SignInSettingsShotUser()
{
    // Unlike the stored data, the user is replaced on each call, so the window does not depend on
    // who an earlier shot signed in.
    auto merchant = std::make_shared<UserInfo>("demo@im.korvex.test");
    merchant->SetNickName(wxString::FromUTF8("演示小店"));
    merchant->SetIMToken("demo-im-token");
    merchant->SetForeignGroup("1");
    merchant->SetIsAdmin(true);
    UserManager::Instance()->SetCurrentUser(merchant);
}

// An answer as the engine hands it back: the reply text through the engine's envelope code.
void Answer(SettingsDialog* dialog, MSG_TYPE type, IMsgResult* parser, const web::json::value& data)
{
    // The envelope is rebuilt around the bare data, since ParseValue takes a whole reply. The
    // parser must be of the class that belongs to the message type, as each pair in
    // BuildLoadedShot is.
    web::json::value reply = web::json::value::object();
    reply["responsecode"] = web::json::value::string("x200");
    reply["errorinfo"] = web::json::value::string("");
    reply["data"] = data;
    IMHttpRequestTaskResult result(parser);
    // Parsing fills the parser object, and the same pointer is then attached to the message, so
    // the dialog finds the finished values there.
    result.ParseValue(reply);
    std::unique_ptr<HttpMessage> message(MainUi::Instance()->GetHttpDelegate().CreateHttpMessage(dialog, type));
    message->SetMsgResult(parser);
    // The parameter gets only a raw pointer; the message stays with the unique_ptr and is
    // destroyed when this function ends, after Update has returned.
    UiParamHttp answer({UI_SETTINGS, UI_CMD_HTTP_ANSWER}, message.get());
    dialog->Update(&answer);
}

// The platform's own replies for the two loads.
web::json::value LoadData(const std::string& path)
{
    RecordedRequest request;
    // Only "shunt" picks the shunt reply; another path, such as "notices", gets the notice
    // settings.
    const CannedReply reply = path == "shunt" ? GalleryNoticePlatform::Get().GetSettingsStore().ShuntInfo(request)
                                              : GalleryNoticePlatform::Get().GetSettingsStore().NoticeSettings(request);
    // Only the inner data is returned, because Answer puts its own envelope around it. A reply
    // without that member makes at() throw.
    return web::json::value::parse(reply.body).at("data");
}

SettingsDialog* OpenSettingsShot()
{
    const GalleryArtFolder art;
    PrepareSettingsShotData();
    SignInSettingsShotUser();
    // The notice manager outlives the dialog, so a flag set while an earlier window was filled is
    // taken back before the next one opens.
    MainUi::Instance()->GetMessageNoticeManager().SetHasData(false);
    auto* dialog = new SettingsDialog(nullptr);
    dialog->SetModuleId(UI_SETTINGS);
    dialog->SetLoadingDelay(1);
    // Each request the dialog posts is deleted here and goes nowhere, so nothing is sent. The
    // poster is set before the create command, so it is in place for whatever that command makes
    // the dialog post.
    dialog->SetRequestPoster([](IMsg* request) { delete request; });
    UiParam open({UI_SETTINGS, UI_CMD_CREATE});
    dialog->Update(&open);
    dialog->Move(0, 0);
    return dialog;
}

wxWindow* BuildLoadingShot(wxWindow*)
{
    // No answer is fed in here, which is what sets this shot apart from the loaded ones. The
    // parent is ignored, as the dialog is created without one.
    return OpenSettingsShot();
}

SettingsDialog* BuildLoadedShot()
{
    SettingsDialog* dialog = OpenSettingsShot();
    // Both loads are answered here, each with the parser that fits its message type; ShowPage
    // later waits for the content to appear.
    Answer(dialog, MSG_GET_SHUNT_INFO, new HttpResultGetShuntInfo(), LoadData("shunt"));
    Answer(dialog, MSG_GET_NOTICE_SETTINGS, new HttpResultGetNoticeSettings(), LoadData("notices"));
    return dialog;
}

void ShowPage(wxWindow* window, SettingsDialog::Page page)
{
    auto* dialog = static_cast<SettingsDialog*>(window);
    // The page is selected only after the dialog reports its content as shown. The loop lets
    // pending events and timers run meanwhile.
    GalleryLoop::RunUntil([dialog] { return dialog->IsContentShown(); });
    dialog->SelectPage(page);
    dialog->Move(0, 0);
    dialog->Raise();
    // The dialog has an Update of its own that takes a bus parameter, so the repaint of wxWindow
    // is called by its qualified name.
    dialog->wxWindow::Update();
}

void ShowLoading(wxWindow* window)
{
    window->Move(0, 0);
    window->Raise();
    window->Update();
}

void ShowUsage(wxWindow* window)
{
    ShowPage(window, SettingsDialog::PAGE_USAGE);
    auto* dialog = static_cast<SettingsDialog*>(window);
    HtmlPanel* html = dialog->GetUsagePanel()->GetHtmlPanel();
    // The page draws in a process of its own.
    GalleryLoop::RunUntil([html] {
        // A failed script call counts as not ready, so polling goes on until the page itself
        // reports "complete".
        wxString state;
        return html && html->GetPage()->RunScript("document.readyState", &state) && state == "complete";
    });
}

void ShowMismatch(wxWindow* window)
{
    ShowPage(window, SettingsDialog::PAGE_REPLY);
    auto* dialog = static_cast<SettingsDialog*>(window);
    // Only the keyword of the row with index 3 is written here; its reply text is left alone,
    // which makes the row half filled.
    dialog->m_keywordTexts[3]->SetValue(wxString::FromUTF8("退货"));
    // The click is built by hand with the button's id and event object, as a real one would carry.
    // ProcessWindowEvent runs the handlers before it returns, so the repaint below already shows
    // the result.
    wxCommandEvent click(wxEVT_BUTTON, dialog->m_saveButton->GetId());
    click.SetEventObject(dialog->m_saveButton);
    dialog->m_saveButton->ProcessWindowEvent(click);
    dialog->wxWindow::Update();
}

// The tip of a refused save stands over the window, as the merchant sees it.
void ShowFailureTip(wxWindow* window)
{
    ShowPage(window, SettingsDialog::PAGE_BASIC);
    // The settings window is the tip's parent, so the tip is destroyed along with it. Show, unlike
    // ShowModal, returns at once and lets the placing below go on.
    auto* tip = new UserTipDialog(window);
    tip->SetPlainMessage(wxString::FromUTF8("保存个人信息失败：服务器返回错误：系统繁忙，请稍后再试"));
    tip->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    tip->Show();
    // The box centres itself on the screen; the picture holds the settings window only.
    const wxRect over = window->GetScreenRect();
    // Half of the spare room goes on each side: a tip 400 wide over a window 760 wide starts (760
    // - 400) / 2 = 180 to the right of the window's left edge.
    tip->Move(over.x + (over.width - tip->GetSize().x) / 2, over.y + (over.height - tip->GetSize().y) / 2);
    tip->Raise();
    GalleryLoop::RunUntil([tip] { return tip->IsShownOnScreen(); });
}

// Adapts BuildLoadedShot to the builder signature of the registry, which passes a parent and
// expects a plain wxWindow pointer.
wxWindow* BuildBasicShot(wxWindow*)
{
    return BuildLoadedShot();
}

// Objects of one source file are initialized from top to bottom, so the size constants have to
// stay above the registrations that copy them.
const GalleryShotRegistration settingsLoading({"shopdesk-settings", "loading", SettingsShotSize, BuildLoadingShot,
                                               ShowLoading, GalleryScreen::GrabOver});
const GalleryShotRegistration settingsBasic({"shopdesk-settings", "basic", SettingsShotSize, BuildBasicShot,
                                             [](wxWindow* w) { ShowPage(w, SettingsDialog::PAGE_BASIC); },
                                             GalleryScreen::GrabOver});
const GalleryShotRegistration settingsRemind({"shopdesk-settings", "reminders", SettingsShotSize, BuildBasicShot,
                                              [](wxWindow* w) { ShowPage(w, SettingsDialog::PAGE_REMIND); },
                                              GalleryScreen::GrabOver});
const GalleryShotRegistration settingsReply({"shopdesk-settings", "auto-replies", SettingsShotSize, BuildBasicShot,
                                             [](wxWindow* w) { ShowPage(w, SettingsDialog::PAGE_REPLY); },
                                             GalleryScreen::GrabOver});
const GalleryShotRegistration settingsPhrases({"shopdesk-settings", "phrases", SettingsShotSize, BuildBasicShot,
                                               [](wxWindow* w) { ShowPage(w, SettingsDialog::PAGE_PHRASES); },
                                               GalleryScreen::GrabOver});
// The page shots share one builder and differ in the show step. This one has its own, because the
// usage page also has to finish loading in the web engine.
const GalleryShotRegistration settingsUsage({"shopdesk-settings", "usage", SettingsShotSize, BuildBasicShot, ShowUsage,
                                             GalleryScreen::GrabOver});
const GalleryShotRegistration settingsMismatch({"shopdesk-settings", "keyword-mismatch", SettingsShotSize,
                                                BuildBasicShot, ShowMismatch, GalleryScreen::GrabOver});
const GalleryShotRegistration settingsFailure({"shopdesk-settings", "save-failed", SettingsTipShotSize, BuildBasicShot,
                                               ShowFailureTip, GalleryScreen::GrabOver});
} // namespace
