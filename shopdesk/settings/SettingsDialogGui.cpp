/*
 * Builds the settings window: a navigation list beside a column of pages, the save bar beneath
 * them and a loading panel in the same sizer. The constructor creates the controls first and binds
 * events afterwards, because binding goes through the member pointers that the build methods fill.
 * The pages share one column in which hidden windows take no room, so pages are switched by
 * showing one and hiding the rest. Handlers that SettingsDialog overrides run there, although they
 * are bound here.
 */
#include "settings/SettingsDialogGui.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "EqualSizeButtonGroup.h"
#include "GroupListBox.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "ScrolledPanel.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"
#include "settings/TextLimit.h"

namespace
{

const wxSize SettingsChoiceSize(64, -1);
constexpr int SettingsNavigationWidth = 160;
constexpr int SettingsPageIndent = 20;
// The limits from here to SettingsLongLimit are written out again in the first texts of the
// counters ("0/35", "0/30", "0/200") and in the hint above the keyword table. A limit changed only
// here leaves the window showing the old number.
constexpr int SettingsSignatureLimit = 35;
constexpr int SettingsReplyLimit = 30;
constexpr int SettingsKeywordLimit = 30;
constexpr int SettingsLongLimit = 200;
constexpr int SettingsSpinMinimum = 0;
constexpr int SettingsSpinMaximum = 1000;
constexpr int SettingsSpinInitial = 20;
// A reply field covers columns 1 to 30 of the keyword table, and its header sits in column 15,
// inside that span. With a span below 15 the header would stand to the right of the fields.
constexpr int SettingsKeywordReplySpan = 30;
constexpr int SettingsKeywordReplyHeaderColumn = 15;
constexpr int SettingsScrollRate = 5;
// The hints end in blanks that keep the counters beside them at the same place.
const char* const SettingsBusyHint =
    "* 此提示将在您状态为“忙碌”时自动回复给对方，您可以自由定义或使用默认提示                  ";
const char* const SettingsAwayHint =
    "* 此提示将在您状态为“离开”时自动回复给对方，您可以自由定义或使用默认提示                  ";
} // namespace

// The order counts: the controls have to exist before Connect binds them and before they are named
// for focus, saving and escape. The sizer is set without Fit, so the window keeps the size the
// caller passed.
SettingsDialogGui::SettingsDialogGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
    : BorderlessDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* windowSizer = new wxBoxSizer(wxVERTICAL);
    windowSizer->Add(0, 9, 0, wxEXPAND, 0);
    // Both panels have proportion 1 in the same sizer. Shown together they split the height; with
    // one hidden, the other gets all of it at the next layout. Neither is hidden here, so that
    // choice is left to the derived class.
    BuildContentPanel(windowSizer);
    BuildLoadingPanel(windowSizer);
    SetSizer(windowSizer);
    Layout();
    // With wxID_ANY each timer gets an id of its own, yet both report to OnTimer, which is bound
    // without an id. The handler has to ask the event which timer fired.
    m_firstTimer.SetOwner(this, wxID_ANY);
    m_secondTimer.SetOwner(this, wxID_ANY);
    Centre(wxBOTH);
    Connect();
    SetInitialFocus(m_autoStartCheck);
    SetDefaultItem(m_saveButton);
    SetEscapeButton(m_cancelButton);
}

// The derived part is already gone here, but the child controls still exist, since wxWidgets
// deletes them in the destructor of the base window. Unbinding now keeps an event raised while
// they go, such as a lost focus, from reaching a half-destroyed object.
SettingsDialogGui::~SettingsDialogGui()
{
    Disconnect();
}

// m_contentPanel and m_pageColumn have to exist before the first page is built, since a page takes
// the one as its parent and adds itself to the other. The calls run in the order of the column
// from top to bottom, so the bottom bar comes last and stays under whichever page is shown.
void SettingsDialogGui::BuildContentPanel(wxBoxSizer* windowSizer)
{
    m_contentPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_contentPanel->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::White));
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    m_navigationList = new VHeightListBox(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxVSCROLL | wxHSCROLL);
    // Equal minimum and maximum hold the list at 160 pixels whatever its entries need; the page
    // column has proportion 1 and takes the rest.
    m_navigationList->SetMinSize(wxSize(SettingsNavigationWidth, -1));
    m_navigationList->SetMaxSize(wxSize(SettingsNavigationWidth, -1));
    content->Add(m_navigationList, 0, wxEXPAND, 0);

    m_pageColumn = new wxBoxSizer(wxVERTICAL);
    BuildBasicPage();
    BuildRemindPage();
    BuildReplyPage();
    BuildSparePhrasePage();
    // This container and the one after it are empty places in the column. A panel put into one
    // needs the container as its parent and has to be added to the container's sizer.
    m_phraseContainer = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_phraseContainerSizer = new wxBoxSizer(wxVERTICAL);
    m_phraseContainer->SetSizer(m_phraseContainerSizer);
    m_pageColumn->Add(m_phraseContainer, 1, wxEXPAND, 0);
    m_usageContainer = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_usageContainerSizer = new wxBoxSizer(wxVERTICAL);
    m_usageContainer->SetSizer(m_usageContainerSizer);
    m_pageColumn->Add(m_usageContainer, 1, wxEXPAND | wxRIGHT, 2);
    BuildBottomBar();
    content->Add(m_pageColumn, 1, wxEXPAND, 0);

    m_contentPanel->SetSizer(content);
    content->Fit(m_contentPanel);
    windowSizer->Add(m_contentPanel, 1, wxEXPAND, 0);
}

// Returns a row holding one label and hands the label out through the reference, so that the
// caller can hide it later. The parent window owns the label at once, but the row has no owner
// until the caller adds it to another sizer. The text must be UTF-8, as FromUTF8 gives an empty
// string for invalid bytes.
wxBoxSizer* SettingsDialogGui::HeadingRow(wxWindow* parent, const char* text, wxStaticText*& heading, int flags,
                                          int border)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    heading = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
    row->Add(heading, 0, flags, border);
    return row;
}

void SettingsDialogGui::BuildBasicPage()
{
    m_basicPage = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_basicPage->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::White));
    m_basicSizer = new wxBoxSizer(wxVERTICAL);
    m_basicSizer->Add(0, 20, 0, wxEXPAND, 0);

    wxBoxSizer* statusRow = HeadingRow(m_basicPage, "状态设置", m_statusHeading, wxBOTTOM, 5);
    statusRow->Add(new wxBoxSizer(wxVERTICAL), 1, wxEXPAND | wxFIXED_MINSIZE | wxALL, 1);
    m_basicSizer->Add(statusRow, 0, wxEXPAND, 0);

    m_autoStartCheck = new ShapedCheckBox(m_basicPage, wxID_ANY, wxString::FromUTF8("开机自动启动"));
    m_basicSizer->Add(m_autoStartCheck, 0, wxTOP | wxBOTTOM, 5);
    BuildStatusGrid();
    m_basicSizer->Add(m_statusGrid, 0, wxEXPAND | wxBOTTOM, 5);

    m_personalHeading = new wxStaticText(m_basicPage, wxID_ANY, wxString::FromUTF8("个性设置"));
    m_personalHeading->Hide();
    m_basicSizer->Add(m_personalHeading, 0, wxBOTTOM, 5);
    auto* signatureRow = new wxBoxSizer(wxHORIZONTAL);
    m_signatureLabel = new wxStaticText(m_basicPage, wxID_ANY, wxString::FromUTF8("个性签名："));
    m_signatureText = new wxTextCtrl(m_basicPage, wxID_ANY);
    TextLimit::Apply(m_signatureText, SettingsSignatureLimit);
    m_signatureCounter = new wxStaticText(m_basicPage, wxID_ANY, " 0/35");
    signatureRow->Add(m_signatureLabel, 0, wxALL, 5);
    signatureRow->Add(m_signatureText, 1, wxEXPAND | wxALL, 5);
    signatureRow->Add(m_signatureCounter, 0, wxALL, 5);
    // The casts give the braced list one element type, which cannot be deduced from mixed
    // pointers. With all three hidden the row counts as not shown, so neither it nor its border of
    // 15 takes any room.
    for (wxWindow* hidden : {static_cast<wxWindow*>(m_signatureLabel), static_cast<wxWindow*>(m_signatureText),
                             static_cast<wxWindow*>(m_signatureCounter)})
        hidden->Hide();
    m_basicSizer->Add(signatureRow, 0, wxEXPAND | wxBOTTOM, 15);
    m_basicSizer->Add(new wxBoxSizer(wxVERTICAL), 0, wxEXPAND, 0);

    m_transferHeadingRow = HeadingRow(m_basicPage, "转接设置", m_transferHeading);
    m_basicSizer->Add(m_transferHeadingRow, 0, wxEXPAND | wxFIXED_MINSIZE, 0);
    m_askAboutCheck = new ShapedCheckBox(m_basicPage, wxID_ANY, wxString::FromUTF8("咨询转入时询问我是否接受"));
    m_basicSizer->Add(m_askAboutCheck, 0, wxTOP | wxBOTTOM, 5);
    m_shortcutHeadingRow = HeadingRow(m_basicPage, "快捷键设置", m_shortcutHeading);
    m_basicSizer->Add(m_shortcutHeadingRow, 0, wxEXPAND | wxFIXED_MINSIZE, 0);
    m_escCloseCheck = new ShapedCheckBox(m_basicPage, wxID_ANY, wxString::FromUTF8("Esc 关闭当前对话框"));
    m_basicSizer->Add(m_escCloseCheck, 0, wxTOP | wxBOTTOM, 5);

    m_basicPage->SetSizer(m_basicSizer);
    m_basicSizer->Fit(m_basicPage);
    m_pageColumn->Add(m_basicPage, 1, wxEXPAND | wxLEFT, SettingsPageIndent);
}

// The grid fills seven columns from left to right, so a control's place follows from the number of
// cells before it. Row one is a label, a choice and five empty texts (2 + 5 = 7); row two is a
// label, the spin control, four spacers and a text (2 + 4 + 1 = 7). Row three begins with the busy
// check box and ends after four cells. One cell more or less shifts everything behind it.
void SettingsDialogGui::BuildStatusGrid()
{
    m_statusGrid = new wxFlexGridSizer(0, 7, 0, 0);
    m_logonStatusLabel = new wxStaticText(m_basicPage, wxID_ANY, wxString::FromUTF8("默认登录状态为"));
    m_statusGrid->Add(m_logonStatusLabel, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_logonStatusChoice = new wxChoice(m_basicPage, wxID_ANY, wxDefaultPosition, SettingsChoiceSize, 0, nullptr);
    m_statusGrid->Add(m_logonStatusChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    for (int cell = 0; cell < 5; ++cell)
        m_statusGrid->Add(new wxStaticText(m_basicPage, wxID_ANY, wxString()), 0, wxALL, 5);

    m_serviceTotalLabel = new wxStaticText(m_basicPage, wxID_ANY, wxString::FromUTF8("最大服务人数为"));
    m_statusGrid->Add(m_serviceTotalLabel, 0, wxALIGN_CENTER_VERTICAL, 0);
    // The range is 0 to 1000 and the start value 20; with wxSP_WRAP, stepping up from 1000 leads
    // to 0. wxTE_PROCESS_ENTER makes Enter an event of this control, so it does not press the
    // default button from here.
    m_serviceTotalSpin = new wxSpinCtrl(m_basicPage, wxID_ANY, wxString(), wxDefaultPosition, SettingsChoiceSize,
                                        wxSP_ARROW_KEYS | wxSP_WRAP | wxTE_PROCESS_ENTER, SettingsSpinMinimum,
                                        SettingsSpinMaximum, SettingsSpinInitial);
    m_serviceTotalSpin->SetMinSize(SettingsChoiceSize);
    m_statusGrid->Add(m_serviceTotalSpin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // Spacers count as cells: these four carry the text after them to the seventh column.
    m_statusGrid->Add(20, 0, 1, wxEXPAND, 0);
    for (int cell = 0; cell < 3; ++cell)
        m_statusGrid->Add(0, 0, 1, wxEXPAND, 0);
    m_serviceTotalAfter = new wxStaticText(m_basicPage, wxID_ANY, wxString());
    m_statusGrid->Add(m_serviceTotalAfter, 0, wxALL, 5);

    m_busySettingCheck = new ShapedCheckBox(m_basicPage, wxID_ANY, wxString::FromUTF8("不使用电脑"));
    m_statusGrid->Add(m_busySettingCheck, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_busyMinutesChoice = new wxChoice(m_basicPage, wxID_ANY, wxDefaultPosition, SettingsChoiceSize, 0, nullptr);
    m_statusGrid->Add(m_busyMinutesChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    m_busyMinutesAfter = new wxStaticText(m_basicPage, wxID_ANY, wxString::FromUTF8("后将状态变为“离开”"));
    m_statusGrid->Add(m_busyMinutesAfter, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_serviceLimitCheck = new wxCheckBox(m_basicPage, wxID_ANY, wxString::FromUTF8("接入人数达到"));
    m_serviceLimitCheck->Hide();
    m_statusGrid->Add(m_serviceLimitCheck, 0, wxALIGN_CENTER_VERTICAL, 0);
}

// Creates the scrolled window, the panel inside it and the separate bar beside it, and hands them
// out through the references. The returned sizer is not attached yet. The caller fills the content
// panel, calls FitScrolledContent and then sets the frame on the page, so that the page is
// measured with its content.
wxBoxSizer* SettingsDialogGui::BuildScrolledFrame(wxPanel* page, wxScrolledWindow*& scrolled, wxPanel*& content,
                                                  ScrolledPanel*& bar)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* frame = new wxBoxSizer(wxHORIZONTAL);
    scrolled = new wxScrolledWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    scrolled->SetScrollRate(SettingsScrollRate, SettingsScrollRate);
    scrolled->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    // A scroll step moves every direct child of the scrolled window, and GTK reports each hidden
    // one given a place as a critical; the pages keep hidden headings, so one shown panel holds
    // them and is the only child that moves.
    content = new wxPanel(scrolled, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    content->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    frame->Add(scrolled, 1, wxEXPAND | wxFIXED_MINSIZE, 0);
    bar = new ScrolledPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    bar->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    frame->Add(bar, 0, wxEXPAND | wxALL, 3);
    return frame;
}

// Call this once the column is filled, because Fit measures what it holds at that moment. The
// column lays out the controls on the content panel; the holder tells the scrolled window how
// large that panel is, and the scroll range comes from that. Proportion 1 with wxEXPAND lets the
// panel fill the window when the content is smaller.
void SettingsDialogGui::FitScrolledContent(wxScrolledWindow* scrolled, wxPanel* content, wxSizer* column)
{
    content->SetSizer(column);
    column->Fit(content);
    auto* holder = new wxBoxSizer(wxVERTICAL);
    holder->Add(content, 1, wxEXPAND, 0);
    scrolled->SetSizer(holder);
    holder->Fit(scrolled);
}

// The controls have m_remindContent as parent and not the page, since they scroll only as part of
// that panel. The notice and distribution panels start without rows and keep their sizers in
// members. After rows are added the content needs a new layout, or the scroll range stays that of
// the empty panels.
void SettingsDialogGui::BuildRemindPage()
{
    m_remindPage = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_remindPage->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::White));
    wxBoxSizer* frame = BuildScrolledFrame(m_remindPage, m_remindScrolled, m_remindContent, m_remindScrollBar);
    wxPanel* parent = m_remindContent;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(0, 20, 0, wxEXPAND, 0);
    column->Add(HeadingRow(parent, "消息提醒", m_remindHeading, wxBOTTOM, 5), 0, wxEXPAND | wxFIXED_MINSIZE, 0);

    m_remindRow = new wxBoxSizer(wxHORIZONTAL);
    m_remindLabel = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8("新消息提醒："));
    m_remindRow->Add(m_remindLabel, 0, wxRIGHT | wxBOTTOM, 5);
    m_remindOnAccessRadio = new ShapedRadioButton(parent, wxID_ANY, wxString::FromUTF8("用户接入时"));
    m_remindRow->Add(m_remindOnAccessRadio, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_remindOnMessageRadio = new ShapedRadioButton(parent, wxID_ANY, wxString::FromUTF8("用户留言时"));
    m_remindOnMessageRadio->SetValue(true);
    m_remindRow->Add(m_remindOnMessageRadio, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    column->Add(m_remindRow, 0, wxEXPAND, 0);
    m_audioCheck = new ShapedCheckBox(parent, wxID_ANY, wxString::FromUTF8("收到新消息时声音提醒"));
    column->Add(m_audioCheck, 0, wxALL, 5);

    m_noticeSection = new wxBoxSizer(wxVERTICAL);
    // HeadingRow sets m_noticeHeading, so the heading can be hidden only after this call. While
    // heading and panel are both hidden the section takes no room.
    m_noticeHeadingRow = HeadingRow(parent, "通知推送", m_noticeHeading, wxBOTTOM, 5);
    m_noticeHeading->Hide();
    m_noticeSection->Add(m_noticeHeadingRow, 0, wxEXPAND, 0);
    m_noticePanel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_noticeSizer = new wxBoxSizer(wxVERTICAL);
    m_noticePanel->SetSizer(m_noticeSizer);
    m_noticePanel->Hide();
    m_noticeSection->Add(m_noticePanel, 0, wxEXPAND | wxALL, 5);
    column->Add(m_noticeSection, 0, wxEXPAND | wxFIXED_MINSIZE, 0);

    m_shuntSection = new wxBoxSizer(wxVERTICAL);
    m_shuntSection->Add(HeadingRow(parent, "分流设置", m_shuntHeading), 0, wxEXPAND, 0);
    m_shuntHeading->Hide();
    m_shuntCheck = new ShapedCheckBox(parent, wxID_ANY, wxString::FromUTF8("当所有账号均未登录IM，将咨询定向分流给："));
    m_shuntCheck->Hide();
    m_shuntSection->Add(m_shuntCheck, 0, 0, 0);
    m_shuntPanel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Two columns and as many rows as needed: five entries take three rows.
    m_shuntGrid = new wxGridSizer(0, 2, 0, 0);
    m_shuntPanel->SetSizer(m_shuntGrid);
    // Rows keep their own height: a few accounts stay together under the check box.
    m_shuntSection->Add(m_shuntPanel, 0, wxEXPAND | wxALL, 5);
    column->Add(m_shuntSection, 1, wxEXPAND, 0);

    FitScrolledContent(m_remindScrolled, parent, column);
    m_remindPage->SetSizer(frame);
    frame->Fit(m_remindPage);
    m_remindPage->Hide();
    m_pageColumn->Add(m_remindPage, 1, wxEXPAND | wxLEFT, SettingsPageIndent);
}

// The page is a grid of two columns, a growing one for fields and a narrow one for counters and
// fillers. Cells fill in order, so each step has to add them in pairs: checkRow and replyRow add a
// box and an empty cell, a long text adds its field and its counter. A single cell too many would
// put later fields in the narrow column.
void SettingsDialogGui::BuildReplyPage()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_replyPage = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_replyPage->SetBackgroundColour(theme->GetColor(ThemeColour::White));
    wxBoxSizer* frame = BuildScrolledFrame(m_replyPage, m_replyScrolled, m_replyContent, m_replyScrollBar);
    wxPanel* parent = m_replyContent;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(0, 20, 0, wxEXPAND, 0);
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->AddGrowableCol(0);
    auto emptyCell = [&](int border) {
        grid->Add(new wxStaticText(parent, wxID_ANY, wxString()), 0, border ? wxALL : 0, border);
    };
    auto checkRow = [&](const char* text, wxStaticText*& heading, ShapedCheckBox*& check) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        heading = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text));
        heading->Hide();
        box->Add(heading, 0, wxBOTTOM, 5);
        check = new ShapedCheckBox(parent, wxID_ANY, wxString::FromUTF8(text));
        box->Add(check, 0, wxBOTTOM, 5);
        grid->Add(box, 1, wxEXPAND, 0);
        emptyCell(0);
    };
    // Puts a field and the line beneath it into one cell and hands the field, hint and counter out
    // through the references, where Connect and later code find them. The counter begins where the
    // hint ends, so its position depends on the width of the hint.
    auto replyRow = [&](wxTextCtrl*& text, const char* hint, wxStaticText*& hintText, const char* counter,
                        wxStaticText*& counterText) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        text = new wxTextCtrl(parent, wxID_ANY);
        TextLimit::Apply(text, SettingsReplyLimit);
        text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        box->Add(text, 0, wxEXPAND | wxBOTTOM, 5);
        auto* hintRow = new wxBoxSizer(wxHORIZONTAL);
        hintText = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(hint));
        hintText->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
        hintRow->Add(hintText, 0, wxEXPAND | wxBOTTOM, 15);
        counterText = new wxStaticText(parent, wxID_ANY, counter);
        hintRow->Add(counterText, 1, wxEXPAND | wxBOTTOM, 5);
        box->Add(hintRow, 0, wxEXPAND, 0);
        grid->Add(box, 1, wxEXPAND, 0);
        emptyCell(5);
    };

    checkRow("欢迎语", m_welcomeHeading, m_welcomeCheck);
    m_welcomeEditor = new MessageEditCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
    grid->Add(m_welcomeEditor, 1, wxEXPAND | wxALL, 5);
    emptyCell(5);
    auto* counterBox = new wxBoxSizer(wxVERTICAL);
    m_welcomeCounter = new wxStaticText(parent, wxID_ANY, "0/200", wxDefaultPosition, wxSize(50, -1));
    counterBox->Add(m_welcomeCounter, 0, wxALIGN_RIGHT | wxALL, 5);
    grid->Add(counterBox, 1, wxEXPAND, 0);
    emptyCell(5);
    checkRow("忙碌提示", m_busyMsgHeading, m_busyMsgCheck);
    replyRow(m_busyMsgText, SettingsBusyHint, m_busyMsgHint, " 0/30", m_busyMsgCounter);
    checkRow("离开提示", m_awayMsgHeading, m_awayMsgCheck);
    replyRow(m_awayMsgText, SettingsAwayHint, m_awayMsgHint, "0/30", m_awayMsgCounter);

    auto* autoReplyBox = new wxBoxSizer(wxVERTICAL);
    m_autoReplyHeading = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8("自动回复"));
    m_autoReplyHeading->Hide();
    autoReplyBox->Add(m_autoReplyHeading, 0, wxALL, 5);
    m_autoReplyCheck = new ShapedCheckBox(parent, wxID_ANY, wxString::FromUTF8("自动回复"));
    autoReplyBox->Add(m_autoReplyCheck, 0, wxBOTTOM, 5);
    m_autoReplyHint =
        new wxStaticText(parent, wxID_ANY, wxString::FromUTF8("* IM将精确判断关键字并自动回复。关键字不超过30字，内容不超过200字"));
    m_autoReplyHint->SetForegroundColour(theme->GetColor(ThemeColour::SecondaryText));
    autoReplyBox->Add(m_autoReplyHint, 0, wxEXPAND | wxBOTTOM, 5);
    grid->Add(autoReplyBox, 1, wxEXPAND, 0);
    emptyCell(5);
    BuildKeywordTable(parent, grid);
    emptyCell(5);

    auto* askBox = new wxBoxSizer(wxVERTICAL);
    m_askCommentHeading = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8("邀评话术"));
    m_askCommentHeading->Hide();
    askBox->Add(m_askCommentHeading, 0, wxBOTTOM, 5);
    m_askCommentCheck = new wxCheckBox(parent, wxID_ANY, wxString::FromUTF8("邀评话术"));
    askBox->Add(m_askCommentCheck, 0, wxBOTTOM, 5);
    grid->Add(askBox, 1, wxEXPAND, 0);
    emptyCell(0);
    // Field and counter join their vectors in the same pass, so one index leads to both, and in
    // BindAskComments to the handler as well: index 0 belongs to OnAskCommentText1.
    for (int field = 0; field < AskCommentFields; ++field)
    {
        auto* box = new wxBoxSizer(wxVERTICAL);
        auto* text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        TextLimit::Apply(text, SettingsLongLimit);
        text->SetMinSize(wxSize(-1, 70));
        box->Add(text, 0, wxEXPAND | wxBOTTOM, 15);
        grid->Add(box, 1, wxEXPAND, 0);
        auto* counter = new wxStaticText(parent, wxID_ANY, "0/200", wxDefaultPosition, wxSize(50, -1));
        grid->Add(counter, 0, wxALIGN_BOTTOM | wxALL, 5);
        m_askCommentTexts.push_back(text);
        m_askCommentCounters.push_back(counter);
    }

    column->Add(grid, 0, wxEXPAND, 0);
    FitScrolledContent(m_replyScrolled, parent, column);
    m_replyPage->SetSizer(frame);
    frame->Fit(m_replyPage);
    m_pageColumn->Add(m_replyPage, 1, wxEXPAND | wxLEFT, SettingsPageIndent);
}

// Row 0 holds the headers, so table row r has index r - 1 in m_keywordTexts and m_replyTexts: the
// fields in row 1 are at index 0. Both vectors have to grow together, because an index stands for
// one pair of keyword and reply.
void SettingsDialogGui::BuildKeywordTable(wxWindow* parent, wxFlexGridSizer* grid)
{
    m_keywordTable = new wxGridBagSizer(0, 0);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    auto* keywordHeader = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8("关键字"), wxDefaultPosition, wxDefaultSize,
                                           wxALIGN_CENTRE_HORIZONTAL);
    keywordHeader->SetForegroundColour(grey);
    m_keywordTable->Add(keywordHeader, wxGBPosition(0, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);
    auto* replyHeader = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8("回复内容"));
    replyHeader->SetForegroundColour(grey);
    m_keywordTable->Add(replyHeader, wxGBPosition(0, SettingsKeywordReplyHeaderColumn), wxGBSpan(1, 1),
                        wxEXPAND | wxALL, 5);
    for (int row = 1; row <= KeywordRowCount; ++row)
    {
        auto* keyword = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        TextLimit::Apply(keyword, SettingsKeywordLimit);
        m_keywordTable->Add(keyword, wxGBPosition(row, 0), wxGBSpan(1, 1), wxEXPAND | wxALL, 5);
        auto* reply = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        TextLimit::Apply(reply, SettingsLongLimit);
        m_keywordTable->Add(reply, wxGBPosition(row, 1), wxGBSpan(1, SettingsKeywordReplySpan), wxEXPAND | wxALL, 5);
        m_keywordTexts.push_back(keyword);
        m_replyTexts.push_back(reply);
    }
    // Extra width is split equally between the keyword column and the first reply column. The
    // other columns do not grow, but since a reply spans column 1 as well, its field widens with
    // it.
    m_keywordTable->AddGrowableCol(0);
    m_keywordTable->AddGrowableCol(1);
    grid->Add(m_keywordTable, 1, wxEXPAND, 0);
}

// Builds a page with tabs and lists and leaves it hidden; m_phraseContainer is a separate place in
// the column. Connect and Disconnect use the two buttons made here, so the page has to be built
// even while it is not shown.
void SettingsDialogGui::BuildSparePhrasePage()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_sparePhrasePage = new wxPanel(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_sparePhrasePage->SetBackgroundColour(theme->GetColor(ThemeColour::SparePageFrame));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxPanel(m_sparePhrasePage, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    inner->SetBackgroundColour(theme->GetColor(ThemeColour::SparePage));
    inner->SetMinSize(wxSize(350, -1));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_spareTabs = new EqualSizeButtonGroup(inner, wxID_ANY);
    m_spareTabs->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    m_spareTabs->SetMaxSize(wxSize(200, -1));
    top->Add(m_spareTabs, 5, wxEXPAND, 0);
    top->AddStretchSpacer(1);
    m_spareStatusText = new wxStaticText(inner, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, -1), wxALIGN_RIGHT);
    m_spareStatusText->SetMinSize(wxSize(80, -1));
    m_spareStatusText->SetForegroundColour(theme->GetColor(ThemeColour::StatusRed));
    top->Add(m_spareStatusText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_spareSyncButton = new RoundedCornerButton(inner, wxID_ANY, wxString::FromUTF8("同步"));
    top->Add(m_spareSyncButton, 0, wxALL, 5);
    m_spareNewButton = new RoundedCornerButton(inner, wxID_ANY, wxString::FromUTF8("+新建"), wxDefaultPosition,
                                               wxDefaultSize, wxBORDER_NONE);
    m_spareNewButton->Hide();
    top->Add(m_spareNewButton, 0, wxALL, 5);
    column->Add(top, 1, wxEXPAND, 0);
    // The first two lists are hidden, so the third, at index 2, shares the height with the row
    // above it, both having proportion 1. Showing another list without hiding this one would
    // divide the height again.
    for (int list = 0; list < 3; ++list)
    {
        auto* groups = new GroupListBox(inner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL);
        if (list < 2)
            groups->Hide();
        column->Add(groups, 1, wxEXPAND, 0);
        m_spareLists.push_back(groups);
    }
    inner->SetSizer(column);
    column->Fit(inner);
    // The margin of one pixel lets the colour of the outer panel show around the inner one as a
    // frame.
    outer->Add(inner, 1, wxEXPAND | wxALL, 1);
    m_sparePhrasePage->SetSizer(outer);
    outer->Fit(m_sparePhrasePage);
    m_sparePhrasePage->Hide();
    m_pageColumn->Add(m_sparePhrasePage, 1, wxEXPAND, 0);
}

// The bar belongs to the column and not to a page, so it stays while pages change. The label
// starts empty. As the bar is aligned to the right, a text makes it grow to the left and the
// buttons keep their place, once the column has been laid out again.
void SettingsDialogGui::BuildBottomBar()
{
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    m_messageLabel = new wxStaticText(m_contentPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      wxALIGN_CENTRE_HORIZONTAL);
    m_messageLabel->SetForegroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::StatusRed));
    bar->Add(m_messageLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_saveButton = new RoundedCornerButton(m_contentPanel, wxID_ANY, wxString::FromUTF8("保存"));
    bar->Add(m_saveButton, 0, wxALL, 5);
    m_cancelButton = new RoundedCornerButton(m_contentPanel, wxID_ANY, wxString::FromUTF8("取消"));
    bar->Add(m_cancelButton, 0, wxALL, 5);
    m_pageColumn->Add(bar, 0, wxALIGN_RIGHT | wxTOP | wxBOTTOM, 5);
}

// Spacer, row and spacer have equal weight, so in a panel 300 pixels high the label's row covers
// 100 to 200. By default SetLabel resizes a static text to its new content, so a layout has to
// follow before a new text is centred across the panel.
void SettingsDialogGui::BuildLoadingPanel(wxBoxSizer* windowSizer)
{
    m_loadingPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_loadingPanel->SetBackgroundColour(ThemeProvider::Instance()->GetColor(ThemeColour::White));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer(1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_loadingLabel = new wxStaticText(m_loadingPanel, wxID_ANY, "MyLabel", wxDefaultPosition, wxDefaultSize,
                                      wxALIGN_CENTRE_HORIZONTAL);
    row->Add(m_loadingLabel, 1, wxEXPAND | wxALL, 5);
    column->Add(row, 1, wxEXPAND, 0);
    column->AddStretchSpacer(1);
    m_loadingPanel->SetSizer(column);
    column->Fit(m_loadingPanel);
    windowSizer->Add(m_loadingPanel, 1, wxEXPAND, 0);
}

// Each Bind here has a counterpart in Disconnect with the same event, method and object, so a new
// one has to go into both. A pointer to a virtual method is resolved when the event arrives, which
// is why overrides run even though this is called from the base constructor.
void SettingsDialogGui::Connect()
{
    Bind(wxEVT_CLOSE_WINDOW, &SettingsDialogGui::OnClose, this);
    Bind(wxEVT_INIT_DIALOG, &SettingsDialogGui::OnInitDialog, this);
    m_autoStartCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAutoStartChecked, this);
    // Focus events do not travel up to parent windows, so binding them on the dialog would miss
    // this control.
    m_serviceTotalSpin->Bind(wxEVT_KILL_FOCUS, &SettingsDialogGui::OnServiceTotalKillFocus, this);
    m_busySettingCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnBusySettingChecked, this);
    m_serviceLimitCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnServiceLimitChecked, this);
    m_signatureText->Bind(wxEVT_SET_FOCUS, &SettingsDialogGui::OnSignatureSetFocus, this);
    // wxEVT_TEXT follows SetValue as well as typing, so filling the field from code runs the
    // handler too; ChangeValue sets a text without the event.
    m_signatureText->Bind(wxEVT_TEXT, &SettingsDialogGui::OnSignatureText, this);
    // The window being painted is the scrolled one, not the dialog. A paint handler has to create
    // its wxPaintDC on that window or skip the event.
    m_remindScrolled->Bind(wxEVT_PAINT, &SettingsDialogGui::OnRemindPagePaint, this);
    m_remindOnAccessRadio->Bind(wxEVT_RADIOBUTTON, &SettingsDialogGui::OnRemindOnAccessSelected, this);
    m_remindOnMessageRadio->Bind(wxEVT_RADIOBUTTON, &SettingsDialogGui::OnRemindOnMessageSelected, this);
    m_shuntCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnShuntChecked, this);
    m_welcomeCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnWelcomeChecked, this);
    m_busyMsgCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnBusyMsgChecked, this);
    m_busyMsgText->Bind(wxEVT_SET_FOCUS, &SettingsDialogGui::OnBusyMsgSetFocus, this);
    m_busyMsgText->Bind(wxEVT_TEXT, &SettingsDialogGui::OnBusyMsgText, this);
    m_awayMsgCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAwayMsgChecked, this);
    m_awayMsgText->Bind(wxEVT_SET_FOCUS, &SettingsDialogGui::OnAwayMsgSetFocus, this);
    m_awayMsgText->Bind(wxEVT_TEXT, &SettingsDialogGui::OnAwayMsgText, this);
    m_autoReplyCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAutoReplyChecked, this);
    m_askCommentCheck->Bind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAskCommentChecked, this);
    BindAskComments(true);
    m_spareSyncButton->Bind(wxEVT_BUTTON, &SettingsDialogGui::OnPhraseSyncClicked, this);
    m_spareNewButton->Bind(wxEVT_BUTTON, &SettingsDialogGui::OnPhraseNewClicked, this);
    m_saveButton->Bind(wxEVT_BUTTON, &SettingsDialogGui::OnSaveClicked, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &SettingsDialogGui::OnCancelClicked, this);
    Bind(wxEVT_TIMER, &SettingsDialogGui::OnTimer, this);
}

// Unbind finds a binding by its event, method and handler object, so the entries must match those
// in Connect exactly. The control pointers are used here, which requires the child windows to be
// alive still.
void SettingsDialogGui::Disconnect()
{
    Unbind(wxEVT_CLOSE_WINDOW, &SettingsDialogGui::OnClose, this);
    Unbind(wxEVT_INIT_DIALOG, &SettingsDialogGui::OnInitDialog, this);
    m_autoStartCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAutoStartChecked, this);
    m_serviceTotalSpin->Unbind(wxEVT_KILL_FOCUS, &SettingsDialogGui::OnServiceTotalKillFocus, this);
    m_busySettingCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnBusySettingChecked, this);
    m_serviceLimitCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnServiceLimitChecked, this);
    m_signatureText->Unbind(wxEVT_SET_FOCUS, &SettingsDialogGui::OnSignatureSetFocus, this);
    m_signatureText->Unbind(wxEVT_TEXT, &SettingsDialogGui::OnSignatureText, this);
    m_remindScrolled->Unbind(wxEVT_PAINT, &SettingsDialogGui::OnRemindPagePaint, this);
    m_remindOnAccessRadio->Unbind(wxEVT_RADIOBUTTON, &SettingsDialogGui::OnRemindOnAccessSelected, this);
    m_remindOnMessageRadio->Unbind(wxEVT_RADIOBUTTON, &SettingsDialogGui::OnRemindOnMessageSelected, this);
    m_shuntCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnShuntChecked, this);
    m_welcomeCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnWelcomeChecked, this);
    m_busyMsgCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnBusyMsgChecked, this);
    m_busyMsgText->Unbind(wxEVT_SET_FOCUS, &SettingsDialogGui::OnBusyMsgSetFocus, this);
    m_busyMsgText->Unbind(wxEVT_TEXT, &SettingsDialogGui::OnBusyMsgText, this);
    m_awayMsgCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAwayMsgChecked, this);
    m_awayMsgText->Unbind(wxEVT_SET_FOCUS, &SettingsDialogGui::OnAwayMsgSetFocus, this);
    m_awayMsgText->Unbind(wxEVT_TEXT, &SettingsDialogGui::OnAwayMsgText, this);
    m_autoReplyCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAutoReplyChecked, this);
    m_askCommentCheck->Unbind(wxEVT_CHECKBOX, &SettingsDialogGui::OnAskCommentChecked, this);
    BindAskComments(false);
    m_spareSyncButton->Unbind(wxEVT_BUTTON, &SettingsDialogGui::OnPhraseSyncClicked, this);
    m_spareNewButton->Unbind(wxEVT_BUTTON, &SettingsDialogGui::OnPhraseNewClicked, this);
    m_saveButton->Unbind(wxEVT_BUTTON, &SettingsDialogGui::OnSaveClicked, this);
    m_cancelButton->Unbind(wxEVT_BUTTON, &SettingsDialogGui::OnCancelClicked, this);
    Unbind(wxEVT_TIMER, &SettingsDialogGui::OnTimer, this);
}

// Serving both directions from one table keeps the pairs of field and handler identical for
// binding and unbinding. BuildReplyPage must have filled m_askCommentTexts first, since it is
// indexed without a check.
void SettingsDialogGui::BindAskComments(bool bind)
{
    using Handler = void (SettingsDialogGui::*)(wxCommandEvent&);
    // The position is the number of the field: index 1 goes to OnAskCommentText2. A larger
    // AskCommentFields would leave null pointers at the end of the array, and a smaller one would
    // not compile, so the handlers have to change together with the constant.
    static const Handler handlers[AskCommentFields] = {
        &SettingsDialogGui::OnAskCommentText1, &SettingsDialogGui::OnAskCommentText2,
        &SettingsDialogGui::OnAskCommentText3, &SettingsDialogGui::OnAskCommentText4,
        &SettingsDialogGui::OnAskCommentText5};
    for (int field = 0; field < AskCommentFields; ++field)
    {
        if (bind)
            m_askCommentTexts[field]->Bind(wxEVT_TEXT, handlers[field], this);
        else
            m_askCommentTexts[field]->Unbind(wxEVT_TEXT, handlers[field], this);
    }
}
