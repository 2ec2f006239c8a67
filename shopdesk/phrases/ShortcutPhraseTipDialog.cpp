/*
 * Shows phrases in a popup list, moves the selection with the arrow keys, and hands the phrase
 * picked by Enter or double click to the host. Each row carries its full phrase as client data,
 * because the title may be cut; `PhraseAt` reads it back for the choice. `Choose` sends the
 * keyword stored at that moment, so it has to be kept current while the user types. Closing from
 * inside or through the dismisser ends in `OnDismiss`, which resets `shown_` and returns the keys
 * to the editor.
 */
#include "phrases/ShortcutPhraseTipDialog.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include "PopupDismisser.h"
#include "ThemeProvider.h"
#include "VHeightListBox.h"
#include "dialogs/DialogLook.h"
#include "phrases/IPhraseTipHost.h"
#include "phrases/ShortcutPhraseTipClientData.h"

namespace
{
const wxSize TipSize(400, 156);
constexpr int TipMargin = 1;
constexpr int TipFontPixels = 14;
constexpr ThemeBitmap TipArrowBitmaps[] = {ThemeBitmap::ScrollUpNormal, ThemeBitmap::ScrollUpHover,
                                           ThemeBitmap::ScrollDownNormal, ThemeBitmap::ScrollDownHover};
constexpr int TipTrackWidth = 4;
} // namespace

ShortcutPhraseTipDialog::ShortcutPhraseTipDialog(wxWindow* parent, IPhraseTipHost* host)
    : wxPopupWindow(parent, wxBORDER_NONE)
    , host_(host)
{
    SetSize(TipSize);
    panel_ = new wxPanel(this);
    list_ = new VHeightListBox(panel_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                               "VHeightListBox");
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(list_, 1, wxEXPAND | wxALL, TipMargin);
    panel_->SetSizer(panelSizer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel_, 1, wxEXPAND);
    SetSizer(sizer);
    ApplyLook();
    Layout();
    list_->Bind(VHEIGHT_LIST_BOX_ITEM_DCLICK, &ShortcutPhraseTipDialog::OnItemDoubleClick, this);
    // The callback covers closings that the dismisser starts itself; those do not pass through
    // `Dismiss`.
    dismisser_ = std::make_unique<PopupDismisser>(this, [this] { OnDismiss(); });
}

ShortcutPhraseTipDialog::~ShortcutPhraseTipDialog()
{
    list_->Unbind(VHEIGHT_LIST_BOX_ITEM_DCLICK, &ShortcutPhraseTipDialog::OnItemDoubleClick, this);
}

void ShortcutPhraseTipDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    // This grey shows only in the one-pixel `TipMargin` around the white list and so forms the
    // frame of the borderless popup.
    panel_->SetBackgroundColour(theme->GetColor(ThemeColour::LineGrey));
    list_->SetBackgroundColour(*wxWHITE);
    list_->SetItemPaddings(8, 6, 4, 6, 12, 2);
    list_->SetItemFonts(DialogLook::Font(TipFontPixels, false), wxNullFont, wxNullFont);
    const wxColour rowColour = theme->GetColor(ThemeColour::ListText);
    list_->SetItemColors(rowColour, rowColour, rowColour);
    list_->SetItemHilightedColor(*wxWHITE);
    list_->SetItemSelectedColor(theme->GetColor(ThemeColour::PhraseRowHighlight));
    list_->SetItemBorderColor(theme->GetColor(ThemeColour::LineGrey));
    list_->SetVerticalScrollArrowBitmap(theme->GetBitmap(TipArrowBitmaps[0]), theme->GetBitmap(TipArrowBitmaps[1]),
                                       theme->GetBitmap(TipArrowBitmaps[2]), theme->GetBitmap(TipArrowBitmaps[3]));
    list_->SetTrackBar(theme->GetColor(ThemeColour::LineGrey), *wxWHITE, TipTrackWidth);
}

// The dots come on top of the limit: 29 characters stay as they are, while 30 become the first 29
// and three dots, 32 in all.
wxString ShortcutPhraseTipDialog::RowTitle(const wxString& phrase)
{
    return phrase.length() <= TitleLength ? phrase : phrase.Left(TitleLength) + "...";
}

void ShortcutPhraseTipDialog::AddPhrase(const wxString& phrase, int position)
{
    // The full phrase shows as the row's tooltip when the title is cut short.
    list_->AddItemData(RowTitle(phrase), 0, new ShortcutPhraseTipClientData(position, phrase), phrase);
}

wxString ShortcutPhraseTipDialog::PhraseAt(unsigned int row) const
{
    if (row >= list_->GetCount())
        return wxString();
    // The cast gives null for a row without data or with data of another type, and the answer is
    // then empty.
    const auto* data = dynamic_cast<ShortcutPhraseTipClientData*>(list_->GetItemData(row));
    return data ? data->GetPhrase() : wxString();
}

void ShortcutPhraseTipDialog::OnKey(int keyCode)
{
    switch (keyCode)
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Without a row to take, the tip stays and the key is spent.
        if (list_->GetSelection() < list_->GetCount())
            Choose(list_->GetSelection());
        break;
    case WXK_UP:
        SelectPrevious();
        break;
    case WXK_DOWN:
        SelectNext();
        break;
    default:
        break;
    }
}

// Wraps at the top. With 5 rows, row 3 goes to 2 and row 0 to 4; a selection outside the list also
// goes to 4. The empty list must return early, since `count - 1` would wrap to a huge row number.
void ShortcutPhraseTipDialog::SelectPrevious()
{
    const unsigned int count = list_->GetCount();
    if (count == 0)
        return;
    const unsigned int selected = list_->GetSelection();
    const unsigned int above = selected == 0 || selected >= count ? count - 1 : selected - 1;
    list_->SetSelection(above);
    if (!list_->IsVisibleInScreen(above))
        list_->ScrollToUpSelection(static_cast<int>(above));
}

// Wraps at the bottom. With 5 rows, row 3 goes to 4, and row 4 goes to 0 because 5 is not below
// the count. If the selection is the largest unsigned value, adding one overflows to 0, which is
// the first row too.
void ShortcutPhraseTipDialog::SelectNext()
{
    const unsigned int count = list_->GetCount();
    if (count == 0)
        return;
    const unsigned int selected = list_->GetSelection();
    const unsigned int below = selected + 1 < count ? selected + 1 : 0;
    list_->SetSelection(below);
    // Scrolls only when the new row is out of view, so the list stands still while the selection
    // moves among visible rows.
    if (!list_->IsVisibleInScreen(below))
        list_->ScrollToDownSelection(static_cast<int>(below));
}

// The host gets the phrase while the tip is still up; closing comes afterwards and happens even
// when there is no host or no such row.
void ShortcutPhraseTipDialog::Choose(unsigned int row)
{
    if (host_ && row < list_->GetCount())
        host_->ReplaceKeywordWithPhrase(keyword_, PhraseAt(row));
    Dismiss();
}

void ShortcutPhraseTipDialog::OnItemDoubleClick(VHeightListBoxEvent& event)
{
    Choose(event.GetItem());
}

void ShortcutPhraseTipDialog::Popup()
{
    if (shown_)
        return;
    Show();
    // Set before arming: if a dismissal came during `Arm`, setting the flag afterwards would leave
    // it true for a hidden tip, and later calls of `Popup` would do nothing.
    shown_ = true;
    dismisser_->Arm();
}

void ShortcutPhraseTipDialog::Dismiss()
{
    // After the dismisser has closed the tip the flag is already false, so a later call does not
    // give the keys back a second time.
    if (!shown_)
        return;
    Hide();
    dismisser_->Disarm();
    OnDismiss();
}

void ShortcutPhraseTipDialog::OnDismiss()
{
    // Needed when the dismisser calls; coming from `Dismiss` the window is already hidden and this
    // changes nothing.
    Hide();
    shown_ = false;
    // However the tip went, the editor must act on Enter again: otherwise a press outside
    // the tip would leave Enter, Up and Down dead until the next keystroke.
    if (host_)
        host_->GiveKeysBackToEditor();
}
