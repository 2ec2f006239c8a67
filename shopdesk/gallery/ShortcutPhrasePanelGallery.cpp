// The shortcut-phrase panel of the chat window with the demo team's phrases, and the phrase
// editor with its counters.
#include "CustomComboBox.h"
#include "EqualSizeButtonGroup.h"
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "GroupListBox.h"
#include "MessageEditCtrl.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"
#include "bus/UiUpdateBase.h"
#include "delegates/MainUi.h"
#include "gallery/GalleryLoop.h"
#include "phrases/PhraseListView.h"
#include "phrases/ShortcutPhraseDialog.h"
#include "phrases/ShortcutPhrasePanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace
{
// Fills the shared phrase cache with demo groups, then shows them in the chat window's phrase
// panel or in the phrase editor. Both builders prepare the same user and cache first, as the
// widgets are filled from them. The panel is shown on either tab, and a third shot opens the group
// menu by a made-up right click. That menu blocks while it is open, so its picture is taken from
// inside its run and kept in a static bitmap until the registry asks for it.
const wxSize PhrasePanelShotSize(360, 560);
const wxSize PhraseEditorShotSize(470, 380);

// The panel's host in the pictures: it owns the panel and takes nothing from it.
class PhraseGalleryHost : public UiUpdateBase
{
public:
    // Reports each update as handled without looking at it.
    bool Update(UiParam*) override { return true; }
    void Close() override {}
};

PhraseContent PhraseShotPhrase(const char* uid, const char* content, const char* remark)
{
    PhraseContent phrase(uid);
    // The texts are UTF-8 literals; FromUTF8 decodes them whatever the locale, where a plain
    // conversion from char* would depend on it.
    phrase.SetPhrasecontent(wxString::FromUTF8(content));
    phrase.SetPhraseremark(wxString::FromUTF8(remark));
    return phrase;
}

PhraseGroup PhraseShotGroup(const char* uid, const char* name, std::initializer_list<PhraseContent> phrases)
{
    PhraseGroup group;
    group.SetUid(uid);
    group.SetGroupname(wxString::FromUTF8(name));
    for (const PhraseContent& phrase : phrases)
        group.AddPhrase(phrase);
    return group;
}

// An administrator of the demo shop, signed in as far as the panel can tell, and the
// team's phrases in the cache.
void PreparePhraseShotData()
{
    // There is no run-once guard: the user and both group lists are written again for each shot,
    // so a build does not depend on what ran before it.
    auto user = std::make_shared<UserInfo>("demo@im.korvex.test");
    user->SetTypePersonal("0");
    user->SetForeignPersonal("demo@im.korvex.test");
    user->SetTypeGroup("1");
    user->SetForeignGroup("1");
    user->SetTypeImport("2");
    user->SetForeignImport("1");
    user->SetIsAdmin(true);
    UserManager::Instance()->SetCurrentUser(user);
    ShortcutPhraseData& cache = MainUi::Instance()->GetShortcutPhraseData();
    // The group G-U has an empty name, so the personal tab also covers a group without a title.
    // One phrase carries an emoticon code and some have no remark.
    cache.SetGroups(ShortcutPhraseData::PERSONAL_GROUP,
                    {PhraseShotGroup("G-1", "常用语",
                               {PhraseShotPhrase("PH-1", "亲，在的，请问有什么可以帮您？", "问候"),
                                PhraseShotPhrase("PH-2", "感谢您的支持，祝您生活愉快[表情:微笑]", "结束"),
                                PhraseShotPhrase("PH-5", "您好，本店所有商品均为正品，支持专柜验货，假一赔十，请放心购买。", "")}),
                     PhraseShotGroup("G-2", "物流", {PhraseShotPhrase("PH-3", "默认顺丰快递，偏远地区发邮政。", "")}),
                     PhraseShotGroup("G-U", "", {PhraseShotPhrase("PH-6", "稍等，我帮您查一下订单。", "")})});
    cache.SetGroups(ShortcutPhraseData::GROUP_GROUP,
                    {PhraseShotGroup("G-3", "团队话术",
                               {PhraseShotPhrase("PH-4", "本店所有商品支持七天无理由退换。", "售后"),
                                PhraseShotPhrase("PH-7", "退货请填写退货单号，收到后 48 小时内退款。", "")}),
                     PhraseShotGroup("G-4", "活动", {PhraseShotPhrase("PH-8", "满 199 减 30，全场通用。", "双十二")})});
    cache.SetHasData(true);
}

wxWindow* BuildPhrasePanelShot(wxWindow* parent, unsigned tab)
{
    const GalleryArtFolder art;
    PreparePhraseShotData();
    // The panel keeps a pointer to its host after this function returns, so the host is static and
    // not a local.
    static PhraseGalleryHost host;
    auto* panel = new ShortcutPhrasePanel(parent, &host, UI_CHAT_WINDOW);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    parent->SetSizer(sizer);
    // Runs after PreparePhraseShotData has marked the cache as filled, and before the groups are
    // expanded.
    panel->QueryPhrases(false, true, true, true, "1");
    panel->m_tabs->SetSelection(tab);
    GroupListBox* list = tab == 0 ? panel->m_personalList : panel->m_teamList;
    // One list of ids serves both tabs: G-1, G-2 and G-U are personal groups, G-3 and G-4 belong
    // to the team. The chosen list is therefore also asked for ids it was not given.
    for (const char* uid : {"G-1", "G-2", "G-3", "G-4", "G-U"})
        list->ExpandGroup(uid);
    parent->Layout();
    return panel;
}

wxWindow* BuildPhraseTeamTabShot(wxWindow* parent)
{
    return BuildPhrasePanelShot(parent, 1);
}

wxWindow* BuildPhrasePersonalTabShot(wxWindow* parent)
{
    return BuildPhrasePanelShot(parent, 0);
}

void SettlePhrasePanel(wxWindow* window)
{
    // Refresh only marks the window for repainting; Update paints it at once, before the picture
    // is taken.
    window->Refresh();
    window->Update();
}

// The menu is a popup of the desktop with a modal run of its own: the picture is taken
// from the screen while it shows, then the menu is closed as the user would, with Escape.
wxBitmap& PhraseMenuPicture()
{
    // Created on the first call and not at program start, when the toolkit is not yet running. It
    // stays an invalid bitmap until the menu has been grabbed.
    static wxBitmap picture;
    return picture;
}

void ShowPhraseGroupMenu(wxWindow* window)
{
    auto* panel = static_cast<ShortcutPhrasePanel*>(window);
    // Replaces the way the panel shows its menu, and so has to be installed before the right click
    // below is sent.
    panel->SetMenuShower([panel](wxMenu& menu) {
        // PopupMenu returns only once the menu is closed, so this local timer lives through the
        // whole run of the menu.
        wxTimer grab;
        grab.Bind(wxEVT_TIMER, [panel](wxTimerEvent&) {
            PhraseMenuPicture() = GalleryScreen::GrabOver(panel);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        // Started before PopupMenu, because nothing after that call runs while the menu is open.
        // The single shot after 400 ms gives the menu time to appear; its handler grabs the screen
        // first and only then sends Escape.
        grab.StartOnce(400);
        panel->PopupMenu(&menu, wxPoint(90, 60));
    });
    GroupListBox* list = panel->m_teamList;
    list->Refresh();
    list->Update();
    GalleryLoop::RunUntil([list] { return list->IsShownOnScreen(); });
    // The position is relative to the list, near its top edge. HandleWindowEvent runs the handlers
    // directly, so the menu has come and gone when the call returns.
    wxMouseEvent release(wxEVT_RIGHT_UP);
    release.SetPosition(wxPoint(60, 12));
    release.SetEventObject(list);
    list->HandleWindowEvent(release);
}

wxBitmap TakePhraseMenuPicture(wxWindow* window)
{
    // If no menu picture was ever stored, the plain grab of the panel is returned in its place.
    return PhraseMenuPicture().IsOk() ? PhraseMenuPicture() : GalleryScreen::GrabOver(window);
}

wxWindow* BuildPhraseEditorShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    PreparePhraseShotData();
    auto* dialog = new ShortcutPhraseDialog(parent);
    dialog->SetTitle(wxString::FromUTF8("编辑快捷短语"));
    ShortcutPhraseData& cache = MainUi::Instance()->GetShortcutPhraseData();
    dialog->AppendTarget(wxString::FromUTF8("个人"), "0");
    dialog->AddGroups("0", cache.GetGroups(ShortcutPhraseData::PERSONAL_GROUP));
    dialog->AppendTarget(wxString::FromUTF8("团队"), "1");
    dialog->AddGroups("1", cache.GetGroups(ShortcutPhraseData::GROUP_GROUP));
    dialog->SetContent(wxString::FromUTF8("感谢您的支持，祝您生活愉快[表情:微笑]"));
    dialog->SetRemark(wxString::FromUTF8("结束语"));
    // Selected last, since target "0" and its group G-1 exist in the dialog only after the calls
    // above have added them.
    dialog->SelectTargetAndGroup("0", "G-1");
    dialog->Show();
    dialog->Move(0, 0);
    return dialog;
}

void RaisePhraseEditor(wxWindow* window)
{
    window->Move(0, 0);
    GalleryLoop::RunUntil([window] { return window->IsShownOnScreen(); });
    window->Raise();
}

// Both tab shots name no picture function, unlike the menu and editor shots, which bring their
// own.
const GalleryShotRegistration phrasePanelTeam({"shopdesk-phrasepanel", "team", PhrasePanelShotSize, BuildPhraseTeamTabShot,
                                               SettlePhrasePanel});
const GalleryShotRegistration phrasePanelPersonal({"shopdesk-phrasepanel", "personal", PhrasePanelShotSize,
                                                   BuildPhrasePersonalTabShot, SettlePhrasePanel});
// Uses the team tab because ShowPhraseGroupMenu sends its click to the team list.
const GalleryShotRegistration phrasePanelMenu({"shopdesk-phrasepanel", "groupmenu", PhrasePanelShotSize,
                                               BuildPhraseTeamTabShot, ShowPhraseGroupMenu, TakePhraseMenuPicture});
const GalleryShotRegistration phraseEditor({"shopdesk-phraseeditor", "counters", PhraseEditorShotSize,
                                            BuildPhraseEditorShot, RaisePhraseEditor, GalleryScreen::GrabOver});
} // namespace
