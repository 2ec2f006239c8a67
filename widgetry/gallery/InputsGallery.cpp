// The tab strip with a badge and a selection, the text, search and combo fields showing their
// hints, and a combo box with its list open.
#include "GalleryArtFolder.h"
#include "CustomComboBox.h"
#include "CustomSearchCtrl.h"
#include "CustomTextCtrl.h"
#include "EqualSizeButtonGroup.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "PixelHeightFont.h"
#include "ThemeProvider.h"

#include <wx/panel.h>

namespace
{
const wxColour InputsBlue(0, 153, 213);
const wxColour InputsText(51, 51, 51);

wxBitmap InputsThemeBitmap(ThemeBitmap bitmap)
{
    return ThemeProvider::Instance()->GetBitmap(bitmap);
}

// Three tabs: the first has a picture and the selection, the other two get badges of 5 and 120, a
// one-digit and a three-digit text. The parent owns the strip and deletes it with the frame.
wxWindow* BuildTabStrip(wxWindow* parent)
{
    // Must stand before the first InputsThemeBitmap call and live past the last, as theme pictures
    // are read relative to the folder it sets. Its end on return matters too: WriteGalleryShot may
    // then save to a path relative to the old folder.
    const GalleryArtFolder art;
    auto* tabs = new EqualSizeButtonGroup(parent, wxID_ANY);
    tabs->SetBackgroundColour(wxColour(245, 245, 245));
    tabs->SetTextFont(PixelHeightFont::Make("Sans", 13, wxFONTWEIGHT_NORMAL));
    tabs->SetTextColor(InputsText, *wxWHITE);
    tabs->SetButtonSelectedColor(*wxWHITE, InputsBlue);
    tabs->SetButtonHilightedColor(InputsBlue, wxColour(232, 246, 252));
    tabs->SetBadgeTextFont(PixelHeightFont::Make("Sans", 10, wxFONTWEIGHT_NORMAL));
    tabs->SetBadgeTextColor(*wxWHITE);
    tabs->SetSeperator(1, 6, wxColour(221, 221, 221));
    tabs->SetBorderColor(wxColour(221, 221, 221));
    tabs->SetBorderSize(1);
    tabs->SetCloseBitmap(InputsThemeBitmap(ThemeBitmap::CloseNormal), InputsThemeBitmap(ThemeBitmap::CloseHover),
                         InputsThemeBitmap(ThemeBitmap::CloseFocus));
    tabs->AddButton(wxString::FromUTF8("订单"), InputsThemeBitmap(ThemeBitmap::Online));
    tabs->AddButton(wxString::FromUTF8("商品"), true);
    tabs->AddButton(wxString::FromUTF8("服务记录"), true);
    tabs->SetButtonBadge(1, 5);
    tabs->SetButtonBadge(2, 120);
    tabs->SetSelectionWithoutEvent(0);
    return tabs;
}

// Five sixths of the width is the middle of the last of three equal tabs: a strip 360 pixels wide
// gives x = 300, between 240 and 360. Another number of tabs needs another fraction.
void HoverThirdTab(wxWindow* tabs)
{
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(tabs->GetClientSize().GetWidth() * 5 / 6, tabs->GetClientSize().GetHeight() / 2));
    motion.SetEventObject(tabs);
    tabs->HandleWindowEvent(motion);
}

CustomComboBox* BuildGalleryCombo(wxWindow* parent, const wxPoint& at, long style)
{
    wxArrayString accounts;
    // The names hold Chinese, so they go through FromUTF8 instead of the implicit conversion,
    // which depends on the locale.
    for (const char* account : {"seller-1024", "seller-2048:客服小王", "seller-4096:客服小李"})
        accounts.Add(wxString::FromUTF8(account));
    auto* combo = new CustomComboBox(parent, wxID_ANY, "", at, wxSize(220, 30), accounts, style);
    combo->SetBackgroundColour(*wxWHITE);
    combo->SetFont(PixelHeightFont::Make("Sans", 13, wxFONTWEIGHT_NORMAL));
    combo->EnableCustomButton(true);
    // As the program's combos set them: normal, pressed, hover, no disabled picture.
    combo->SetButtonBitmaps(InputsThemeBitmap(ThemeBitmap::ComboButtonNormal),
                            InputsThemeBitmap(ThemeBitmap::ComboButtonPressed),
                            InputsThemeBitmap(ThemeBitmap::ComboButtonHover), wxNullBitmap);
    combo->SetPopupMargins(2, 2);
    combo->SetPopupItemMargins(6, 2);
    combo->SetEditCtrlMargins(6, 0);
    combo->SetPopupCtrlBorderSize(1);
    combo->SetPopSpacing(4);
    combo->SetPopupExpand(1, 1);
    combo->SetPopUpCtrlBackgroud(wxColour(232, 246, 252));
    return combo;
}

// The fields stand 16 pixels apart: text from y = 16 to 44, search from 60 to 90, combo from 106
// to 136, in a panel 150 high.
wxWindow* BuildHintedFields(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* panel = new wxPanel(parent);
    panel->SetBackgroundColour(wxColour(240, 242, 245));
    // Takes the focus first, which would otherwise hide the first field's hint.
    auto* focus = new wxWindow(panel, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxWANTS_CHARS);
    // Same colour as the panel, so the one pixel that takes the focus does not show in the
    // picture.
    focus->SetBackgroundColour(panel->GetBackgroundColour());
    auto* text = new CustomTextCtrl(panel, wxString(), 0);
    text->SetSize(20, 16, 220, 28);
    text->SetHint(wxString::FromUTF8("请输入账号"));
    auto* search = new CustomSearchCtrl(panel, wxID_ANY, wxString(), wxPoint(20, 60), wxSize(220, 30));
    search->SetSearchBitmap(InputsThemeBitmap(ThemeBitmap::SearchNormal));
    search->SetTextBackgroundColour(*wxWHITE);
    search->SetHint(wxString::FromUTF8("搜索联系人、订单号"));
    CustomComboBox* combo = BuildGalleryCombo(panel, wxPoint(20, 106), 0);
    combo->SetHint(wxString::FromUTF8("选择登录账号"));
    return panel;
}

// The closed box ends at y = 46 of a panel 170 high, which leaves 124 pixels below it for the open
// list. GrabOver copies only the panel's area, so anything beyond is cut off.
wxWindow* BuildComboPanel(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* panel = new wxPanel(parent);
    panel->SetBackgroundColour(wxColour(240, 242, 245));
    CustomComboBox* combo = BuildGalleryCombo(panel, wxPoint(20, 16), wxCB_READONLY);
    combo->SetSelection(1);
    return panel;
}

// A hint shows only while its field lacks the focus.
void FocusHintedPanel(wxWindow* panel)
{
    // BuildHintedFields creates the focus window before the fields, and children are listed in
    // creation order: a child created ahead of it would get the focus instead.
    panel->GetChildren().GetFirst()->GetData()->SetFocus();
}

// Runs after the frame is shown, so the list opens over a window already on the screen. The cast
// skips children that are not combo boxes.
void OpenGalleryCombo(wxWindow* panel)
{
    for (wxWindow* child : panel->GetChildren())
        if (auto* combo = dynamic_cast<CustomComboBox*>(child))
            combo->Popup();
}

// Static initialisation only stores the functions; they run later from OnRun, when the application
// object exists and windows can be created.
const GalleryShotRegistration tabsBadgeSelection({
    "tabs", "badge-selection-hover", wxSize(360, 34), BuildTabStrip, HoverThirdTab});

const GalleryShotRegistration inputsHints({"inputs", "hints", wxSize(260, 150), BuildHintedFields,
                                          FocusHintedPanel});

const GalleryShotRegistration comboOpen({"combo", "open", wxSize(260, 170), BuildComboPanel, OpenGalleryCombo,
                                         GalleryScreen::GrabOver});
}
