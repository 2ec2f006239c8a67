/*
 * Dresses the widgets of the history tab with colours, bitmaps, fonts and labels from the shared
 * theme. Apply is the entry for the whole tab and hands the message view to ApplyToView and the
 * search controls to ApplyToSearchBar. Nothing is kept here; the results live in the widgets. Some
 * orders and positions must agree with ChatHistory, which addresses page buttons and time ranges
 * by index.
 */
#include "chat/info/ChatHistoryLook.h"

#include <vector>

#include <wx/animate.h>
#include <wx/bmpbuttn.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

#include "BitmapToggleButton.h"
#include "CustomComboBox.h"
#include "IMClient.h"
#include "MessageHistoryWindow.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "chat/conversation/ChatItemLook.h"

namespace
{
}

// Meant to run once for a set of widgets, because ApplyToSearchBar appends the time ranges without
// clearing the list. The widgets used here are dereferenced unchecked, so they must all be set.
void ChatHistoryLook::Apply(const ChatHistory::Widgets& widgets)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    widgets.panel->SetBackgroundColour(theme->GetColor(ThemeColour::HistoryBackground));
    ApplyToView(*widgets.view);

    widgets.searchToggle->SetBitmapLabel(theme->GetBitmap(ThemeBitmap::SearchNormal));
    widgets.searchToggle->SetBitmapChecked(theme->GetBitmap(ThemeBitmap::SearchChecked));
    // Per page button: normal, hover, focus, pressed, disabled.
    const ThemeBitmap pageBitmaps[4][5] = {
        {ThemeBitmap::FirstPageNormal, ThemeBitmap::FirstPageHover, ThemeBitmap::FirstPageFocus,
         ThemeBitmap::FirstPagePressed, ThemeBitmap::FirstPageDisabled},
        {ThemeBitmap::PreviousPageNormal, ThemeBitmap::PreviousPageHover, ThemeBitmap::PreviousPageFocus,
         ThemeBitmap::PreviousPagePressed, ThemeBitmap::PreviousPageDisabled},
        {ThemeBitmap::NextPageNormal, ThemeBitmap::NextPageHover, ThemeBitmap::NextPageFocus,
         ThemeBitmap::NextPagePressed, ThemeBitmap::NextPageDisabled},
        {ThemeBitmap::LastPageNormal, ThemeBitmap::LastPageHover, ThemeBitmap::LastPageFocus,
         ThemeBitmap::LastPagePressed, ThemeBitmap::LastPageDisabled}};
    // The row order must match ChatHistory::OnPageButton, where button 0 jumps to the oldest page
    // and button 3 to the newest. "First" is thus first in time, although its page index is the
    // highest.
    for (int button = 0; button < 4; ++button)
    {
        const ThemeBitmap* states = pageBitmaps[button];
        widgets.pageButtons[button]->SetBitmapLabel(theme->GetBitmap(states[0]));
        widgets.pageButtons[button]->SetBitmapCurrent(theme->GetBitmap(states[1]));
        widgets.pageButtons[button]->SetBitmapFocus(theme->GetBitmap(states[2]));
        widgets.pageButtons[button]->SetBitmapPressed(theme->GetBitmap(states[3]));
        widgets.pageButtons[button]->SetBitmapDisabled(theme->GetBitmap(states[4]));
    }
    ApplyToSearchBar(widgets);
    widgets.header->SetBackgroundColour(theme->GetColor(ThemeColour::HistoryHeader));
    widgets.back->SetNormalColour(theme->GetColor(ThemeColour::HistoryLinkNormal));
    widgets.back->SetVisitedColour(theme->GetColor(ThemeColour::HistoryLinkVisited));
    widgets.back->SetHoverColour(theme->GetColor(ThemeColour::HistoryLinkHover));
}

void ChatHistoryLook::ApplyToView(MessageHistoryWindow& view)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    view.SetVerticalScrollArrowBitmap(
        theme->GetBitmap(ThemeBitmap::ScrollUpNormal), theme->GetBitmap(ThemeBitmap::ScrollUpHover),
        theme->GetBitmap(ThemeBitmap::ScrollDownNormal), theme->GetBitmap(ThemeBitmap::ScrollDownHover));
    view.SetTrackBar(*wxWHITE, theme->GetColor(ThemeColour::LineGrey), 4);
    view.SetShowType(MessageHistoryWindow::ShowHistoryViewer);
    view.SetMargins(10, 5, 10, 5);
    view.SetBackgroundColour(theme->GetColor(ThemeColour::White));
    view.SetFont(theme->GetFont(ThemeFont::Text));
    // Reads the font back from the view, so it has to come after SetFont.
    view.SetHistoryLine(wxString::FromUTF8("以上为历史记录"), view.GetFont(), theme->GetColor(ThemeColour::SecondaryText));
    // The dates belong on the lines that ChatHistory::RenderPage puts above each day.
    view.SetDateDisplayType(MessageHistoryWindow::DateOnHistoryLines);
    view.SetBitmapSize(300, 200);
    view.SetRemoteImageManager(IMClient::Instance()->GetRemoteImageManager());
    wxAnimation loading;
    std::vector<int> delays;
    // The animation and its frame delays are filled in by the call and used only when it reports
    // success; otherwise a text stands in, so loading is visible either way.
    if (theme->GetAnimation(ThemeAnimation::Loading, loading, delays))
        view.SetLoadingAnimation(loading, delays);
    else
        view.SetLoadingText(wxString::FromUTF8("正在加载，请稍候..."));
    // The label for the entry that ChatHistory switches on for search results and off in the
    // context view.
    view.SetViewContextText(wxString::FromUTF8("查看前后消息"));

    // Runs last, so anything it sets on the view wins over the values above.
    ChatItemLook::Apply(view);
}

void ChatHistoryLook::ApplyToSearchBar(const ChatHistory::Widgets& widgets)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    widgets.timeRange->SetFont(theme->GetFont(ThemeFont::FieldText));
    // The positions are the entries ChatHistory::SearchStart turns into 7, 15 and 30 days, so a
    // change here needs the same change there. An entry added at position 3 would search without a
    // time limit.
    for (const char* range : {"最近7天", "最近15天", "最近30天"})
        widgets.timeRange->Append(wxString::FromUTF8(range));
    // Preselects 30 days, the same default that ChatHistory restores on Reset and when the search
    // toggle is used.
    widgets.timeRange->SetSelection(2);
    widgets.timeRange->SetButtonBitmaps(theme->GetBitmap(ThemeBitmap::RangeButtonNormal),
                                        theme->GetBitmap(ThemeBitmap::RangeButtonPressed),
                                        theme->GetBitmap(ThemeBitmap::RangeButtonHover), wxNullBitmap);
    widgets.timeRange->EnableCustomButton(true);
    widgets.timeRange->SetPopupMargins(2, 2);
    widgets.timeRange->SetPopupItemMargins(6, 2);
    widgets.timeRange->SetEditCtrlMargins(6, 0);
    widgets.timeRange->SetPopupCtrlBorderSize(1);
    widgets.timeRange->SetPopSpacing(4);

    // Field and button are both given height 25 so that they match in the row.
    widgets.searchField->SetSize(wxSize(50, 25));
    widgets.searchField->SetFont(theme->GetFont(ThemeFont::FieldText));
    // The hint stands on every desktop this program runs on.
    widgets.searchField->SetDescriptiveText(wxString::FromUTF8("查找内容"));

    const wxColour back = theme->GetColor(ThemeColour::HistoryBackground);
    // The second colour is the odd one out in both calls: white text goes with the red background,
    // and the other four states keep grey text on the panel's own colour. Moving one without the
    // other would break that contrast.
    widgets.searchButton->SetBackgroundColors(back, theme->GetColor(ThemeColour::ChatCaptionRed), back, back, back);
    const wxColour text = theme->GetColor(ThemeColour::SecondaryText);
    widgets.searchButton->SetFontColors(text, *wxWHITE, text, text, text);
    widgets.searchButton->SetFont(theme->GetFont(ThemeFont::MessageText));
    widgets.searchButton->SetSize(wxSize(20, 25));
    // Starts hidden; ChatHistory shows the bar when the search toggle is pressed.
    widgets.searchBar->ShowItems(false);
}
