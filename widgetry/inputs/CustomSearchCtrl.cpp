/*
 * Lays out a search box as a row of left end, search icon, entry, cancel icon and right end, with
 * a thin strip above the entry. The constructor creates the window and then its children, so the
 * setters, which use the icons directly, can rely on them. Every icon starts hidden and takes no
 * room in the row or in the best size until it is shown.
 */
#include "CustomSearchCtrl.h"

#include "CustomTextCtrl.h"
#include "ThemeProvider.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

CustomSearchCtrl::CustomSearchCtrl(wxWindow* parent, wxWindowID id, const wxString&, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator&, const wxString& name)
{
    // The window has to exist before InitSubControl can give it children.
    Create(parent, id, pos, size, style, name);
    InitSubControl(style);
}

wxStaticBitmap* CustomSearchCtrl::MakeHiddenIcon(const wxBitmap& bitmap)
{
    auto* icon = new wxStaticBitmap(this, wxID_ANY, ThemeProvider::Instance()->GetBitmapBundle(bitmap),
                                    wxDefaultPosition, wxDefaultSize, 0);
    // Hidden children are skipped by the sizer, so an icon without a picture leaves no gap.
    icon->Hide();
    return icon;
}

void CustomSearchCtrl::InitSubControl(long style)
{
    m_entry = new CustomTextCtrl(this, wxString(), style);
    m_searchIcon = MakeHiddenIcon(m_searchBitmap);
    m_cancelIcon = MakeHiddenIcon(m_cancelBitmap);
    m_leftEnd = MakeHiddenIcon(m_leftBitmap);
    m_rightEnd = MakeHiddenIcon(m_rightBitmap);
    m_spacer = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // Equal minimum and maximum heights pin the strip to 5 pixels; -1 leaves its width to the
    // sizer.
    m_spacer->SetMinSize(wxSize(-1, 5));
    m_spacer->SetMaxSize(wxSize(-1, 5));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_spacer, 0, wxEXPAND);
    column->Add(m_entry, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_leftEnd, 0);
    row->Add(m_searchIcon, 0, wxEXPAND);
    // The only item with a proportion, so the entry's column takes all the spare width.
    row->Add(column, 1, wxEXPAND);
    row->Add(m_cancelIcon, 0, wxEXPAND);
    row->Add(m_rightEnd, 0);
    m_entry->Move(0, 3);
    SetSizer(row);
}

void CustomSearchCtrl::SetSearchBitmap(const wxBitmap& bitmap)
{
    m_searchBitmap = bitmap;
    m_searchIcon->SetBitmap(ThemeProvider::Instance()->GetBitmapBundle(bitmap));
    m_searchIcon->Show();
}

void CustomSearchCtrl::SetCancelBitmap(const wxBitmap& bitmap)
{
    m_cancelBitmap = bitmap;
    // Unlike the other bitmap setters, this leaves the icon's visibility as it was.
    m_cancelIcon->SetBitmap(ThemeProvider::Instance()->GetBitmapBundle(bitmap));
}

void CustomSearchCtrl::SetLeftShaped(const wxBitmap& bitmap)
{
    m_leftBitmap = bitmap;
    m_leftEnd->SetBitmap(ThemeProvider::Instance()->GetBitmapBundle(bitmap));
    m_leftEnd->Show();
}

void CustomSearchCtrl::SetRightShaped(const wxBitmap& bitmap)
{
    m_rightBitmap = bitmap;
    m_rightEnd->SetBitmap(ThemeProvider::Instance()->GetBitmapBundle(bitmap));
    m_rightEnd->Show();
}

void CustomSearchCtrl::SetTextBackgroundColour(const wxColour& colour)
{
    // The strip is a separate panel, so it is coloured here to blend with the entry below it.
    m_spacer->SetBackgroundColour(colour);
    TextControlWindow::SetTextBackgroundColour(colour);
}

int CustomSearchCtrl::ShownWidth(const wxStaticBitmap* icon)
{
    return icon->IsShown() ? icon->GetBestSize().x : 0;
}

wxSize CustomSearchCtrl::DoGetBestSize() const
{
    const wxSize text = m_entry->GetBestSize();
    const int icons = ShownWidth(m_searchIcon) + ShownWidth(m_cancelIcon) + ShownWidth(m_leftEnd) +
                      ShownWidth(m_rightEnd);
    // Grows with the entry's height, in whole-number division: for 21 pixels, 21 * 14 / 21 is 14,
    // half of the remaining 7 is 3, and twice that plus 4 gives 10.
    const int padding = 2 * ((text.y - text.y * 14 / 21) / 2) + 4;
    const wxSize border = GetWindowBorderSize();
    return wxSize(text.x + icons + padding + border.x, text.y + 9 + border.y);
}
