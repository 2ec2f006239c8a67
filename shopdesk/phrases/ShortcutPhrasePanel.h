#pragma once

#include <functional>

#include <wx/timer.h>

#include "PhraseContent.h"
#include "ShortcutPhraseData.h"
#include "phrases/PhraseListView.h"
#include "phrases/PhraseRequestSender.h"
#include "phrases/PhraseSource.h"
#include "phrases/ShortcutPhrasePanelGui.h"

class EqualSizeButtonGroupEvent;
class GroupListBoxEvent;
class IMsg;
class ShortcutPhraseDialog;
class UiParam;
class UiUpdateBase;
class wxMenu;

// The shortcut phrases of the merchant ("个人") and of the team ("团队") as two lists of
// groups, kept in step with the phrase cache of MainUi and with the panel of the other host.
// Every change goes to the server first; lists and cache follow the answer. The host module
// (chat window 1, settings window 2) hands the panel its HTTP answers and UI_CMD_PHRASE_REFRESH, and gets
// the other phrase commands from it.
class ShortcutPhrasePanel : public ShortcutPhrasePanelGui
{
public:
    static constexpr int StatusShownMs = 3000;
    // Context menu ids: team group, team phrase, personal group, personal phrase entries.
    enum MenuId : int
    {
        MENU_TEAM_RENAME_GROUP = 10014,
        MENU_TEAM_DELETE_GROUP = 10015,
        MENU_TEAM_EDIT_PHRASE = 10016,
        MENU_TEAM_DELETE_PHRASE = 10017,
        MENU_PERSONAL_RENAME_GROUP = 10018,
        MENU_PERSONAL_DELETE_GROUP = 10019,
        MENU_PERSONAL_EDIT_PHRASE = 10020,
        MENU_PERSONAL_DELETE_PHRASE = 10021,
        MENU_LAST = 10025,
    };
    using MenuShower = std::function<void(wxMenu& menu)>;

    // `ownerId` is the host's module id (1 or 2), given because the bus sets a module's id
    // only after its constructor, where the host builds the panel.
    ShortcutPhrasePanel(wxWindow* parent, UiUpdateBase* owner, int ownerId);
    ~ShortcutPhrasePanel() override;

    // Every HTTP answer the host does not handle itself; phrase answers change lists and
    // cache, others are ignored. Answers false.
    bool OnHttpResult(IMsg* answer);
    // Command 70: reads the phrases again as the message's flags say. Answers false.
    bool OnUiUpdate(UiParam* param);
    // Gives a wheel event to the visible list; -1 when no list took it.
    int ForwardMouseWheel(wxMouseEvent& event);
    // Refills from the cache when it has data and nothing forces a query, else asks the server.
    void QueryPhrases(bool force, bool import, bool team, bool person, const wxString& addressees);

    PhraseListView& GetTeamView() { return teamView_; }
    PhraseListView& GetPersonalView() { return personalView_; }
    const wxTimer& GetStatusTimer() const { return statusTimer_; }
    // How long the sync outcome stays; tests shorten it.
    void SetStatusPeriod(int milliseconds) { statusPeriodMs_ = milliseconds; }
    // How a context menu is shown: at the pointer, unless a test looks at it instead.
    void SetMenuShower(MenuShower shower) { menuShower_ = std::move(shower); }

protected:
    void OnSyncClick(wxCommandEvent& event) override;
    void OnNewPhraseClick(wxCommandEvent& event) override;
    void OnExportClick(wxCommandEvent& event) override;
    void OnImportClick(wxCommandEvent& event) override;

private:
    void InitControls();
    void StyleTabs();
    void StyleList(GroupListBox* list, wxBoxSizer* box);
    void StyleButtons();
    void ApplyOwnerVariant();
    void ShowTab(unsigned index);
    bool IsChatPanel() const;

    void OnTabClick(EqualSizeButtonGroupEvent& event);
    void OnItemClick(GroupListBoxEvent& event, bool personal);
    void OnRightUp(GroupListBoxEvent& event, bool personal);
    void OnMenu(wxCommandEvent& event);
    void OnStatusTimer(wxTimerEvent& event);
    void OnScrollLine(wxScrollWinEvent& event);
    void ShowPhraseMenu(bool personal);
    void ShowGroupMenu(bool personal);
    void ShowMenu(wxMenu& menu, bool personal);

    void RenameGroup(int handle);
    void DeleteGroup(int handle);
    void EditPhrase(int handle);
    void DeletePhrase(int handle);
    void OfferTargets(ShortcutPhraseDialog& dialog);
    static bool Confirm(wxWindow* parent, const char* question);

    void OnGroupResult(IMsg* answer, bool own, int handle);
    void OnPhraseResult(IMsg* answer, bool own, int handle);
    void AddAnsweredPhrase(IMsg* answer, bool own, int handle);
    void MoveAnsweredPhrase(IMsg* answer, bool own, int handle);
    void OnQueryResult(IMsg* answer);
    void RefreshLists(const wxString& addressees, bool success, bool team, bool person);
    void ForwardToOtherPanels(IMsg* answer);
    void ShowFailure();

    static ShortcutPhraseData& Cache();
    static bool CacheHasGroup(ShortcutPhraseData::GROUP_TYPE type, const wxString& uid);
    static ShortcutPhraseData::GROUP_TYPE TypeOf(int handle);
    PhraseListView& ViewOf(int handle);
    GroupListBox* VisibleList() const;

    int ownerId_;
    wxString ownerText_;
    PhraseRequestSender sender_;
    PhraseListView teamView_;
    PhraseListView personalView_;
    // What the last right-click named: a group header, or a phrase with its group.
    wxString menuGroupUid_;
    wxString menuPhraseGroupUid_;
    long menuItemId_ = 0;
    PhraseContent menuPhrase_;
    bool syncPending_ = false;
    int statusPeriodMs_ = StatusShownMs;
    wxTimer statusTimer_;
    MenuShower menuShower_;
};
