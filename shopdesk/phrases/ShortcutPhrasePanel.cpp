/*
 * Shows the shortcut phrases in a team list and a personal list, and turns clicks, menus and
 * dialogs into requests sent through sender_. A request changes neither list nor cache; that
 * happens when its answer reaches OnHttpResult. For group and phrase changes the panel that asked
 * writes the shared cache and then forwards the answer to the other registered panels, which
 * update just their own lists. A query answer replaces the whole cache and refills the lists of
 * the panels it is addressed to. The menu handlers work on what OnRightUp stored, so a right click
 * has to come before them.
 */
#include "phrases/ShortcutPhrasePanel.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "EqualSizeButtonGroup.h"
#include "EqualSizeButtonGroupEvent.h"
#include "GroupListBox.h"
#include "GroupListBoxEvent.h"
#include "IMsg.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "ShortcutGroupAddTaskResult.h"
#include "ShortcutGroupDeleteTaskResult.h"
#include "ShortcutPhraseAddTaskResult.h"
#include "ShortcutPhraseQueryTaskResult.h"
#include "ThemeProvider.h"
#include "bus/PhraseCommand.h"
#include "bus/PhraseExportPayload.h"
#include "bus/PhraseRefreshPayload.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UiParamHttp.h"
#include "bus/UiUpdateBase.h"
#include "bus/VariantUiParam.h"
#include "delegates/MainUi.h"
#include "dialogs/DialogLook.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/UserTipDialog.h"
#include "phrases/PhraseHandleType.h"
#include "phrases/PhrasePanelRegistry.h"
#include "phrases/ShortcutPhraseClientData.h"
#include "phrases/ShortcutPhraseDialog.h"
#include "protocol/GuiMsgTypes.h"

namespace
{
constexpr int PanelListPixels = 14;
constexpr int PanelTabPixels = 14;
constexpr int PanelButtonPixels = 16;
constexpr int PanelChatListSpacer = 4;
constexpr int PanelSettingsListSpacer = 10;
constexpr int PanelGroupNameLimit = 15;
// The tab indexes follow the order of the AddButton calls in StyleTabs: personal is added first
// and gets 0, team second and gets 1. Changing one without the other would show the wrong list.
constexpr unsigned PanelTeamTab = 1;
constexpr unsigned PanelPersonalTab = 0;
// The scroll arrows of the panel's lists.
constexpr ThemeBitmap PanelThemeArrows[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                            ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};

// The leading decimal digits of a kept number; 0 when there are none.
int PanelLeadingNumber(const wxString& text)
{
    long value = 0;
    for (wxUniChar c : text)
    {
        // The size test comes before the multiplication, so the result stays at or below 100000 *
        // 10 + 9 = 1000009 and cannot overflow. "12ab" gives 12, and "1234567" stops after six
        // digits with 123456.
        if (c < '0' || c > '9' || value > 100000)
            break;
        value = value * 10 + (c - '0');
    }
    return static_cast<int>(value);
}

void PanelStyleGreyButton(RoundedCornerButton* button)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    button->SetFont(DialogLook::Font(PanelButtonPixels, false));
    const wxColour text = theme->GetColor(ThemeColour::PrimaryText);
    const wxColour grey = theme->GetColor(ThemeColour::GreyButton);
    button->SetFontColors(text, text, text, text, text);
    button->SetBackgroundColors(grey, theme->GetColor(ThemeColour::GreyButtonHover), grey,
                                theme->GetColor(ThemeColour::GreyButtonPressed), grey);
}
} // namespace

// sender_ is built from ownerText_, and members are initialised in the order of their declaration,
// so ownerText_ must stay declared before sender_. The two views take list pointers that the base
// class constructor has already set.
ShortcutPhrasePanel::ShortcutPhrasePanel(wxWindow* parent, UiUpdateBase* owner, int ownerId)
    : ShortcutPhrasePanelGui(parent), ownerId_(ownerId), ownerText_(wxString::Format("%d", ownerId)),
      sender_(owner, ownerId, ownerText_), teamView_(m_teamList), personalView_(m_personalList), statusTimer_(this)
{
    PhrasePanelRegistry::Add(ownerText_, ownerId_);
    InitControls();
    Bind(wxEVT_TIMER, &ShortcutPhrasePanel::OnStatusTimer, this);
    // A settings panel fills itself at once, from the cache if that has data and otherwise by a
    // query. The chat panel sends nothing here and waits for a refresh command or an answer
    // addressed to it.
    if (!IsChatPanel())
        QueryPhrases(false, true, true, true, ownerText_);
}

ShortcutPhrasePanel::~ShortcutPhrasePanel()
{
    Unbind(wxEVT_TIMER, &ShortcutPhrasePanel::OnStatusTimer, this);
    // The timer's handler writes to m_statusText, so the timer must not outlive the panel. Leaving
    // the registry then keeps ForwardToOtherPanels from dispatching to a panel that is gone.
    statusTimer_.Stop();
    PhrasePanelRegistry::Remove(ownerText_);
}

bool ShortcutPhrasePanel::IsChatPanel() const
{
    return ownerId_ == UI_CHAT_WINDOW;
}

// The reference leads to the one phrase store held by MainUi, so a change made through it is seen
// by all panels at once. This is why a single panel per answer may apply an addition or a
// deletion.
ShortcutPhraseData& ShortcutPhrasePanel::Cache()
{
    return MainUi::Instance()->GetShortcutPhraseData();
}

bool ShortcutPhrasePanel::CacheHasGroup(ShortcutPhraseData::GROUP_TYPE type, const wxString& uid)
{
    for (const PhraseGroup& group : Cache().GetGroups(type))
        if (group.GetUid() == uid)
            return true;
    return false;
}

// Picks the cache half for a handle, as ViewOf picks the list. Both split on IsTeamHandle and must
// keep agreeing, or the cache and the list would drift apart; a handle that is not a team one
// counts as personal in both.
ShortcutPhraseData::GROUP_TYPE ShortcutPhrasePanel::TypeOf(int handle)
{
    return IsTeamHandle(handle) ? ShortcutPhraseData::GROUP_GROUP : ShortcutPhraseData::PERSONAL_GROUP;
}

PhraseListView& ShortcutPhrasePanel::ViewOf(int handle)
{
    return IsTeamHandle(handle) ? teamView_ : personalView_;
}

// ---- set-up

void ShortcutPhrasePanel::InitControls()
{
    StyleTabs();
    ShowTab(PanelTeamTab);
    StyleList(m_personalList, m_personalBox);
    StyleList(m_teamList, m_teamBox);
    // The two lists share their handlers, and the flag bound here is what tells them which list,
    // view and cache half to use.
    m_personalList->Bind(GROUP_LIST_BOX_ITEM_CLICK, [this](GroupListBoxEvent& e) { OnItemClick(e, true); });
    m_teamList->Bind(GROUP_LIST_BOX_ITEM_CLICK, [this](GroupListBoxEvent& e) { OnItemClick(e, false); });
    m_personalList->Bind(GROUP_LIST_BOX_ITEM_RIGHT_UP, [this](GroupListBoxEvent& e) { OnRightUp(e, true); });
    m_teamList->Bind(GROUP_LIST_BOX_ITEM_RIGHT_UP, [this](GroupListBoxEvent& e) { OnRightUp(e, false); });
    personalView_.Reset(true);
    teamView_.Reset(true);
    m_importList->Hide();
    StyleButtons();
    // One binding covers the whole id range, so each menu id handled in OnMenu has to lie between
    // MENU_TEAM_RENAME_GROUP and MENU_LAST. An id outside the range would not reach the handler.
    Bind(wxEVT_MENU, &ShortcutPhrasePanel::OnMenu, this, MENU_TEAM_RENAME_GROUP, MENU_LAST);
    ApplyOwnerVariant();
}

void ShortcutPhrasePanel::StyleTabs()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_tabs->AddButton(wxString::FromUTF8("个人"));
    m_tabs->AddButton(wxString::FromUTF8("团队"));
    m_tabs->SetBackgroundColour(*wxWHITE);
    m_tabs->SetButtonSelectedColor(*wxWHITE, *wxWHITE);
    m_tabs->SetTextFont(DialogLook::Font(PanelTabPixels, true));
    m_tabs->SetTextColor(theme->GetColor(ThemeColour::ListText), theme->GetColor(ThemeColour::RedButtonHover));
    m_tabs->ShowChose(true);
    m_tabs->Bind(BUTTON_GROUP_BUTTON_CLICK, &ShortcutPhrasePanel::OnTabClick, this);
    // InitControls calls ShowTab itself right after this, so the selection is set without an
    // event; tab and visible list must name the same side.
    m_tabs->SetSelectionWithoutEvent(PanelTeamTab);
}

void ShortcutPhrasePanel::StyleList(GroupListBox* list, wxBoxSizer* box)
{
    const int spacer = IsChatPanel() ? PanelChatListSpacer : PanelSettingsListSpacer;
    // A blank strip goes in above the list and an equal one below it: 4 pixels each in the chat
    // panel, 10 in a settings panel.
    box->Insert(0, 0, spacer);
    box->AddSpacer(spacer);
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxFont font = DialogLook::Font(PanelListPixels, false);
    const wxColour text = theme->GetColor(ThemeColour::ListText);
    list->SetBackgroundColour(*wxWHITE);
    list->SetGroupPaddings(12, 10, 12, 10, 10);
    list->SetGroupBitmaps(theme->GetBitmap(ThemeBitmap::GroupExpanded), theme->GetBitmap(ThemeBitmap::GroupCollapsed));
    list->SetGroupColors(text, text);
    list->ShowCount(false);
    list->SetGroupFonts(font, font);
    const wxColour groupGrey = theme->GetColor(ThemeColour::PanelGrey);
    list->SetGroupNormalColor(groupGrey);
    list->SetGroupHilightedColor(groupGrey);
    list->SetGroupSelectedColor(groupGrey);
    list->SetGroupBorderColor(*wxWHITE);
    list->SetGroupBorderWidth(4, 4, 0, 0);
    list->SetItemPaddings(20, 10, 16, 10, 12, 10);
    list->SetItemColors(text, text);
    list->SetItemFonts(font, font);
    list->SetItemHilightedColor(theme->GetColor(ThemeColour::PhraseRowHighlight));
    list->SetItemSelectedColor(theme->GetColor(ThemeColour::PhraseRowHighlight));
    list->SetItemNormalColor(*wxWHITE);
    const wxColour line = theme->GetColor(ThemeColour::LineGrey);
    list->SetItemBorderColor(line);
    list->SetItemMargin(0, 4, 0, 0);
    list->SetVerticalScrollArrowBitmap(theme->GetBitmap(PanelThemeArrows[0]), theme->GetBitmap(PanelThemeArrows[1]),
                                       theme->GetBitmap(PanelThemeArrows[2]), theme->GetBitmap(PanelThemeArrows[3]));
    list->SetTrackBar(*wxWHITE, line, 4);
    // The type is a plain wxEventType here, so the tag supplies the event class that Bind needs to
    // check the handler's signature. The four types share OnScrollLine, which passes the event to
    // the visible list.
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN})
        list->Bind(wxEventTypeTag<wxScrollWinEvent>(type), &ShortcutPhrasePanel::OnScrollLine, this);
}

void ShortcutPhrasePanel::StyleButtons()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxColour normal = theme->GetColor(ThemeColour::RedButton);
    m_statusSyncButton->SetFont(DialogLook::Font(PanelButtonPixels, false));
    m_statusSyncButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    m_statusSyncButton->SetBackgroundColors(normal, theme->GetColor(ThemeColour::RedButtonHover), normal,
                                            theme->GetColor(ThemeColour::RedButtonPressed), normal);
    for (RoundedCornerButton* button : {m_statusNewButton, m_newButton, m_syncButton, m_importButton, m_exportButton})
        PanelStyleGreyButton(button);
    // Each of the four buttons asks for a fifth of the inner panel's minimum width, which leaves a
    // fifth for gaps: 500 pixels give 100 per button. The -1 leaves the height unset.
    const int width = m_innerPanel->GetMinSize().GetWidth() / 5;
    for (RoundedCornerButton* button : {m_exportButton, m_importButton, m_syncButton, m_newButton})
        button->SetMinSize(wxSize(width, -1));
}

void ShortcutPhrasePanel::ApplyOwnerVariant()
{
    // The chat panel gets the bottom row and the other panels the status row, never both. The last
    // argument makes Show search nested sizers too.
    m_innerSizer->Show(m_bottomRow, IsChatPanel(), true);
    m_topRow->Show(m_statusRow, !IsChatPanel(), true);
    if (IsChatPanel())
    {
        // Two stretching spacers of equal weight centre the item that was first in the row. The
        // second index is 2 because the first insertion has already moved that item from 0 to 1.
        m_topRow->Insert(0, 0, 0, 1);
        m_topRow->Insert(2, 0, 0, 1);
    }
    else
    {
        m_tabs->SetMinSize(wxSize(200, 40));
        m_tabs->SetSize(wxSize(200, 40));
    }
    // This button stays hidden in both variants. Showing the status row above also shows the
    // controls in it, so the hiding has to come afterwards.
    m_statusNewButton->Hide();
    Layout();
}

// Shows at most one of the two list boxes and hides the import box for any index. VisibleList, the
// export and the mouse wheel read the current tab back from the lists' shown state, so tabs should
// be switched through here.
void ShortcutPhrasePanel::ShowTab(unsigned index)
{
    m_innerSizer->Show(m_teamBox, index == PanelTeamTab, true);
    m_innerSizer->Show(m_personalBox, index == PanelPersonalTab, true);
    m_innerSizer->Show(m_importBox, false, true);
    Layout();
}

// ---- what the user does

void ShortcutPhrasePanel::OnTabClick(EqualSizeButtonGroupEvent& event)
{
    ShowTab(event.GetButton());
}

void ShortcutPhrasePanel::OnItemClick(GroupListBoxEvent& event, bool personal)
{
    GroupListBox* list = personal ? m_personalList : m_teamList;
    if (event.OnItem())
    {
        // dynamic_cast gives null both for a row without data and for data of another type, and
        // such a row is ignored.
        const auto* data = dynamic_cast<const ShortcutPhraseClientData*>(list->GetItemData(event.GetItem()));
        if (!data)
            return;
        // The content is sent under this panel's owner id. The parameter is a local object passed
        // by address, so a receiver must not keep the pointer after Dispatch returns.
        VariantUiParam insert({ownerId_, UI_CMD_PHRASE_INSERT}, wxVariant(data->GetContent()));
        MainUi::Instance()->Dispatch(&insert);
        return;
    }
    // Of the group rows only the pseudo-group for adding reacts to a click here. The new group
    // gets a generated name and appears in the list once OnGroupResult handles the server's
    // answer.
    if (event.GetGroup() != PhraseListView::NewGroupLabel)
        return;
    const wxString name = (personal ? personalView_ : teamView_).NextUnnamedName();
    if (personal)
        sender_.AddGroup(HANDLE_PERSONAL_ADD_GROUP, PhraseSource::Personal(), name);
    else
        sender_.AddGroup(HANDLE_TEAM_ADD_GROUP, PhraseSource::Team(), name);
}

// Groups are told apart by uid, never by name: two groups may share a name.
void ShortcutPhrasePanel::OnRightUp(GroupListBoxEvent& event, bool personal)
{
    // The team list offers its menus to admins alone, and this test stands before either kind of
    // menu is built.
    if (!personal && !PhraseSource::CurrentUserIsAdmin())
        return;
    GroupListBox* list = personal ? m_personalList : m_teamList;
    if (event.OnItem())
    {
        const auto* group = dynamic_cast<const wxStringClientData*>(event.GetGroupClientData());
        const auto* data = dynamic_cast<const ShortcutPhraseClientData*>(list->GetItemData(event.GetItem()));
        if (!group || !data)
            return;
        // A menu command brings nothing but its id to OnMenu, so the clicked phrase is copied into
        // members first. EditPhrase and DeletePhrase read them; the group menu keeps its uid in a
        // separate member.
        menuPhraseGroupUid_ = group->GetData();
        menuItemId_ = event.GetItem();
        menuPhrase_ = PhraseContent(data->GetUid());
        menuPhrase_.SetPhrasecontent(data->GetContent());
        menuPhrase_.SetPhraseremark(data->GetRemark());
        ShowPhraseMenu(personal);
        return;
    }
    const wxString uid = event.GetGroup();
    const auto type = personal ? ShortcutPhraseData::PERSONAL_GROUP : ShortcutPhraseData::GROUP_GROUP;
    PhraseListView& view = personal ? personalView_ : teamView_;
    if (uid.empty() || !view.HasGroup(uid) || Cache().GetGroupName(type, uid).empty())
        return;  // the pseudo-group and the groups without a name have no menu
    menuGroupUid_ = uid;
    ShowGroupMenu(personal);
}

void ShortcutPhrasePanel::ShowPhraseMenu(bool personal)
{
    wxMenu menu;
    menu.Append(personal ? MENU_PERSONAL_EDIT_PHRASE : MENU_TEAM_EDIT_PHRASE, wxString::FromUTF8("编辑短语"));
    menu.Append(personal ? MENU_PERSONAL_DELETE_PHRASE : MENU_TEAM_DELETE_PHRASE, wxString::FromUTF8("删除短语"));
    ShowMenu(menu, personal);
}

void ShortcutPhrasePanel::ShowMenu(wxMenu& menu, bool personal)
{
    // The row's tooltip would stay drawn over the menu the row opens.
    (personal ? m_personalList : m_teamList)->UnsetToolTip();
    // A menu shower that has been set takes the place of the real popup. PopupMenu returns after
    // the menu is closed, so the caller's local wxMenu lives long enough; a shower must likewise
    // not keep the reference.
    if (menuShower_)
        menuShower_(menu);
    else
        PopupMenu(&menu);
}

void ShortcutPhrasePanel::ShowGroupMenu(bool personal)
{
    wxMenu menu;
    menu.Append(personal ? MENU_PERSONAL_RENAME_GROUP : MENU_TEAM_RENAME_GROUP, wxString::FromUTF8("编辑组名"));
    menu.Append(personal ? MENU_PERSONAL_DELETE_GROUP : MENU_TEAM_DELETE_GROUP, wxString::FromUTF8("删除组"));
    ShowMenu(menu, personal);
}

// Turns each menu id into a handle. The handle carries the team or personal side, which lets the
// four methods below serve both lists without a further flag.
void ShortcutPhrasePanel::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MENU_TEAM_RENAME_GROUP: RenameGroup(HANDLE_TEAM_RENAME_GROUP); break;
    case MENU_TEAM_DELETE_GROUP: DeleteGroup(HANDLE_TEAM_DELETE_GROUP); break;
    case MENU_TEAM_EDIT_PHRASE: EditPhrase(HANDLE_TEAM_EDIT_PHRASE); break;
    case MENU_TEAM_DELETE_PHRASE: DeletePhrase(HANDLE_TEAM_DELETE_PHRASE); break;
    case MENU_PERSONAL_RENAME_GROUP: RenameGroup(HANDLE_PERSONAL_RENAME_GROUP); break;
    case MENU_PERSONAL_DELETE_GROUP: DeleteGroup(HANDLE_PERSONAL_DELETE_GROUP); break;
    case MENU_PERSONAL_EDIT_PHRASE: EditPhrase(HANDLE_PERSONAL_EDIT_PHRASE); break;
    case MENU_PERSONAL_DELETE_PHRASE: DeletePhrase(HANDLE_PERSONAL_DELETE_PHRASE); break;
    default: break;
    }
}

bool ShortcutPhrasePanel::Confirm(wxWindow* parent, const char* question)
{
    UserTipDialog dialog(parent);
    dialog.SetPlainMessage(wxString::FromUTF8(question));
    dialog.SetFirstButtonLabel(wxString::FromUTF8("删除"));
    dialog.SetSecondButtonLabel(wxString::FromUTF8("放弃"));
    // Any result other than wxID_OK counts as a refusal, and the callers then send nothing.
    return dialog.ShowModal() == wxID_OK;
}

void ShortcutPhrasePanel::RenameGroup(int handle)
{
    const auto type = TypeOf(handle);
    // The group may have left the cache since the right click, for example through another panel's
    // deletion; then no dialog opens.
    if (!CacheHasGroup(type, menuGroupUid_))
        return;
    // ShowModal runs its own event loop. The copy ties the request to the group whose name was
    // shown, whatever happens to the member meanwhile.
    const wxString uid = menuGroupUid_;
    UserInputTitleDialog dialog(this);
    dialog.SetTitle(wxString::FromUTF8("编辑组名"));
    dialog.m_editor->Show();
    dialog.m_editor->SetCharLimits(PanelGroupNameLimit);
    dialog.m_editor->AddText(Cache().GetGroupName(type, uid));
    dialog.m_editor->SetHintText(wxString::FromUTF8("请输入组名~"));
    dialog.m_maxChars = PanelGroupNameLimit;
    dialog.m_emptyMessage = wxString::FromUTF8("您还未设置组名!");
    dialog.m_okButton->SetLabel(wxString::FromUTF8("确认"));
    dialog.m_okButton->Show();
    dialog.m_cancelButton->SetLabel(wxString::FromUTF8("取消"));
    dialog.m_cancelButton->Show();
    if (dialog.ShowModal() != wxID_OK)
        return;
    sender_.RenameGroup(handle, uid, dialog.GetInputText());
}

void ShortcutPhrasePanel::DeleteGroup(int handle)
{
    const auto type = TypeOf(handle);
    const wxString uid = menuGroupUid_;
    // Looks the group up in the cache to learn whether it holds phrases. An empty group is deleted
    // without a question, a filled one after confirmation, and a uid the cache no longer has sends
    // nothing.
    for (const PhraseGroup& group : Cache().GetGroups(type))
    {
        if (group.GetUid() != uid)
            continue;
        if (!group.GetPhraseContents().empty() && !Confirm(this, "删除组后，组内短语也将删除，确认删除吗？"))
            return;
        sender_.DeleteGroup(handle, uid);
        return;
    }
}

// Fills the dialog with the places a phrase may go: the personal source for everyone, the team
// source for admins. Callers run it before SelectTargetAndGroup, so that the target to be selected
// is already on offer.
void ShortcutPhrasePanel::OfferTargets(ShortcutPhraseDialog& dialog)
{
    const PhraseSource personal = PhraseSource::Personal();
    dialog.AppendTarget(wxString::FromUTF8("个人"), personal.type);
    dialog.AddGroups(personal.type, Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP));
    if (!PhraseSource::CurrentUserIsAdmin())
        return;
    const PhraseSource team = PhraseSource::Team();
    dialog.AppendTarget(wxString::FromUTF8("团队"), team.type);
    dialog.AddGroups(team.type, Cache().GetGroups(ShortcutPhraseData::GROUP_GROUP));
}

void ShortcutPhrasePanel::OnNewPhraseClick(wxCommandEvent&)
{
    ShortcutPhraseDialog dialog(this);
    dialog.SetTitle(wxString::FromUTF8("新建快捷短语"));
    OfferTargets(dialog);
    const PhraseSource personal = PhraseSource::Personal();
    const PhraseSource team = PhraseSource::Team();
    dialog.SelectTargetAndGroup(personal.type, wxString());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The target is compared with the type text that OfferTargets put in, and it decides both the
    // handle and the source of the request. A target that matches neither sends nothing.
    const wxString target = dialog.GetTarget();
    if (target == personal.type)
        sender_.AddPhrase(HANDLE_PERSONAL_ADD_PHRASE, dialog.GetGroupUid(), dialog.GetContent(), personal,
                          dialog.GetRemark());
    else if (target == team.type)
        sender_.AddPhrase(HANDLE_TEAM_ADD_PHRASE, dialog.GetGroupUid(), dialog.GetContent(), team, dialog.GetRemark());
}

// The dialog lets the user change the text and also move the phrase to another group or source.
// The request therefore describes both ends: where the phrase goes, taken from the dialog, and
// where it was, taken from the members set by OnRightUp.
void ShortcutPhrasePanel::EditPhrase(int handle)
{
    const bool team = IsTeamHandle(handle);
    const PhraseSource personalSource = PhraseSource::Personal();
    const PhraseSource teamSource = PhraseSource::Team();
    ShortcutPhraseDialog dialog(this);
    dialog.SetTitle(wxString::FromUTF8("编辑快捷短语"));
    OfferTargets(dialog);
    dialog.SetContent(menuPhrase_.GetPhrasecontent());
    dialog.SetRemark(menuPhrase_.GetPhraseremark());
    dialog.SelectTargetAndGroup(team ? teamSource.type : personalSource.type, menuPhraseGroupUid_);
    if (dialog.ShowModal() != wxID_OK)
        return;
    PhraseRequestSender::Edit edit;
    const wxString target = dialog.GetTarget();
    if (target == personalSource.type)
    {
        edit.handle = HANDLE_PERSONAL_EDIT_PHRASE;
        edit.target = personalSource;
    }
    else if (target == teamSource.type)
    {
        edit.handle = HANDLE_TEAM_EDIT_PHRASE;
        edit.target = teamSource;
    }
    else
        return;
    edit.groupUid = dialog.GetGroupUid();
    edit.phraseUid = menuPhrase_.GetPhraseuid();
    edit.content = dialog.GetContent();
    edit.remark = dialog.GetRemark();
    // The edit handle follows the chosen target, but the delete code follows the origin. A team
    // phrase moved to personal carries HANDLE_PERSONAL_EDIT_PHRASE with HANDLE_TEAM_DELETE_PHRASE,
    // and MoveAnsweredPhrase needs the latter to find the old copy.
    edit.deleteCode = team ? HANDLE_TEAM_DELETE_PHRASE : HANDLE_PERSONAL_DELETE_PHRASE;
    edit.oldGroupUid = menuPhraseGroupUid_;
    edit.itemId = menuItemId_;
    sender_.UpdatePhrase(edit);
}

void ShortcutPhrasePanel::DeletePhrase(int handle)
{
    // A team phrase disappears for the whole team, so it needs a confirmation; a personal one is
    // requested at once.
    if (IsTeamHandle(handle) && !Confirm(this, "该短语将从团队所有人的列表删除，确定要删除吗？"))
        return;
    sender_.DeletePhrase(handle, menuPhraseGroupUid_, menuPhrase_.GetPhraseuid(), menuItemId_);
}

GroupListBox* ShortcutPhrasePanel::VisibleList() const
{
    if (m_personalList->IsShown())
        return m_personalList;
    // Null when neither list is shown, so callers have to test the result.
    return m_teamList->IsShown() ? m_teamList : nullptr;
}

void ShortcutPhrasePanel::OnExportClick(wxCommandEvent&)
{
    PhraseSource source;
    if (m_teamList->IsShown())
        source = PhraseSource::Team();
    else if (m_personalList->IsShown())
        source = PhraseSource::Personal();
    UiParam exportParam({ownerId_, UI_CMD_PHRASE_EXPORT});
    PhraseExportPayload{source.type, source.foreign}.WriteTo(exportParam);
    MainUi::Instance()->Dispatch(&exportParam);
    m_exportButton->Enable();
    m_exportButton->Refresh();
}

void ShortcutPhrasePanel::OnImportClick(wxCommandEvent&)
{
    UiParam importParam({ownerId_, UI_CMD_PHRASE_IMPORT});
    MainUi::Instance()->Dispatch(&importParam);
    m_importButton->Enable();
    m_importButton->Refresh();
}

void ShortcutPhrasePanel::OnSyncClick(wxCommandEvent&)
{
    // The button stays disabled while the query runs. RefreshLists enables it again when it finds
    // syncPending_ set, on success and on failure; the flag belongs to this panel, so the others
    // refresh without showing a sync message.
    m_statusSyncButton->Disable();
    syncPending_ = true;
    // Forced, so the cache is bypassed, and addressed to all registered panels, so one answer
    // refreshes each of them.
    QueryPhrases(true, true, true, true, PhrasePanelRegistry::AllAddressees());
}

void ShortcutPhrasePanel::OnStatusTimer(wxTimerEvent& event)
{
    // The handler is bound without an id and would receive the events of any timer this panel
    // owns, hence the comparison.
    if (event.GetId() == statusTimer_.GetId())
        m_statusText->SetLabelText(wxString());
}

void ShortcutPhrasePanel::OnScrollLine(wxScrollWinEvent& event)
{
    if (GroupListBox* list = VisibleList())
        list->ProcessScrollWinLine(event);
}

int ShortcutPhrasePanel::ForwardMouseWheel(wxMouseEvent& event)
{
    if (m_teamList->IsShown())
    {
        const int taken = m_teamList->ProcessMouseWheel(event);
        // -1 means that the list did not take the wheel event; the personal list is then tried if
        // it is shown, and otherwise -1 goes back to the caller.
        if (taken != -1)
            return taken;
    }
    if (m_personalList->IsShown())
        return m_personalList->ProcessMouseWheel(event);
    return -1;
}

// ---- the server's side

bool ShortcutPhrasePanel::OnUiUpdate(UiParam* param)
{
    if (param->GetCommand() != UI_CMD_PHRASE_REFRESH)
        return false;
    const PhraseRefreshPayload refresh = PhraseRefreshPayload::ReadFrom(*param);
    // The addressee is this panel alone, unlike in OnSyncClick.
    QueryPhrases(*refresh.forceQueryWeb, *refresh.updateImport, *refresh.updateTeam, *refresh.updatePerson, ownerText_);
    return false;
}

void ShortcutPhrasePanel::QueryPhrases(bool force, bool import, bool team, bool person, const wxString& addressees)
{
    // With data in the cache and no force, no request is made and both lists are refilled whatever
    // the import, team and person flags say. Those flags matter only for a real query.
    if (!force && Cache().GetHasData())
    {
        RefreshLists(addressees, true, true, true);
        return;
    }
    sender_.Query(addressees, import, team, person);
}

bool ShortcutPhrasePanel::OnHttpResult(IMsg* answer)
{
    if (!answer)
        return false;
    const MSG_TYPE type = answer->GetMsgType();
    // True when this panel sent the request. A forwarded answer keeps the asker's text, so it is
    // false in the panels that receive the copy. For a query this parameter holds the addressees
    // instead, so OnQueryResult works out the asker itself.
    const bool own = answer->GetParam("actionfrom") == ownerText_;
    const int handle = PanelLeadingNumber(answer->GetParam("handletype"));
    if (type == MSG_ADD_PHRASE_GROUP || type == MSG_UPDATE_PHRASE_GROUP || type == MSG_DELETE_PHRASE_GROUP)
        OnGroupResult(answer, own, handle);
    else if (type == MSG_ADD_PHRASE || type == MSG_UPDATE_PHRASE || type == MSG_DELETE_PHRASE)
        OnPhraseResult(answer, own, handle);
    else if (type == MSG_FIND_PHRASES)
        OnQueryResult(answer);
    return false;
}

void ShortcutPhrasePanel::ShowFailure()
{
    UserTipDialog dialog(this);
    dialog.SetPlainMessage(wxString::FromUTF8("编辑失败!"));
    dialog.SetFirstButtonLabel(wxString::FromUTF8("确定"));
    dialog.ShowModal();
}

void ShortcutPhrasePanel::OnGroupResult(IMsg* answer, bool own, int handle)
{
    IMsgResult* result = answer->GetMsgResult();
    if (!result || !result->IsHttpOk())
    {
        // A failure is reported by the asking panel alone and is not forwarded, so the user sees
        // one dialog. Cache and lists stay as they were.
        if (own)
            ShowFailure();
        return;
    }
    const auto type = TypeOf(handle);
    PhraseListView& view = ViewOf(handle);
    // Adding and renaming are answered with the same result type, so the handle has to tell them
    // apart.
    if (handle == HANDLE_TEAM_ADD_GROUP || handle == HANDLE_PERSONAL_ADD_GROUP ||
        handle == HANDLE_TEAM_RENAME_GROUP || handle == HANDLE_PERSONAL_RENAME_GROUP)
    {
        const auto* added = dynamic_cast<ShortcutGroupAddTaskResult*>(result);
        if (!added)
            return;
        const PhraseGroup group = added->GetGroupInfo();
        const bool adding = handle == HANDLE_TEAM_ADD_GROUP || handle == HANDLE_PERSONAL_ADD_GROUP;
        if (own)
        {
            if (adding)
                Cache().AddGroup(type, group);
            else
                Cache().UpdateGroup(type, group.GetUid(), group.GetGroupname());
            // The cache is written before forwarding, so the other panels find the new state when
            // they look into it. Being limited to the asker also stops the answer from being
            // forwarded again by its receivers.
            ForwardToOtherPanels(answer);
        }
        if (!adding)
            view.RenameGroup(group.GetUid(), group.GetGroupname());
        else if (!view.HasGroup(group.GetUid()))
            view.AddGroup(group.GetUid(), group.GetGroupname());
        return;
    }
    if (handle != HANDLE_TEAM_DELETE_GROUP && handle != HANDLE_PERSONAL_DELETE_GROUP)
        return;
    const auto* deleted = dynamic_cast<ShortcutGroupDeleteTaskResult*>(result);
    if (!deleted || !deleted->GetIsDeleted())
        return;
    // The uid is read from the answer's parameters, since the result is used just for its deleted
    // flag.
    const wxString uid = answer->GetParam("groupuid");
    if (own)
    {
        Cache().DeleteGroup(type, uid);
        ForwardToOtherPanels(answer);
    }
    view.DeleteGroup(uid);
}

void ShortcutPhrasePanel::OnPhraseResult(IMsg* answer, bool own, int handle)
{
    IMsgResult* result = answer->GetMsgResult();
    if (!result || !result->IsHttpOk())
    {
        if (own)
            ShowFailure();
        return;
    }
    // Deletion is handled here; adding and editing have their own methods, because they may also
    // have to create a group.
    switch (handle)
    {
    case HANDLE_TEAM_ADD_PHRASE:
    case HANDLE_PERSONAL_ADD_PHRASE:
        AddAnsweredPhrase(answer, own, handle);
        break;
    case HANDLE_TEAM_EDIT_PHRASE:
    case HANDLE_PERSONAL_EDIT_PHRASE:
        MoveAnsweredPhrase(answer, own, handle);
        break;
    case HANDLE_TEAM_DELETE_PHRASE:
    case HANDLE_PERSONAL_DELETE_PHRASE:
    {
        const wxString group = answer->GetParam("groupuid");
        const wxString phrase = answer->GetParam("phraseuid");
        ViewOf(handle).RemovePhrase(group, phrase);
        if (own)
        {
            Cache().DeletePhrase(TypeOf(handle), group, phrase);
            ForwardToOtherPanels(answer);
        }
        break;
    }
    default:
        break;
    }
}

// A phrase whose group the cache does not know gets that group, without a name ("未分组").
void ShortcutPhrasePanel::AddAnsweredPhrase(IMsg* answer, bool own, int handle)
{
    const auto* added = dynamic_cast<ShortcutPhraseAddTaskResult*>(answer->GetMsgResult());
    if (!added)
        return;
    const auto type = TypeOf(handle);
    PhraseListView& view = ViewOf(handle);
    const wxString groupUid = added->GetGroupUid();
    const PhraseContent phrase = added->GetPhraseContent();
    // The cache gets the group first because the list takes the group's name from the cache below,
    // and because the phrase is added to that cache group further down. Other panels skip this, as
    // the asker has done it before forwarding.
    if (own && !CacheHasGroup(type, groupUid))
    {
        PhraseGroup group;
        group.SetUid(groupUid);
        Cache().AddGroup(type, group);
    }
    if (!view.HasGroup(groupUid))
        view.AddGroup(groupUid, Cache().GetGroupName(type, groupUid));
    view.AddPhrase(groupUid, phrase);
    if (own)
    {
        Cache().AddPhrase(type, groupUid, phrase);
        ForwardToOtherPanels(answer);
    }
}

// The origin list and cache type are those of the delete code the request kept, so a phrase
// moved between the personal and the team source leaves no copy behind.
void ShortcutPhrasePanel::MoveAnsweredPhrase(IMsg* answer, bool own, int handle)
{
    const auto* updated = dynamic_cast<ShortcutPhraseAddTaskResult*>(answer->GetMsgResult());
    if (!updated)
        return;
    const auto type = TypeOf(handle);
    const wxString groupUid = updated->GetGroupUid();
    const wxString oldGroupUid = answer->GetParam("groupuiddelete");
    int origin = PanelLeadingNumber(answer->GetParam("handletypedelete"));
    // Without a usable delete code the edit handle stands in for the origin, so the phrase is
    // taken to have stayed in its source.
    if (origin != HANDLE_TEAM_DELETE_PHRASE && origin != HANDLE_PERSONAL_DELETE_PHRASE)
        origin = handle;
    const auto originType = TypeOf(origin);
    // Both must match for an update in place: the same group uid under another source is still a
    // move. Otherwise the old row is removed and the phrase is added at its new place.
    if (groupUid == oldGroupUid && originType == type)
    {
        const PhraseContent phrase = updated->GetPhraseContent();
        ViewOf(handle).UpdatePhrase(groupUid, phrase);
        if (own)
        {
            Cache().UpdatePhrase(type, groupUid, phrase);
            ForwardToOtherPanels(answer);
        }
        return;
    }
    const wxString phraseUid = answer->GetParam("phraseuid");
    // For a phrase moved from team to personal, origin is the team delete handle, so the row
    // leaves the team list and the team cache. The add handle below then puts it into the personal
    // ones.
    ViewOf(origin).RemovePhrase(oldGroupUid, phraseUid);
    if (own)
        Cache().DeletePhrase(originType, oldGroupUid, phraseUid);
    // Forwarding is left to AddAnsweredPhrase; doing it here as well would deliver the answer
    // twice. Receivers get the original edit answer and run this same method with own false.
    AddAnsweredPhrase(answer, own, IsTeamHandle(handle) ? HANDLE_TEAM_ADD_PHRASE : HANDLE_PERSONAL_ADD_PHRASE);
}

void ShortcutPhrasePanel::OnQueryResult(IMsg* answer)
{
    const auto* query = dynamic_cast<ShortcutPhraseQueryTaskResult*>(answer->GetMsgResult());
    const bool ok = query && query->IsHttpOk();
    const bool asked = answer->GetParam("realActionfrom") == ownerText_;
    if (ok)
    {
        Cache() = query->GetPhraseData();
        // The flag is set after the assignment, which replaces the whole object. From then on an
        // unforced QueryPhrases is served from the cache.
        Cache().SetHasData(true);
    }
    if (asked)
    {
        UiParamHttp reply({ownerId_, UI_CMD_PHRASE_QUERY_ANSWER}, answer);
        MainUi::Instance()->Dispatch(&reply);
    }
    // A part is skipped only when its parameter is exactly "0"; a missing parameter refreshes it.
    // After a failed query the lists are refilled from the unchanged cache.
    RefreshLists(answer->GetParam("actionfrom"), ok, answer->GetParam("update_team") != "0",
                 answer->GetParam("update_person") != "0");
    // Only the asker forwards. Since realActionfrom still names it in the copies, the panels do
    // not pass the answer round in circles.
    if (asked)
        ForwardToOtherPanels(answer);
}

// Ends a pending sync and refills the chosen lists from the cache, but does nothing in a panel the
// addressees do not name. The success flag affects just the status text, not whether the lists are
// filled.
void ShortcutPhrasePanel::RefreshLists(const wxString& addressees, bool success, bool team, bool person)
{
    if (!addressees.Contains(ownerText_))
        return;
    if (syncPending_)
    {
        m_statusSyncButton->Enable();
        m_statusSyncButton->Refresh();
        m_statusText->SetLabelText(wxString::FromUTF8(success ? "同步成功！" : "同步失败！"));
        statusTimer_.StartOnce(statusPeriodMs_);
        // Cleared so that a later refresh, such as one asked for by another panel, does not bring
        // the sync message back. The timer blanks the text on its own.
        syncPending_ = false;
    }
    if (team)
    {
        // The admin state is asked anew at each refill, so a changed role shows from the next
        // refresh on. Reset comes before Fill so that the list is rebuilt instead of added to.
        teamView_.Reset(PhraseSource::CurrentUserIsAdmin());
        teamView_.Fill(Cache().GetGroups(ShortcutPhraseData::GROUP_GROUP));
    }
    if (person)
    {
        personalView_.Reset(true);
        personalView_.Fill(Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP));
    }
}

void ShortcutPhrasePanel::ForwardToOtherPanels(IMsg* answer)
{
    for (const auto& [ownerText, moduleId] : PhrasePanelRegistry::Entries())
    {
        // This panel is handling the answer already; sending it to itself would apply the change a
        // second time.
        if (ownerText == ownerText_)
            continue;
        UiParamHttp forwarded({moduleId, UI_CMD_HTTP_ANSWER}, answer);
        MainUi::Instance()->Dispatch(&forwarded);
    }
}
