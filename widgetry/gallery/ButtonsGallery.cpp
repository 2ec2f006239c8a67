// Every drawn button kind in its states, one row per kind: normal, hover, pressed, disabled.
#include "BitmapLabelButton.h"
#include "BitmapToggleButton.h"
#include "CircularBitmapButton.h"
#include "FlexibleGroupButton.h"
#include "GalleryRegistry.h"
#include "HoverableBitmapButton.h"
#include "ImageButton.h"
#include "RoundedCornerButton.h"
#include "ShapedBitmapButton.h"
#include "ShapedCheckBox.h"
#include "ShapedRadioButton.h"
#include "ThemeProvider.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace
{
const wxSize ButtonsShotSize(460, 330);
// The values travel through the controls' client data as pointers. GalleryNormal has to stay 0: a
// control that was given no client data holds null, reads back as GalleryNormal and is left alone.
enum GalleryButtonState { GalleryNormal, GalleryHover, GalleryPressed, GalleryDisabled };

wxBitmap GalleryBitmap(ThemeBitmap bitmap)
{
    return ThemeProvider::Instance()->GetBitmap(bitmap);
}

// Drives a control with made-up mouse events, which its handlers process before each call returns.
// A pressed button gets the enter event first, as it would from a real pointer, and no release
// follows, so it stays pressed for the picture.
void PutIntoState(wxWindow* control, GalleryButtonState state)
{
    // Disabling is enough here; the mouse events below are for enabled controls.
    if (state == GalleryDisabled)
    {
        control->Disable();
        return;
    }
    if (state == GalleryNormal)
        return;
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    control->ProcessWindowEvent(enter);
    if (state != GalleryPressed)
        return;
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // The middle of the control, (32, 13) for one of 64 x 26, lies inside a rounded or circular
    // outline too. It is worked out from the current size, so the control must have been laid out
    // before.
    press.SetPosition(wxPoint(control->GetSize().x / 2, control->GetSize().y / 2));
    control->ProcessWindowEvent(press);
}

// Makes either a text button 64 wide or a drop-down part 30 wide without text. The two share their
// colours and height, so they can stand side by side as one button.
wxWindow* RoundedButton(wxWindow* parent, int corners, bool dropDown)
{
    auto* button = new RoundedCornerButton(parent, wxID_ANY, dropDown ? "" : wxString::FromUTF8("确定"),
                                           wxDefaultPosition, wxSize(dropDown ? 30 : 64, 26));
    button->SetBackgroundColors(wxColour(0, 153, 213), wxColour(0, 170, 235), wxColour(0, 170, 235),
                                wxColour(0, 120, 170), wxColour(204, 204, 204));
    button->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, wxColour(153, 153, 153));
    button->SetForegroundColour(*wxWHITE);
    button->SetRoundedCorners(corners);
    button->SetDropDown(dropDown);
    // Only the drop-down part is attached on its left, the side where the text button stands in
    // the paired row.
    if (dropDown)
        button->SetAttachment(wxLEFT);
    return button;
}

// Returns one builder for each kind and not finished controls, since BuildButtonSheet calls each
// builder four times and needs a separate control for every state. A new kind added here becomes a
// new row of the sheet.
std::vector<std::function<wxWindow*(wxWindow*)>> GalleryButtonKinds()
{
    return {
        [](wxWindow* parent) -> wxWindow*
        {
            auto* button = new BitmapLabelButton(parent, wxString::FromUTF8("消息"));
            button->SetBitmaps(GalleryBitmap(ThemeBitmap::MinimizeNormal), GalleryBitmap(ThemeBitmap::MinimizeHover),
                               GalleryBitmap(ThemeBitmap::MinimizePressed),
                               GalleryBitmap(ThemeBitmap::MinimizeDisabled));
            button->SetLabelDirection(wxRIGHT);
            return button;
        },
        [](wxWindow* parent) -> wxWindow*
        {
            auto* button = new ImageButton(parent, wxID_ANY);
            button->SetImageNormal(GalleryBitmap(ThemeBitmap::RedCloseNormal));
            button->SetImageHover(GalleryBitmap(ThemeBitmap::RedCloseHover));
            button->SetImagePressed(GalleryBitmap(ThemeBitmap::RedClosePressed));
            button->SetImageDisabled(GalleryBitmap(ThemeBitmap::RedCloseDisabled));
            return button;
        },
        [](wxWindow* parent) -> wxWindow*
        {
            auto* button = new BitmapToggleButton(parent, wxID_ANY, GalleryBitmap(ThemeBitmap::CloseNormal));
            button->SetBitmapChecked(GalleryBitmap(ThemeBitmap::ClosePressed));
            return button;
        },
        [](wxWindow* parent) -> wxWindow*
        {
            auto* box = new ShapedCheckBox(parent, wxID_ANY, wxString::FromUTF8("记住密码"));
            box->SetBitmaps(GalleryBitmap(ThemeBitmap::RoundChecked), GalleryBitmap(ThemeBitmap::RoundUnchecked));
            return box;
        },
        [](wxWindow* parent) -> wxWindow*
        {
            auto* radio = new ShapedRadioButton(parent, wxID_ANY, wxString::FromUTF8("每天"));
            radio->SetBitmaps(GalleryBitmap(ThemeBitmap::RoundChecked), GalleryBitmap(ThemeBitmap::RoundUnchecked));
            return radio;
        },
        [](wxWindow* parent) { return RoundedButton(parent, 15, false); },
        [](wxWindow* parent) -> wxWindow*
        {
            // The panel makes two buttons count as one control, so the pair takes a single cell of
            // the grid. The drop-down part is created last on purpose or not, but
            // PrepareButtonSheet depends on it: it acts on the panel's last child.
            auto* row = new wxPanel(parent);
            auto* sizer = new wxBoxSizer(wxHORIZONTAL);
            sizer->Add(RoundedButton(row, 5, false));
            sizer->Add(RoundedButton(row, 10, true));
            row->SetSizerAndFit(sizer);
            return row;
        },
        [](wxWindow* parent) -> wxWindow*
        {
            auto* button = new CircularBitmapButton(parent, wxID_ANY, GalleryBitmap(ThemeBitmap::StatusOnlineLarge));
            // Dividing by 2.0 keeps the half pixel of an odd width: 15 gives 7.5, where integer
            // division would give 7.
            button->SetRadius(GalleryBitmap(ThemeBitmap::StatusOnlineLarge).GetWidth() / 2.0);
            return button;
        },
        [](wxWindow* parent) -> wxWindow*
        {
            auto* button = new HoverableBitmapButton(parent, wxID_ANY, "", wxDefaultPosition, wxSize(20, 20));
            button->SetBitmaps(GalleryBitmap(ThemeBitmap::CloseNormal), GalleryBitmap(ThemeBitmap::CloseHover),
                               GalleryBitmap(ThemeBitmap::CloseFocus), GalleryBitmap(ThemeBitmap::ClosePressed),
                               GalleryBitmap(ThemeBitmap::CloseDisabled));
            return button;
        },
    };
}

wxWindow* BuildButtonSheet(wxWindow* parent)
{
    auto* sheet = new wxPanel(parent);
    sheet->SetBackgroundColour(wxColour(244, 246, 248));
    // Four columns, one for each state in the loop below, with gaps of 8 between rows and 16
    // between columns. The sizer fills row by row, so the column count must match the number of
    // states or the kinds would run into each other's rows.
    auto* grid = new wxFlexGridSizer(4, 8, 16);
    for (const auto& build : GalleryButtonKinds())
    {
        for (GalleryButtonState state : {GalleryNormal, GalleryHover, GalleryPressed, GalleryDisabled})
        {
            wxWindow* control = build(sheet);
            // The state is only noted here and applied later by PrepareButtonSheet. The number
            // itself is stored in the pointer, so nothing is allocated and nothing has to be
            // freed, but the value must not be dereferenced.
            control->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(state)));
            grid->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        }
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxALL, 8);
    // The group is a direct child of the sheet, below the grid, and gets no client data, so
    // PrepareButtonSheet sees it too but leaves it in its normal state with the chosen selection.
    auto* group = new FlexibleGroupButton(sheet, wxID_ANY);
    for (const char* text : {"全部", "未读", "星标"})
        group->AddButton(wxString::FromUTF8(text));
    group->SetButtonPaddings(8, 4, 8, 4);
    group->SetButtonNormalColor(wxColour(51, 51, 51), *wxWHITE);
    group->SetButtonSelectedColor(*wxWHITE, wxColour(0, 153, 213));
    group->SetSelection(1);
    outer->Add(group, 0, wxLEFT, 8);
    sheet->SetSizer(outer);
    return sheet;
}

// Puts each control into the state noted by BuildButtonSheet, as a second step after the whole
// sheet has been built.
void PrepareButtonSheet(wxWindow* sheet)
{
    // Layout comes first because PutIntoState aims the press at the middle of the control, which
    // needs its final size.
    sheet->Layout();
    for (wxWindow* control : sheet->GetChildren())
    {
        const auto state = static_cast<GalleryButtonState>(reinterpret_cast<intptr_t>(control->GetClientData()));
        wxWindow* target = control;
        // A control made of several windows gets the state on its last child, as the mouse events
        // would do nothing useful on the outer panel. For the paired button that is the drop-down
        // part; the text part beside it keeps its normal look in all four columns.
        if (!control->GetChildren().empty())
            target = control->GetChildren().back();
        PutIntoState(target, state);
    }
}

// The two functions belong together: the second relies on the client data that the first one
// stores.
const GalleryShotRegistration buttonsStates({"buttons", "states", ButtonsShotSize, BuildButtonSheet,
                                             PrepareButtonSheet});
}
