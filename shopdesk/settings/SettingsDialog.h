#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "IMsg.h"
#include "bus/UiUpdateBase.h"
#include "settings/KeywordRows.h"
#include "settings/SettingsDialogGui.h"
#include "settings/SettingsNoticeSection.h"
#include "settings/SettingsSaveCounter.h"
#include "settings/SettingsSaveRequest.h"
#include "settings/SettingsShuntSection.h"

class IMsgResult;
class ReadmePanel;
class ShortcutPhrasePanel;
class UserInfo;
class VHeightListBoxEvent;

// Module 2: the settings of the logged-in merchant in five pages (basic, reminders, auto
// replies, shortcut phrases, usage). Opening loads the team's distribution and the notice
// kinds; a save goes to the server first, one request per area that changed, and each local
// copy follows only when the server took it. A failed save shows the window again with the
// merchant's edits; fields are read from the stored settings once per opening.
class SettingsDialog : public SettingsDialogGui, public UiUpdateBase
{
public:
    static constexpr int DefaultLoadingDelayMs = 300;
    enum Page : unsigned
    {
        PAGE_BASIC,
        PAGE_REMIND,
        PAGE_REPLY,
        PAGE_PHRASES,
        PAGE_USAGE,
        PAGE_COUNT
    };
    explicit SettingsDialog(wxWindow* parent);
    ~SettingsDialog() override;

    bool Update(UiParam* param) override;
    int FilterEvent(wxEvent& event) override;
    void Close() override;

    // Hands a built request on; the bus's HTTP delegate unless replaced (the gallery keeps the
    // window off the network and feeds its answers itself).
    using RequestPoster = std::function<void(IMsg* request)>;
    void SetRequestPoster(RequestPoster poster) { m_poster = std::move(poster); }

    // The pause between the last load and the content; tests shorten it before opening.
    void SetLoadingDelay(int milliseconds) { m_loadingDelayMs = milliseconds; }
    int GetLoadingDelay() const { return m_loadingDelayMs; }
    // Shows a page as the navigation list does when its entry is chosen.
    void SelectPage(Page page);
    bool IsContentShown() const;
    ShortcutPhrasePanel* GetPhrasePanel() const { return m_phrasePanel; }
    ReadmePanel* GetUsagePanel() const { return m_usagePanel; }
    SettingsNoticeSection& GetNoticeSection() { return m_notices; }
    SettingsShuntSection& GetShuntSection() { return m_shunt; }
    const SettingsSaveCounter& GetSaveCounter() const { return m_save; }

protected:
    void ProcessClose() override;

    void OnClose(wxCloseEvent& event) override;
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnServiceTotalKillFocus(wxFocusEvent& event) override;
    void OnBusySettingChecked(wxCommandEvent& event) override;
    void OnServiceLimitChecked(wxCommandEvent& event) override;
    void OnSignatureSetFocus(wxFocusEvent& event) override;
    void OnSignatureText(wxCommandEvent& event) override;
    void OnRemindOnAccessSelected(wxCommandEvent& event) override;
    void OnRemindOnMessageSelected(wxCommandEvent& event) override;
    void OnShuntChecked(wxCommandEvent& event) override;
    void OnWelcomeChecked(wxCommandEvent& event) override;
    void OnBusyMsgChecked(wxCommandEvent& event) override;
    void OnBusyMsgSetFocus(wxFocusEvent& event) override;
    void OnBusyMsgText(wxCommandEvent& event) override;
    void OnAwayMsgChecked(wxCommandEvent& event) override;
    void OnAwayMsgSetFocus(wxFocusEvent& event) override;
    void OnAwayMsgText(wxCommandEvent& event) override;
    void OnAutoReplyChecked(wxCommandEvent& event) override;
    void OnAskCommentChecked(wxCommandEvent& event) override;
    void OnAskCommentText1(wxCommandEvent& event) override;
    void OnAskCommentText2(wxCommandEvent& event) override;
    void OnAskCommentText3(wxCommandEvent& event) override;
    void OnAskCommentText4(wxCommandEvent& event) override;
    void OnAskCommentText5(wxCommandEvent& event) override;
    void OnSaveClicked(wxCommandEvent& event) override;
    void OnCancelClicked(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

private:
    // Construction.
    void SetUpNavigation();
    void SetUpChoices();
    void SetUpLook();
    void SetUpScrolledPages();
    void SetUpUsagePage();
    void StyleWelcomeEditor();
    void ForwardEditorScrolling();

    // Opening and loading.
    void Open();
    void ShowLoading(const wxString& text);
    void CountLoad();
    void ShowContent();
    void RequestShuntInfo();
    void LoadNotices();
    void OnShuntInfo(IMsg* answer);
    void OnNoticeSettings(IMsg* answer);

    // Initialisation.
    void ReadFields();
    void ApplyRecentLoginPresence();
    void ResetNavigation();
    void ReadBasicFields();
    void ReadReplyFields();
    void FillKeywordRows();
    void EnableKeywordRows(bool enable);
    static void SelectNumber(wxChoice* choice, const std::vector<long>& numbers, std::optional<long> number);
    static void ReadCheck(ShapedCheckBox* check, const wxString& key);
    static void ReadText(wxTextCtrl* text, const wxString& key);

    // Navigation.
    void OnNavigation(VHeightListBoxEvent& event);
    void ShowPageOf(unsigned item);
    void UpdateTitle(unsigned item);

    // Save.
    KeywordRows CurrentKeywordRows() const;
    SettingsSaveRequest CurrentSave() const;
    static SettingsSaveRequest::Merchant CurrentMerchant();
    void WriteAutoStart();
    void PostSave(const SettingsSaveRequest& save);
    void PostSaving(MSG_TYPE type, const char* address, const SettingsSaveRequest::Params& params, IMsgResult* parser);
    void Post(MSG_TYPE type, const char* address, const std::vector<std::pair<wxString, wxString>>& params,
              IMsgResult* parser);
    bool OnHttpAnswer(IMsg* answer);
    void OnUserSettingsSaved(IMsg* answer);
    void OnKeywordsSaved(IMsg* answer);
    void OnNoticesSaved(IMsg* answer);
    void OnShuntSaved(IMsg* answer);
    void CountReply();
    void FailSave(const wxString& prefix, IMsg* answer);
    void OnPhraseData(UiParam* param);

    // Closing and tips.
    void CountCloseRequest();
    void ShowTip(const wxString& text);
    void ShowMessageLabel(const wxString& text);
    void EnableButtons(bool enable);
    int FilterWheel(wxMouseEvent& event, wxWindow* source);
    static bool IsWithin(wxWindow* source, wxWindow* area);
    int FilterLeftButton(wxWindow* source);
    bool IsScrolledBackground(wxWindow* window) const;

    static std::shared_ptr<UserInfo> CurrentUser();
    static bool IsAdmin();
    static void ShowCount(wxStaticText* counter, size_t length, int limit);
    static size_t Utf16Length(const wxString& text);

    unsigned m_pageItems[PAGE_COUNT] = {};
    wxString m_titlePrefix;
    int m_loadsExpected = 0;
    int m_loadsDone = 0;
    SettingsSaveCounter m_save;
    bool m_closing = false;
    bool m_fieldsRead = false;
    int m_loadingDelayMs = DefaultLoadingDelayMs;
    RequestPoster m_poster;
    // A tip runs a loop of its own inside a handler; the window waits for it before going.
    int m_tipsOpen = 0;
    bool m_closeAfterTip = false;
    ReadmePanel* m_usagePanel = nullptr;
    ShortcutPhrasePanel* m_phrasePanel = nullptr;
    SettingsNoticeSection m_notices;
    SettingsShuntSection m_shunt;
    // Table entries beyond the fifteen rows, sent unchanged with every save.
    std::vector<KeywordRow> m_beyondRows;
    // What the pending saves sent, for their answers.
    std::optional<KeywordRows> m_sentKeywords;
    bool m_sentAutoReply = false;
    std::vector<bool> m_sentNoticeChoices;
};
