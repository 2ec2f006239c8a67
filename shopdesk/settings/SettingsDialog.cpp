/*
 * Runs the settings window from opening to closing. A create command on the bus shows a loading
 * panel and starts two loads; when both are counted, a timer reveals the pages. The fields are
 * filled once from the stored settings, and a save reads them back into one request object, checks
 * it, posts up to four requests and hides the window. Successful answers update the local copies
 * and are counted towards closing, while a failed one brings the window back with a tip. Closing
 * waits while a tip is open.
 */
#include "settings/SettingsDialog.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include "EncryptedLogger.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "KeyWordReplyManager.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "PubTools.h"
#include "RoundedCornerButton.h"
#include "ScrolledPanel.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"
#include "ShortcutPhraseQueryTaskResult.h"
#include "ThemeProvider.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "VHeightListBox.h"
#include "VHeightListBoxEvent.h"
#include "bus/MainBarCommand.h"
#include "bus/PhraseCommand.h"
#include "bus/SettingsCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "phrases/ShortcutPhrasePanel.h"
#include "platform/AutoStartEntry.h"
#include "platform/WindowStacking.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultGetNoticeSettings.h"
#include "protocol/HttpResultGetShuntInfo.h"
#include "protocol/HttpResultNoResult.h"
#include "protocol/HttpResultUpdateKeyWord.h"
#include "protocol/HttpResultUpdateNoticeSettings.h"
#include "protocol/HttpResultUpdateShuntInfo.h"
#include "protocol/ShopdeskVersion.h"
#include "settings/SettingNumber.h"
#include "settings/SettingsLook.h"
#include "settings/StoredSettings.h"
#include "widgets/HtmlPanel.h"
#include "widgets/ReadmeDialog.h"
#include "widgets/ReadmePanel.h"

namespace
{
// The logger is a function-local static, so it is built on first use and shared by later calls.
const EncryptedLogger& SettingsLogger()
{
    static const EncryptedLogger logger("SettingsDialog");
    return logger;
}

// The window is constructed at this size; the first OnInitDialog then brings it to
// SettingsShownSize, which is also its minimum.
const wxSize SettingsBuildSize(812, 1009);
const wxSize SettingsShownSize(754, 600);
const wxSize SettingsWelcomeMinimum(482, 80);
constexpr int SettingsSignatureMax = 35;
constexpr int SettingsReplyMax = 30;
constexpr int SettingsWelcomeMax = 200;
constexpr int SettingsAskCommentMax = 200;
constexpr int SettingsServedLowest = 1;
constexpr int SettingsServedHighest = 999;
// Recent accounts whose saved presence the login window offers.
constexpr size_t SettingsRecentLoginsRead = 6;
// Code points above this value take two UTF-16 units, which is how Utf16Length counts them.
constexpr size_t SettingsBmpLast = 0xFFFF;
// Converts the thin bar's position into scroll units for wxScrolled::Scroll: position 40 becomes
// unit 8.
constexpr int SettingsScrollStep = 5;
// The index is the item state used in SettingsPageEntries, so the order must stay in step with
// that table: state 4 is the auto reply picture and state 5 its pressed form.
const ThemeBitmap SettingsNavigationBitmaps[] = {
    ThemeBitmap::SettingsBasicNormal,    ThemeBitmap::SettingsBasicPressed,    ThemeBitmap::SettingsMessageNormal,
    ThemeBitmap::SettingsMessagePressed, ThemeBitmap::SettingsAutoReplyNormal, ThemeBitmap::SettingsAutoReplyPressed,
    ThemeBitmap::SettingsShortcutNormal, ThemeBitmap::SettingsShortcutPressed, ThemeBitmap::SettingsReadmeNormal,
    ThemeBitmap::SettingsReadmePressed};
// Consumers pick these by index 0 to 3: up, up hovered, down, down hovered.
const ThemeBitmap SettingsArrowBitmaps[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                            ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};
const char* const SettingsBusyDefault = "您好，对方忙碌中，可能无法立即回复您的消息。";
const char* const SettingsAwayDefault = "抱歉，对方暂时不在线，可能无法立即回复您的消息。";
const char* const SettingsSaveFailedPrefix = "保存个人信息失败：";

// A navigation entry: the title is UTF-8 text, and the state is the even index of its normal
// picture, to which ShowPageOf adds 1 for the chosen page.
struct SettingsPageEntry
{
    const char* title;
    int state;
};
// The states are the theme pictures' pairs: even normal, odd selected.
const SettingsPageEntry SettingsPageEntries[SettingsDialog::PAGE_COUNT] = {
    {"基本设置", 0}, {"消息提醒", 2}, {"自动回复", 4}, {"快捷短语", 6}, {"使用说明", 8}};

// The keys a successful save writes back, in order; "signature" belongs to the profile and
// "isPopup" to no control here, so neither is touched.
const wxString* const SettingsSavedKeys[] = {
    &UserSettings::logonStatus, &UserSettings::isBusySetting, &UserSettings::changeBusyMinutes,
    &UserSettings::serviceTotal, &UserSettings::isRemindType, &UserSettings::isAudio, &UserSettings::isWelcome,
    &UserSettings::welmsg, &UserSettings::isBusy, &UserSettings::busymsg, &UserSettings::isAway,
    &UserSettings::awaymsg, &UserSettings::isAskAbout, &UserSettings::isEscClose, &UserSettings::isAutoReply};
} // namespace

// The window keeps its own task-bar entry: it has no parent, so the desktop takes it for a
// top-level window of its own rather than a transient of the main bar.
SettingsDialog::SettingsDialog(wxWindow*)
    : SettingsDialogGui(nullptr, wxID_ANY, wxString(), wxDefaultPosition, SettingsBuildSize, wxBORDER_NONE),
      m_notices(m_noticeHeading, m_noticePanel, m_noticeSizer, MainUi::Instance()->GetMessageNoticeManager()),
      m_shunt(m_shuntHeading, m_shuntCheck, m_shuntPanel, m_shuntGrid)
{
    // The setup steps run before the first showing; values are not read here but in ReadFields,
    // when the dialog is initialised.
    SetModuleId(UI_SETTINGS);
    SetUpNavigation();
    SetUpChoices();
    SetUpLook();
    SetUpScrolledPages();
    // The welcome editor counts its own characters, unlike the plain text fields, whose counters
    // use Utf16Length.
    m_welcomeEditor->Bind(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, [this](MessageEditCtrlContentChangedEvent&) {
        ShowCount(m_welcomeCounter, m_welcomeEditor->GetCharCount(), SettingsWelcomeMax);
    });
    ForwardEditorScrolling();
    // Creates m_usagePanel, which ShowPageOf and FilterWheel use without a null test, so it has to
    // exist before either runs.
    SetUpUsagePage();
}

SettingsDialog::~SettingsDialog()
{
    // Close removes the module as well; this covers a window destroyed by another route.
    MainUi::Instance()->RemoveModule(this);
}

void SettingsDialog::SetUpNavigation()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_navigationList->SetBackgroundColour(theme->GetColor(ThemeColour::PanelGrey));
    m_navigationList->SetItemPaddings(25, 12, 25, 12, 12, 12);
    m_navigationList->SetItemSelectedColor(*wxWHITE);
    const wxFont font = SettingsLook::LabelFont();
    m_navigationList->SetItemFonts(font, font, font);
    for (int state = 0; state < static_cast<int>(std::size(SettingsNavigationBitmaps)); ++state)
        m_navigationList->SetItemStateBitmap(state, theme->GetBitmap(SettingsNavigationBitmaps[state]));
    // AddItem's return value is kept per page. Everything that selects or compares pages goes
    // through m_pageItems, not through the page number itself.
    for (unsigned page = 0; page < PAGE_COUNT; ++page)
    {
        m_pageItems[page] = m_navigationList->AddItem(wxString::FromUTF8(SettingsPageEntries[page].title), SettingsPageEntries[page].state, nullptr);
        m_navigationList->SetDefaultSize(m_pageItems[page], 0);
    }
    m_navigationList->Bind(VHEIGHT_LIST_BOX_ITEM_SELECTED, &SettingsDialog::OnNavigation, this);
    m_navigationList->SetSelection(m_pageItems[PAGE_BASIC]);
}

void SettingsDialog::SetUpChoices()
{
    // The item order must match SettingsSaveRequest::PresenceNumbers, because SelectNumber turns a
    // position in that list directly into an item position.
    for (const char* presence : {"在线", "忙碌", "离线"})
        m_logonStatusChoice->Append(wxString::FromUTF8(presence));
    // The same holds here for SettingsSaveRequest::MinuteNumbers.
    for (const char* minutes : {"5分钟", "10分钟", "30分钟", "1小时"})
        m_busyMinutesChoice->Append(wxString::FromUTF8(minutes));
    m_logonStatusChoice->SetSelection(0);
    m_busyMinutesChoice->SetSelection(0);
    // GTK draws a wider drop-down button than the layout's 64 pixels leave room for.
    for (wxChoice* choice : {m_logonStatusChoice, m_busyMinutesChoice})
        choice->SetMinSize(wxSize(std::max(choice->GetMinSize().x, choice->GetBestSize().x), -1));
}

void SettingsDialog::SetUpLook()
{
    const wxFont font = SettingsLook::LabelFont();
    for (wxWindow* labelled : std::initializer_list<wxWindow*>{
             m_statusHeading, m_personalHeading, m_transferHeading, m_shortcutHeading, m_remindHeading,
             m_noticeHeading, m_shuntHeading, m_welcomeHeading, m_busyMsgHeading, m_awayMsgHeading})
        labelled->SetFont(font);
    for (ShapedCheckBox* check : {m_welcomeCheck, m_busyMsgCheck, m_awayMsgCheck, m_autoReplyCheck})
    {
        check->SetLabelFont(font);
        check->SetFont(font);
    }
    ThemeProvider* theme = ThemeProvider::Instance();
    m_saveButton->SetFont(font);
    m_saveButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
    // Red is passed in three of the five places, so just the hover and pressed colours stand out;
    // the font colour is the same in all five. The cancel button follows the same scheme in grey.
    const wxColour red = theme->GetColor(ThemeColour::RedButton);
    m_saveButton->SetBackgroundColors(red, theme->GetColor(ThemeColour::RedButtonHover), red,
                                      theme->GetColor(ThemeColour::RedButtonPressed), red);
    const wxColour dark = theme->GetColor(ThemeColour::PrimaryText);
    m_cancelButton->SetFont(font);
    m_cancelButton->SetFontColors(dark, dark, dark, dark, dark);
    const wxColour grey = theme->GetColor(ThemeColour::GreyButton);
    m_cancelButton->SetBackgroundColors(grey, theme->GetColor(ThemeColour::GreyButtonHover), grey,
                                        theme->GetColor(ThemeColour::GreyButtonPressed), grey);
    for (RoundedCornerButton* button : {m_saveButton, m_cancelButton})
        button->SetMinSize(wxSize(80, 30));
    SetBackgroundColour(theme->GetColor(ThemeColour::CaptionRed));
    CreateButtonsRedStlye(true, false, nullptr);
    SetTitleFont(SettingsLook::TitleFont());
    SetTitleColor(*wxWHITE);
    SetSubtitleColor(*wxWHITE);
    SetTitleAreaHeight(40);
    SetTitleOffset(-5, 0);
}

void SettingsDialog::SetUpScrolledPages()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    for (ScrolledPanel* bar : {m_remindScrollBar, m_replyScrollBar})
    {
        bar->SetVerticalScrollArrowBitmap(theme->GetBitmap(SettingsArrowBitmaps[0]), theme->GetBitmap(SettingsArrowBitmaps[1]),
                                          theme->GetBitmap(SettingsArrowBitmaps[2]), theme->GetBitmap(SettingsArrowBitmaps[3]));
        bar->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, 4);
    }
}

void SettingsDialog::SetUpUsagePage()
{
    m_usagePanel = new ReadmePanel(m_usageContainer);
    // The page's path is derived from the location of the running executable, so the program finds
    // it whatever the working directory is.
    m_usagePanel->ShowPage(ReadmeDialog::PagePathBeside(wxStandardPaths::Get().GetExecutablePath()));
    // Hidden until ShowPageOf selects the usage page.
    m_usagePanel->Hide();
    m_usageContainerSizer->Add(m_usagePanel, 1, wxEXPAND, 0);
}

// Called from ReadFields before the stored welcome text goes in, so fonts and the character limit
// are already set when the text is added.
void SettingsDialog::StyleWelcomeEditor()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_welcomeEditor->SetMargins(5, 5, 5, 10);
    m_welcomeEditor->SetBackgroundColour(*wxWHITE);
    m_welcomeEditor->SetLineSpacing(2);
    m_welcomeEditor->SetFont(SettingsLook::TextFont());
    m_welcomeEditor->SetTextFont(SettingsLook::TextFont());
    m_welcomeEditor->SetTextColor(theme->GetColor(ThemeColour::SecondaryText));
    // The same constant is printed by the counter, so the limit shown and the limit given to the
    // editor cannot drift apart.
    m_welcomeEditor->SetCharLimits(SettingsWelcomeMax);
    m_welcomeEditor->SetMinSize(SettingsWelcomeMinimum);
    m_welcomeEditor->SetBorderSize(1);
    m_welcomeEditor->SetBorderColor(theme->GetColor(ThemeColour::FieldBorder));
    m_welcomeEditor->SetScrollBarMargin(2, 2, 2, 2);
    m_welcomeEditor->SetMixDisplay(false);
    m_welcomeEditor->SetVerticalScrollArrowBitmap(theme->GetBitmap(SettingsArrowBitmaps[0]),
                                                  theme->GetBitmap(SettingsArrowBitmaps[1]),
                                                  theme->GetBitmap(SettingsArrowBitmaps[2]),
                                                  theme->GetBitmap(SettingsArrowBitmaps[3]));
    m_welcomeEditor->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, 4);
}

void SettingsDialog::ForwardEditorScrolling()
{
    // Wheel and scroll events that reach the editor are passed to its own scrolling methods. None
    // of these handlers calls Skip, so processing ends here.
    m_welcomeEditor->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { m_welcomeEditor->ProcessMouseWheel(event); });
    // The event types are run-time values in this loop; wxEventTypeTag gives each the event class
    // that Bind needs to accept the lambda.
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN})
        m_welcomeEditor->Bind(wxEventTypeTag<wxScrollWinEvent>(type),
                              [this](wxScrollWinEvent& event) { m_welcomeEditor->ProcessScrollWinLine(event); });
}

// ---- Bus ----

bool SettingsDialog::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_HTTP_ANSWER:
    {
        // The cast yields null for a parameter of another kind; then, or when no answer is
        // attached, the result is false and no handler runs.
        auto* http = dynamic_cast<UiParamHttp*>(param);
        return http && http->GetAnswer() && OnHttpAnswer(http->GetAnswer());
    }
    case UI_CMD_CREATE:
        Open();
        return true;
    case UI_CMD_CLOSE:
        Close();
        return false;
    case SETTINGS_CMD_SHOW:
        // Shows a window that may be hidden, for instance while a save is under way, and only then
        // raises it.
        Show();
        WindowStacking::BringToFront(*this);
        return false;
    case UI_CMD_PHRASE_QUERY_ANSWER:
        OnPhraseData(param);
        return false;
    default:
        return false;
    }
}

bool SettingsDialog::OnHttpAnswer(IMsg* answer)
{
    switch (static_cast<int>(answer->GetMsgType()))
    {
    case MSG_GET_SHUNT_INFO:
        OnShuntInfo(answer);
        break;
    case MSG_UPDATE_SHUNT_INFO:
        OnShuntSaved(answer);
        break;
    case MSG_UPDATE_USER_SETTING:
        OnUserSettingsSaved(answer);
        break;
    case MSG_SAVE_KEYWORD_REPLY:
        OnKeywordsSaved(answer);
        break;
    case MSG_GET_NOTICE_SETTINGS:
        OnNoticeSettings(answer);
        break;
    case MSG_SAVE_NOTICE_SETTINGS:
        OnNoticesSaved(answer);
        break;
    default:
        // Types not handled above go to the phrase panel, which was given this window on creation.
        // Before ShowContent has made the panel they are dropped, yet the method still returns
        // true.
        if (m_phrasePanel)
            m_phrasePanel->OnHttpResult(answer);
        break;
    }
    return true;
}

void SettingsDialog::OnPhraseData(UiParam* param)
{
    // Each link may be missing: the parameter's type, the answer, the result's type. Any gap or a
    // failed request leaves the shared phrase cache as it was.
    auto* http = dynamic_cast<UiParamHttp*>(param);
    IMsg* answer = http ? http->GetAnswer() : nullptr;
    auto* query = answer ? dynamic_cast<ShortcutPhraseQueryTaskResult*>(answer->GetMsgResult()) : nullptr;
    if (!query || !query->IsHttpOk())
        return;
    ShortcutPhraseData& cache = MainUi::Instance()->GetShortcutPhraseData();
    cache = query->GetPhraseData();
    // Set after the assignment, which replaces the cache object's contents.
    cache.SetHasData(true);
}

// Common path of the requests this class sends: it creates a message tied to this window, fills in
// address and parameters, and attaches the parser. The parser is handed over with the message; no
// pointer to it is kept here.
void SettingsDialog::Post(MSG_TYPE type, const char* address,
                          const std::vector<std::pair<wxString, wxString>>& params, IMsgResult* parser)
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    HttpMessage* message = http.CreateHttpMessage(this, type);
    message->SetAddress(address);
    for (const auto& param : params)
        message->AddParam(param.first, param.second, true);
    message->SetMsgResult(parser);
    // A poster, when set, receives the finished message in place of the HTTP delegate.
    if (m_poster)
        m_poster(message);
    else
        http.PostHttpMessage(message);
}

std::shared_ptr<UserInfo> SettingsDialog::CurrentUser()
{
    return UserManager::Instance()->GetCurrentUser();
}

bool SettingsDialog::IsAdmin()
{
    // With no logged-in user the answer is false, so the shunt controls are built as for an
    // ordinary account.
    const std::shared_ptr<UserInfo> user = CurrentUser();
    return user && user->GetIsAdmin();
}

// ---- Opening and loading ----

void SettingsDialog::Open()
{
    // Both counters restart for each opening, so loads counted earlier do not count towards this
    // one.
    m_loadsExpected = 0;
    m_loadsDone = 0;
    ShowLoading(wxString::FromUTF8("设置信息加载中。。。"));
    const std::shared_ptr<UserInfo> user = CurrentUser();
    // Read once per opening; UpdateTitle puts it before each page name. It is empty when nobody is
    // logged in.
    m_titlePrefix = user ? PubTools::IsolatedName(user->GetDisplayName()) : wxString();
    UpdateTitle(m_pageItems[PAGE_BASIC]);
    Show();
    // Must be set before the two loads start, because LoadNotices can count its load at once when
    // the notices are already held. That makes 1 of 2, and the shunt answer completes the pair.
    m_loadsExpected = 2;
    RequestShuntInfo();
    LoadNotices();
}

// Also used for load failures: the failed load is not counted, so the panel stays up with the
// error text instead of giving way to the pages.
void SettingsDialog::ShowLoading(const wxString& text)
{
    m_contentPanel->Hide();
    m_loadingPanel->Show();
    m_loadingLabel->SetLabelText(text);
    Layout();
}

bool SettingsDialog::IsContentShown() const
{
    return m_contentPanel->IsShown() && !m_loadingPanel->IsShown();
}

void SettingsDialog::CountLoad()
{
    ++m_loadsDone;
    // Tested for equality, so the timer starts on the count that completes the loads and not again
    // on a later one. The pages appear after the delay, not directly from the answer's handler.
    if (m_loadsDone == m_loadsExpected)
        m_secondTimer.StartOnce(m_loadingDelayMs);
}

void SettingsDialog::OnTimer(wxTimerEvent& event)
{
    // The phrase panel is created in ShowContent, so its presence means the content was already
    // built; a further timer event must not add a second panel to the sizer.
    if (&event.GetTimer() != &m_secondTimer || m_phrasePanel)
        return;
    ShowContent();
}

void SettingsDialog::ShowContent()
{
    // Created hidden and before ShowPageOf, which then decides whether it is visible along with
    // the other pages.
    m_phrasePanel = new ShortcutPhrasePanel(m_phraseContainer, this, UI_SETTINGS);
    m_phrasePanel->Hide();
    m_phraseContainerSizer->Add(m_phrasePanel, 1, wxEXPAND, 0);
    m_phraseContainer->Layout();
    m_contentPanel->Show();
    m_loadingPanel->Hide();
    // Opens the page the list currently has selected, which need not be the basic one.
    ShowPageOf(m_navigationList->GetSelection());
    FocusInitialControl();
}

void SettingsDialog::RequestShuntInfo()
{
    const std::shared_ptr<UserInfo> user = CurrentUser();
    // Without a user the group is sent as an empty text; the request still goes out, so its answer
    // can still be counted or reported.
    Post(MSG_GET_SHUNT_INFO, "im/sellerDistribute/getDistributeData",
         {{"groupId", user ? user->GetForeignGroup() : wxString()}}, new HttpResultGetShuntInfo());
}

void SettingsDialog::LoadNotices()
{
    // Notices already held by the manager need no request: the rows are built from them and the
    // load counts immediately.
    if (MainUi::Instance()->GetMessageNoticeManager().GetHasData())
    {
        m_notices.Build();
        CountLoad();
        return;
    }
    const std::shared_ptr<UserInfo> user = CurrentUser();
    Post(MSG_GET_NOTICE_SETTINGS, "im/notice/getNoticeSettings", {{"userJid", user ? user->GetUserJid() : wxString()}},
         new HttpResultGetNoticeSettings());
}

void SettingsDialog::OnShuntInfo(IMsg* answer)
{
    // A result of another type is treated like a failed request, only without an error text to
    // append.
    auto* result = dynamic_cast<HttpResultGetShuntInfo*>(answer->GetMsgResult());
    if (!result || !result->IsHttpOk())
    {
        ShowLoading(wxString::FromUTF8("获取分流信息失败：失败原因") + (result ? result->GetErrorInfo() : wxString()));
        return;
    }
    // The rows are built before the load is counted, so they are in place when the content panel
    // appears.
    m_shunt.Build(result->GetStatus(), result->GetShuntInfos(), IsAdmin());
    Layout();
    CountLoad();
}

void SettingsDialog::OnNoticeSettings(IMsg* answer)
{
    auto* result = dynamic_cast<HttpResultGetNoticeSettings*>(answer->GetMsgResult());
    if (!result || !result->IsHttpOk())
    {
        ShowLoading(wxString::FromUTF8("获取消息推送设置失败，失败原因：") + (result ? result->GetErrorInfo() : wxString()));
        return;
    }
    // The answer's entries are converted into the manager's type and replace its list as a whole.
    std::vector<NoticeMessage> notices;
    for (const NoticeSetting& setting : result->GetNoticeSettings())
    {
        NoticeMessage notice;
        notice.SetDescription(setting.description);
        notice.SetId(setting.noticeId);
        notice.SetOn(setting.on);
        notices.push_back(notice);
    }
    MainUi::Instance()->GetMessageNoticeManager().SetNoticeMsg(notices);
    // m_notices was constructed with this manager, so it must be filled before Build creates the
    // rows from it.
    m_notices.Build();
    CountLoad();
}

// ---- Initialisation ----

void SettingsDialog::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    // A newly initialised dialog is not closing; without this reset OnClose would destroy the
    // window straight away and Close would do nothing.
    m_closing = false;
    // wxDialog sends this event again on later showings. The flag keeps those from reading the
    // stored settings over the merchant's edits, for example when FailSave shows the window after
    // a failed save.
    if (!m_fieldsRead)
    {
        ReadFields();
        m_fieldsRead = true;
        SetSize(SettingsShownSize);
        SetMinSize(SettingsShownSize);
        Layout();
        CentreOnScreen();
    }
    // OnSaveClicked turns the buttons off before it hides the window, so a new showing turns them
    // on.
    EnableButtons(true);
    Layout();
}

void SettingsDialog::ReadFields()
{
    // Has to come first: it may overwrite the stored presence, which ReadBasicFields reads into
    // the choice further down.
    ApplyRecentLoginPresence();
    ResetNavigation();
    m_autoStartCheck->SetValue(AutoStartEntry::IsSet());
    for (ShapedCheckBox* check : {m_autoStartCheck, m_busySettingCheck, m_askAboutCheck, m_escCloseCheck, m_audioCheck,
                                  m_shuntCheck, m_welcomeCheck, m_busyMsgCheck, m_awayMsgCheck, m_autoReplyCheck})
        SettingsLook::StyleCheckBox(*check);
    StyleWelcomeEditor();
    for (wxTextCtrl* text : {m_busyMsgText, m_awayMsgText})
    {
        text->SetFont(SettingsLook::TextFont());
        text->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::SecondaryText));
    }
    // The defaults go in before ReadReplyFields, which replaces them only where a text is stored.
    // ChangeValue sends no text event, so the counters are refreshed explicitly afterwards.
    m_busyMsgText->ChangeValue(wxString::FromUTF8(SettingsBusyDefault));
    m_awayMsgText->ChangeValue(wxString::FromUTF8(SettingsAwayDefault));
    ReadBasicFields();
    ReadReplyFields();
    UpdateTitle(m_navigationList->GetSelection());
    SetSubtitle(ShopdeskVersion::ClientType());
    // The service total controls are hidden, but the spin control keeps its value and CurrentSave
    // still reads it.
    m_serviceTotalLabel->Hide();
    m_serviceTotalSpin->Hide();
    m_serviceTotalAfter->Hide();
    m_statusGrid->Layout();
    // These fields stay out of sight, and CurrentSave takes nothing from them.
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{m_askCommentHeading, m_askCommentCheck})
        hidden->Hide();
    for (int field = 0; field < AskCommentFields; ++field)
    {
        m_askCommentTexts[field]->Hide();
        m_askCommentCounters[field]->Hide();
    }
}

void SettingsDialog::ApplyRecentLoginPresence()
{
    const std::shared_ptr<UserInfo> user = CurrentUser();
    if (!user)
        return;
    // Looks at no more than the first six recent accounts. The loop does not stop at a match, so
    // if the login name occurs twice, the later entry's presence is the one left in the settings.
    const std::vector<LoginUserInfo> recent = UserManager::Instance()->GetRecentLoginUser();
    for (size_t i = 0; i < recent.size() && i < SettingsRecentLoginsRead; ++i)
        if (recent[i].GetUserNameW() == user->GetLoginName())
            StoredSettings::Write(UserSettings::logonStatus, wxString::Format("%d", recent[i].GetLoginStatus()));
}

void SettingsDialog::ResetNavigation()
{
    m_navigationList->SetSelection(m_pageItems[PAGE_BASIC]);
    m_navigationList->clearHighlighted();
    m_navigationList->SetItemHilitedSelect(true);
    m_navigationList->SetItemTextColor(ThemeProvider::Instance()->GetColor(ThemeColour::NoticeRed));
    // The native scroll bars are switched off; the thin bars linked to the two pages below take
    // their place.
    for (wxScrolledWindow* scrolled : {m_remindScrolled, m_replyScrolled})
        scrolled->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    m_remindScrollBar->SetLinkagePanel(m_remindScrolled);
    m_replyScrollBar->SetLinkagePanel(m_replyScrolled);
    for (ScrolledPanel* bar : {m_remindScrollBar, m_replyScrollBar})
        bar->SetScrollBarMargin(2, 2, 2, 2);
    m_messageLabel->Hide();
    ShowPageOf(m_pageItems[PAGE_BASIC]);
}

// Position i in the numbers stands for item i of the choice. A missing or unknown number leaves
// the first item selected, so the choice does not end up empty.
void SettingsDialog::SelectNumber(wxChoice* choice, const std::vector<long>& numbers, std::optional<long> number)
{
    choice->SetSelection(0);
    if (!number)
        return;
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == *number)
            choice->SetSelection(static_cast<int>(i));
}

// A key that is not stored leaves the box as it stands. Otherwise any number except 0 checks it:
// "2" checks it, "0" or a text without a leading number clears it.
void SettingsDialog::ReadCheck(ShapedCheckBox* check, const wxString& key)
{
    if (const std::optional<long> number = SettingNumber::Stored(key))
        check->SetValue(*number != 0);
}

// A missing key keeps the present text, such as the default busy reply, but a stored empty text
// replaces it.
void SettingsDialog::ReadText(wxTextCtrl* text, const wxString& key)
{
    if (const std::optional<wxString> value = StoredSettings::Read(key))
        text->ChangeValue(*value);
}

void SettingsDialog::ReadBasicFields()
{
    SelectNumber(m_logonStatusChoice, SettingsSaveRequest::PresenceNumbers, SettingNumber::Stored(UserSettings::logonStatus));
    ReadCheck(m_busySettingCheck, UserSettings::isBusySetting);
    SelectNumber(m_busyMinutesChoice, SettingsSaveRequest::MinuteNumbers, SettingNumber::Stored(UserSettings::changeBusyMinutes));
    // Follows the check box, so it has to come after ReadCheck; the same order applies to the
    // other fields that a box enables.
    m_busyMinutesChoice->Enable(m_busySettingCheck->GetValue());
    ReadCheck(m_escCloseCheck, UserSettings::isEscClose);
    // Clamped before the conversion to int. The range is one wider at each end than the permitted
    // 1 to 999, so an out-of-range value remains recognisable: 5000 becomes 1000 and -3 becomes 0,
    // both of which OnServiceTotalKillFocus treats as wrong.
    if (const std::optional<long> total = SettingNumber::Stored(UserSettings::serviceTotal))
        m_serviceTotalSpin->SetValue(static_cast<int>(std::clamp<long>(*total, 0, SettingsServedHighest + 1)));
    m_serviceTotalSpin->Enable(m_serviceLimitCheck->GetValue());
    SettingsLook::StyleRadioButton(*m_remindOnAccessRadio);
    SettingsLook::StyleRadioButton(*m_remindOnMessageRadio);
    // Compared as exact text, not as a number: only "1" means reminding on access. Any other text,
    // or a missing key, selects reminding on message.
    const bool onAccess = StoredSettings::Read(UserSettings::isRemindType) == wxString("1");
    m_remindOnAccessRadio->SetValue(onAccess);
    m_remindOnMessageRadio->SetValue(!onAccess);
    FillKeywordRows();
    ReadCheck(m_audioCheck, UserSettings::isAudio);
    ReadCheck(m_askAboutCheck, UserSettings::isAskAbout);
    ReadText(m_signatureText, UserSettings::signature);
    ShowCount(m_signatureCounter, Utf16Length(m_signatureText->GetValue()), SettingsSignatureMax);
}

void SettingsDialog::ReadReplyFields()
{
    ReadCheck(m_welcomeCheck, UserSettings::isWelcome);
    m_welcomeEditor->Enable(m_welcomeCheck->GetValue());
    if (const std::optional<wxString> welcome = StoredSettings::Read(UserSettings::welmsg))
    {
        // AddText adds to what the editor holds, so it is emptied first. With nothing stored, the
        // editor is left alone.
        m_welcomeEditor->Clear();
        m_welcomeEditor->AddText(*welcome);
    }
    ShowCount(m_welcomeCounter, m_welcomeEditor->GetCharCount(), SettingsWelcomeMax);
    ReadCheck(m_busyMsgCheck, UserSettings::isBusy);
    m_busyMsgText->Enable(m_busyMsgCheck->GetValue());
    ReadText(m_busyMsgText, UserSettings::busymsg);
    ShowCount(m_busyMsgCounter, Utf16Length(m_busyMsgText->GetValue()), SettingsReplyMax);
    ReadCheck(m_awayMsgCheck, UserSettings::isAway);
    m_awayMsgText->Enable(m_awayMsgCheck->GetValue());
    ReadText(m_awayMsgText, UserSettings::awaymsg);
    ShowCount(m_awayMsgCounter, Utf16Length(m_awayMsgText->GetValue()), SettingsReplyMax);
}

void SettingsDialog::FillKeywordRows()
{
    const KeyWordReplyManager* table = IMClient::Instance()->GetKeyWordReplyManager();
    // The table's first entries go into the visible rows and the others are set aside in the
    // beyond rows.
    const KeywordRows filled = KeywordRows::FromTable(*table, KeywordRowCount);
    for (int row = 0; row < KeywordRowCount; ++row)
    {
        // With two entries, rows 0 and 1 receive them and later rows are cleared, so no text from
        // an earlier fill remains.
        const bool shown = row < static_cast<int>(filled.GetRows().size());
        m_keywordTexts[row]->ChangeValue(shown ? filled.GetRows()[row].keyword : wxString());
        m_replyTexts[row]->ChangeValue(shown ? filled.GetRows()[row].reply : wxString());
    }
    // Kept unseen so that CurrentKeywordRows can send these entries along with the visible ones.
    m_beyondRows = filled.GetBeyondRows();
    // The box comes from the keyword table's own switch, not from the stored isAutoReply setting.
    m_autoReplyCheck->SetValue(table->IsAutoReply());
    EnableKeywordRows(table->IsAutoReply());
}

void SettingsDialog::EnableKeywordRows(bool enable)
{
    for (int row = 0; row < KeywordRowCount; ++row)
    {
        m_keywordTexts[row]->Enable(enable);
        m_replyTexts[row]->Enable(enable);
    }
}

// ---- Navigation ----

void SettingsDialog::OnNavigation(VHeightListBoxEvent& event)
{
    ShowPageOf(event.GetItem());
}

// Selects a page from code: the list selection and the visible page are set separately, so the
// result does not depend on the list sending an event.
void SettingsDialog::SelectPage(Page page)
{
    m_navigationList->SetSelection(m_pageItems[page]);
    ShowPageOf(m_pageItems[page]);
}

// Takes the list's item value, not a Page; every page is compared with it, so one page is shown
// and the others are hidden in the same pass.
void SettingsDialog::ShowPageOf(unsigned item)
{
    auto shown = [&](Page page) { return item == m_pageItems[page]; };
    // Each entry's picture pair: the odd state is the chosen one.
    for (unsigned page = 0; page < PAGE_COUNT; ++page)
        m_navigationList->SetItemState(m_pageItems[page], SettingsPageEntries[page].state + (shown(Page(page)) ? 1 : 0));
    m_navigationList->SetHighlightItem(item);
    m_basicPage->Show(shown(PAGE_BASIC));
    m_remindPage->Show(shown(PAGE_REMIND));
    m_replyPage->Show(shown(PAGE_REPLY));
    // Hidden whichever entry is chosen; the phrases appear in m_phraseContainer instead.
    m_sparePhrasePage->Hide();
    // An empty container would still take its share of the column.
    m_phraseContainer->Show(shown(PAGE_PHRASES));
    // The panel does not exist until ShowContent has run, while ResetNavigation already calls this
    // method before that.
    if (m_phrasePanel)
        m_phrasePanel->Show(shown(PAGE_PHRASES));
    m_usageContainer->Show(shown(PAGE_USAGE));
    m_usagePanel->Show(shown(PAGE_USAGE));
    // Returning to the usage page resets its view instead of keeping the previous one.
    if (shown(PAGE_USAGE) && m_usagePanel->GetHtmlPanel())
        m_usagePanel->GetHtmlPanel()->ResetView();
    UpdateTitle(item);
    // Laid out from the inner containers to the window, since showing and hiding pages changed
    // what each of them has to place.
    m_phraseContainer->Layout();
    m_usageContainer->Layout();
    m_contentPanel->Layout();
    Layout();
    Refresh();
}

void SettingsDialog::UpdateTitle(unsigned item)
{
    // With an empty prefix the title simply starts with the space.
    SetTitle(m_titlePrefix + " " + m_navigationList->GetItemText(item));
}

// ---- Field rules ----

size_t SettingsDialog::Utf16Length(const wxString& text)
{
    // Counts UTF-16 units, not characters: the letter a followed by U+1F600 gives 1 + 2 = 3, while
    // a common Chinese character counts 1.
    size_t length = 0;
    for (wxUniChar c : text)
        length += c.GetValue() > SettingsBmpLast ? 2 : 1;
    return length;
}

// Displays length and limit, such as "12/35"; it does not shorten or refuse text.
void SettingsDialog::ShowCount(wxStaticText* counter, size_t length, int limit)
{
    counter->SetLabelText(wxString::Format("%zu/%d", length, limit));
}

void SettingsDialog::OnServiceTotalKillFocus(wxFocusEvent& event)
{
    // Skipped first so that the control still completes its own focus handling, whatever is
    // decided below.
    event.Skip();
    const int value = m_serviceTotalSpin->GetValue();
    if (value >= SettingsServedLowest && value <= SettingsServedHighest)
        return;
    // The tip runs a loop of its own: not inside the toolkit's focus change.
    CallAfter([this, value] {
        // ShowTip returns once the tip is closed, and the correction follows. The value captured
        // at focus loss picks the nearer bound: 0 becomes 1 and 1000 becomes 999.
        ShowTip(wxString::FromUTF8("最大服务人数范围为：1~999"));
        m_serviceTotalSpin->SetValue(value < SettingsServedLowest ? SettingsServedLowest : SettingsServedHighest);
    });
}

void SettingsDialog::OnBusySettingChecked(wxCommandEvent&)
{
    // Applies on each click the same rule ReadBasicFields applied when the fields were filled.
    m_busyMinutesChoice->Enable(m_busySettingCheck->GetValue());
}

void SettingsDialog::OnServiceLimitChecked(wxCommandEvent&)
{
    m_serviceTotalSpin->Enable(m_serviceLimitCheck->GetValue());
}

void SettingsDialog::OnSignatureSetFocus(wxFocusEvent& event)
{
    m_signatureText->SelectAll();
    // The event goes on to the text control, which needs it to handle its focus; the two reply
    // fields do the same.
    event.Skip();
}

void SettingsDialog::OnSignatureText(wxCommandEvent&)
{
    ShowCount(m_signatureCounter, Utf16Length(m_signatureText->GetValue()), SettingsSignatureMax);
}

void SettingsDialog::OnRemindOnAccessSelected(wxCommandEvent&)
{
    // Both radio buttons are set by hand here and in the handler below, so exactly one is on after
    // either event.
    m_remindOnMessageRadio->SetValue(false);
    m_remindOnAccessRadio->SetValue(true);
}

void SettingsDialog::OnRemindOnMessageSelected(wxCommandEvent&)
{
    m_remindOnAccessRadio->SetValue(false);
    m_remindOnMessageRadio->SetValue(true);
}

void SettingsDialog::OnShuntChecked(wxCommandEvent&)
{
    m_shunt.FollowShuntCheck();
    // Following the check can change the shunt controls, so the scrolled page around them is
    // redrawn.
    m_remindScrolled->Refresh();
}

void SettingsDialog::OnWelcomeChecked(wxCommandEvent&)
{
    m_welcomeEditor->Enable(m_welcomeCheck->GetValue());
}

void SettingsDialog::OnBusyMsgChecked(wxCommandEvent&)
{
    m_busyMsgText->Enable(m_busyMsgCheck->GetValue());
}

void SettingsDialog::OnBusyMsgSetFocus(wxFocusEvent& event)
{
    m_busyMsgText->SelectAll();
    event.Skip();
}

void SettingsDialog::OnBusyMsgText(wxCommandEvent&)
{
    ShowCount(m_busyMsgCounter, Utf16Length(m_busyMsgText->GetValue()), SettingsReplyMax);
}

void SettingsDialog::OnAwayMsgChecked(wxCommandEvent&)
{
    m_awayMsgText->Enable(m_awayMsgCheck->GetValue());
}

void SettingsDialog::OnAwayMsgSetFocus(wxFocusEvent& event)
{
    m_awayMsgText->SelectAll();
    event.Skip();
}

void SettingsDialog::OnAwayMsgText(wxCommandEvent&)
{
    ShowCount(m_awayMsgCounter, Utf16Length(m_awayMsgText->GetValue()), SettingsReplyMax);
}

void SettingsDialog::OnAutoReplyChecked(wxCommandEvent&)
{
    // Disabled rows keep their texts, and CurrentKeywordRows still collects them; the switch
    // itself travels separately.
    EnableKeywordRows(m_autoReplyCheck->GetValue());
}

void SettingsDialog::OnAskCommentChecked(wxCommandEvent&)
{
}

// Each of these five handlers serves one fixed index, and the counter and text with the same index
// belong together.
void SettingsDialog::OnAskCommentText1(wxCommandEvent&)
{
    ShowCount(m_askCommentCounters[0], Utf16Length(m_askCommentTexts[0]->GetValue()), SettingsAskCommentMax);
}

void SettingsDialog::OnAskCommentText2(wxCommandEvent&)
{
    ShowCount(m_askCommentCounters[1], Utf16Length(m_askCommentTexts[1]->GetValue()), SettingsAskCommentMax);
}

void SettingsDialog::OnAskCommentText3(wxCommandEvent&)
{
    ShowCount(m_askCommentCounters[2], Utf16Length(m_askCommentTexts[2]->GetValue()), SettingsAskCommentMax);
}

void SettingsDialog::OnAskCommentText4(wxCommandEvent&)
{
    ShowCount(m_askCommentCounters[3], Utf16Length(m_askCommentTexts[3]->GetValue()), SettingsAskCommentMax);
}

void SettingsDialog::OnAskCommentText5(wxCommandEvent&)
{
    ShowCount(m_askCommentCounters[4], Utf16Length(m_askCommentTexts[4]->GetValue()), SettingsAskCommentMax);
}

// ---- Save ----

KeywordRows SettingsDialog::CurrentKeywordRows() const
{
    // The texts are taken as typed; trimming and the rule for empty rows are left to KeywordRows.
    std::vector<KeywordRow> rows;
    for (int row = 0; row < KeywordRowCount; ++row)
        rows.push_back({m_keywordTexts[row]->GetValue(), m_replyTexts[row]->GetValue()});
    // The beyond rows are copied, not moved, because a save that fails can be repeated and needs
    // them again.
    return KeywordRows(std::move(rows), m_beyondRows);
}

// Takes a snapshot of the controls, so that checking and posting work on the same values even if a
// field changes in between.
SettingsSaveRequest SettingsDialog::CurrentSave() const
{
    SettingsSaveRequest::Fields fields;
    // This and minutesItem are item positions, not the numbers that get stored.
    fields.presenceItem = m_logonStatusChoice->GetSelection();
    fields.busySetting = m_busySettingCheck->GetValue();
    fields.minutesItem = m_busyMinutesChoice->GetSelection();
    fields.serviceLimit = m_serviceLimitCheck->GetValue();
    fields.serviceTotal = m_serviceTotalSpin->GetValue();
    fields.remindOnAccess = m_remindOnAccessRadio->GetValue();
    fields.audio = m_audioCheck->GetValue();
    fields.welcome = m_welcomeCheck->GetValue();
    fields.welcomeText = m_welcomeEditor->GetContent().GetAsMessageText();
    fields.busyReply = m_busyMsgCheck->GetValue();
    fields.busyText = m_busyMsgText->GetValue();
    fields.awayReply = m_awayMsgCheck->GetValue();
    fields.awayText = m_awayMsgText->GetValue();
    fields.askAbout = m_askAboutCheck->GetValue();
    fields.escCloses = m_escCloseCheck->GetValue();
    fields.autoReply = m_autoReplyCheck->GetValue();
    fields.shunt = m_shuntCheck->GetValue();
    // The keyword rows, the merchant's data and the shunt accounts join the plain fields here, so
    // the request object has all it needs for its checks and parameters.
    return SettingsSaveRequest(fields, CurrentMerchant(), CurrentKeywordRows(), m_shunt.Accounts());
}

SettingsSaveRequest::Merchant SettingsDialog::CurrentMerchant()
{
    const std::shared_ptr<UserInfo> user = CurrentUser();
    // Without a user an empty Merchant is returned. Otherwise the signature comes from the user
    // object, not from the signature field of this window. The braces fill the members by
    // position, so their order must match the struct.
    if (!user)
        return {};
    return {user->GetUserJid(), user->GetSignature(), user->GetForeignGroup(), user->GetIsAdmin()};
}

void SettingsDialog::OnSaveClicked(wxCommandEvent&)
{
    // Starts the bookkeeping for this attempt before PostSaving registers any request with it.
    m_save.Start();
    const SettingsSaveRequest save = CurrentSave();
    const wxString keywordFailure = save.KeywordFailure();
    // Checked before anything is changed or sent: on a failure the autostart entry is untouched,
    // the buttons are still enabled and the message stays in the window.
    if (!keywordFailure.empty())
    {
        ShowMessageLabel(keywordFailure);
        return;
    }
    WriteAutoStart();
    EnableButtons(false);
    m_messageLabel->Hide();
    const wxString shuntFailure = save.ShuntFailure();
    // At this point the autostart entry has been handled and the buttons are off, so this exit has
    // to enable them again.
    if (!shuntFailure.empty())
    {
        ShowMessageLabel(shuntFailure);
        EnableButtons(true);
        return;
    }
    PostSave(save);
    // Hidden, not closed: the window must live on to receive the answers.
    Hide();
}

void SettingsDialog::PostSave(const SettingsSaveRequest& save)
{
    // The user settings go out with every save; the three requests below depend on what changed or
    // applies.
    PostSaving(MSG_UPDATE_USER_SETTING, "im/user/updateUserSetting", save.UserSettings(), new HttpResultNoResult());
    if (save.KeywordsChanged(*IMClient::Instance()->GetKeyWordReplyManager()))
    {
        // What is sent is remembered before posting, so OnKeywordsSaved can write exactly that
        // into the table, whatever the fields hold by then.
        m_sentKeywords = save.GetKeywords();
        m_sentAutoReply = save.GetAutoReply();
        PostSaving(MSG_SAVE_KEYWORD_REPLY, "im/replyMsg/saveReplyMsgInfo", save.Keywords(), new HttpResultUpdateKeyWord());
    }
    const NoticeChoices notices = m_notices.Compare();
    // Sent only when a choice differs from the store. The choices are kept for OnNoticesSaved in
    // the same way.
    if (notices.DifferFromStore())
    {
        m_sentNoticeChoices = m_notices.Choices();
        PostSaving(MSG_SAVE_NOTICE_SETTINGS, "im/notice/saveNoticeSettings", save.Notices(notices.SavedForm()),
                   new HttpResultUpdateNoticeSettings());
    }
    if (save.SendsShunt())
        PostSaving(MSG_UPDATE_SHUNT_INFO, "im/sellerDistribute/updateDistributeData", save.Shunt(),
                   new HttpResultUpdateShuntInfo());
}

void SettingsDialog::PostSaving(MSG_TYPE type, const char* address, const SettingsSaveRequest::Params& params,
                                IMsgResult* parser)
{
    // Requests posted through here are registered with m_save, and their answers are counted by
    // CountReply. The two loads call Post directly and so stay out of that count.
    Post(type, address, params, parser);
    m_save.AddPosted();
}

void SettingsDialog::WriteAutoStart()
{
    // Removal runs on each save with the box clear, whether or not an entry exists.
    if (!m_autoStartCheck->GetValue())
    {
        AutoStartEntry::Remove();
        return;
    }
    if (!AutoStartEntry::Set(wxStandardPaths::Get().GetExecutablePath().utf8_string()))
    {
        SettingsLogger().Warn("the autostart entry could not be written");
        // The box is cleared so that it does not claim an entry that could not be written; the
        // save itself goes on.
        m_autoStartCheck->SetValue(false);
    }
}

void SettingsDialog::OnUserSettingsSaved(IMsg* answer)
{
    IMsgResult* result = answer->GetMsgResult();
    if (!result || !result->IsHttpOk())
    {
        FailSave(wxString::FromUTF8(SettingsSaveFailedPrefix), answer);
        return;
    }
    // The values come from the answer's parameters, not from the controls, so later changes in the
    // window cannot slip in.
    for (const wxString* key : SettingsSavedKeys)
        StoredSettings::Write(*key, answer->GetParam(*key));
    // The server has already accepted the settings, so a failed local write is logged and the
    // answer still counts as a success.
    if (!StoredSettings::Save())
        SettingsLogger().Warn("the saved settings could not be written locally");
    CountReply();
}

void SettingsDialog::OnKeywordsSaved(IMsg* answer)
{
    IMsgResult* result = answer->GetMsgResult();
    // A failure leaves the keyword table unchanged, so the next save compares the rows with the
    // old table again.
    if (!result || !result->IsHttpOk())
    {
        FailSave(wxString::FromUTF8(SettingsSaveFailedPrefix), answer);
        return;
    }
    if (m_sentKeywords)
        m_sentKeywords->WriteTo(*IMClient::Instance()->GetKeyWordReplyManager(), m_sentAutoReply);
    CountReply();
}

void SettingsDialog::OnNoticesSaved(IMsg* answer)
{
    IMsgResult* result = answer->GetMsgResult();
    if (!result || !result->IsHttpOk())
    {
        FailSave(wxString::FromUTF8(SettingsSaveFailedPrefix), answer);
        return;
    }
    // The choices become the stored ones only now that the server has accepted them, which is what
    // the next comparison works against.
    m_notices.Keep(m_sentNoticeChoices);
    CountReply();
}

void SettingsDialog::OnShuntSaved(IMsg* answer)
{
    IMsgResult* result = answer->GetMsgResult();
    if (!result || !result->IsHttpOk())
    {
        FailSave(wxString::FromUTF8("保存分流信息失败："), answer);
        return;
    }
    // No local copy is updated here; the answer only has to be counted.
    CountReply();
}

void SettingsDialog::CountReply()
{
    // Count tells whether the window may close now; until then it stays as it is.
    if (m_save.Count())
        Close();
}

// The edits stay in the fields: the window comes back as the merchant left it, with the tip.
void SettingsDialog::FailSave(const wxString& prefix, IMsg* answer)
{
    IMsgResult* result = answer->GetMsgResult();
    // A window that is already closing must not be shown again by a late answer.
    if (m_closing)
        return;
    Show();
    // The tip is modal, so the buttons come back only after the merchant has dismissed it. When no
    // result is attached, the prefix stands alone.
    ShowTip(prefix + (result ? result->GetErrorInfo() : wxString()));
    EnableButtons(true);
    Layout();
}

// ---- Closing ----

void SettingsDialog::ProcessClose()
{
    CountCloseRequest();
}

void SettingsDialog::OnClose(wxCloseEvent& event)
{
    // Reached through wxWindow::Close at the end of Close. A request from elsewhere finds
    // m_closing false, is vetoed and goes through CountCloseRequest; if that leads to Close, this
    // handler is entered a second time and destroys the window.
    if (m_closing)
    {
        Destroy();
        return;
    }
    event.Veto();
    CountCloseRequest();
}

void SettingsDialog::CountCloseRequest()
{
    // A close request passes through the same counter as a save answer.
    if (m_save.Count())
        Close();
    else
        Hide();  // the answers still out close the window when they succeed
}

void SettingsDialog::Close()
{
    // An open tip has this window as its parent and its modal loop is still on the stack, so the
    // request is only noted and ShowTip carries it out later.
    if (m_tipsOpen > 0)
    {
        m_closeAfterTip = true;
        return;
    }
    if (m_closing)
        return;
    // Set before wxWindow::Close, because OnClose destroys the window only when it finds this
    // flag; it also makes a repeated call return above.
    m_closing = true;
    MainUi::Instance()->Send(BAR_CMD_SETTINGS_CLOSED);
    // Leaves the bus before destruction begins, so that no further command is delivered to a
    // window on its way out.
    MainUi::Instance()->RemoveModule(this);
    // Qualified because this class's own Close hides the inherited one. The true argument forces
    // the close, so it cannot be vetoed.
    wxWindow::Close(true);
}

void SettingsDialog::OnCancelClicked(wxCommandEvent&)
{
    // Closes without consulting the save counter, and the edits in the fields are dropped.
    Close();
}

void SettingsDialog::ShowTip(const wxString& text)
{
    // A counter, not a flag: while one tip runs its loop, a second failed answer can open another
    // on top.
    ++m_tipsOpen;
    {
        // The inner block destroys the tip before the count goes down.
        UserTipDialog tip(this);
        tip.SetPlainMessage(text);
        tip.SetFirstButtonLabel(wxString::FromUTF8("确定"));
        tip.ShowModal();
    }
    --m_tipsOpen;
    // Only the last tip to end carries out a postponed close. It does so through CallAfter,
    // because callers such as FailSave still use this window after ShowTip returns.
    if (m_tipsOpen == 0 && m_closeAfterTip)
    {
        m_closeAfterTip = false;
        CallAfter([this] { Close(); });
    }
}

void SettingsDialog::ShowMessageLabel(const wxString& text)
{
    // The text appears inside the window without a modal loop; Layout makes room for the label.
    m_messageLabel->SetLabelText(text);
    m_messageLabel->Show();
    Layout();
}

void SettingsDialog::EnableButtons(bool enable)
{
    m_saveButton->Enable(enable);
    m_cancelButton->Enable(enable);
}

// ---- Event filter ----

int SettingsDialog::FilterEvent(wxEvent& event)
{
    // An event filter sees the events of the whole application, so it steps aside unless this
    // window is shown and in front. Returning -1 lets normal processing continue.
    if (m_closing || !IsShown() || !WindowStacking::IsForeground(*this))
        return -1;
    // Null when the event does not come from a window; the helpers below accept that.
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL)
        return FilterWheel(static_cast<wxMouseEvent&>(event), source);
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP)
        return FilterLeftButton(source);
    return -1;
}

int SettingsDialog::FilterWheel(wxMouseEvent& event, wxWindow* source)
{
    // The order decides who gets the wheel: a visible phrase or usage page takes it wherever the
    // pointer is, while the scrolled pages take it only from a window within them. The phrase
    // panel's own result is passed on.
    if (m_phrasePanel && m_phrasePanel->IsShown())
        return m_phrasePanel->ForwardMouseWheel(event);
    if (m_usagePanel->IsShown())
    {
        m_usagePanel->ForwardMouseEvent(event);
        // Ends processing, since the usage panel has already received the event.
        return 1;
    }
    // The welcome editor scrolls its own text.
    if (IsWithin(source, m_welcomeEditor))
        return -1;
    if (m_remindPage->IsShown() && IsWithin(source, m_remindScrolled))
        return m_remindScrollBar->ProcessMouseWheel(event);
    if (m_replyScrolled->IsShownOnScreen() && IsWithin(source, m_replyScrolled))
        return m_replyScrollBar->ProcessMouseWheel(event);
    return -1;
}

// Over the page itself or any field on it.
bool SettingsDialog::IsWithin(wxWindow* source, wxWindow* area)
{
    // Walks up the parents, so a field nested at any depth counts; a null source gives false at
    // once.
    for (wxWindow* window = source; window; window = window->GetParent())
        if (window == area)
            return true;
    return false;
}

// A scrolled window, or the panel a scrolled page keeps its fields on.
bool SettingsDialog::IsScrolledBackground(wxWindow* window) const
{
    // Compares class records, so any window reporting the same class as the reply page's scrolled
    // window matches, not just that one.
    return window && (window->GetClassInfo() == m_replyScrolled->GetClassInfo() || window == m_remindContent ||
                      window == m_replyContent);
}

int SettingsDialog::FilterLeftButton(wxWindow* source)
{
    if (!source)
        return -1;
    // Returning 1 ends processing, so a click on the bare background does not reach the toolkit's
    // own handling.
    if (IsScrolledBackground(source))
        return 1;
    // The toolkit scrolls a clicked field into view; the thin bar keeps the position.
    if (IsScrolledBackground(source->GetParent()))
        m_replyScrolled->Scroll(0, m_replyScrollBar->GetScrollY() / SettingsScrollStep);
    // The click still goes to the field; only the page's position was set again beforehand.
    return -1;
}
