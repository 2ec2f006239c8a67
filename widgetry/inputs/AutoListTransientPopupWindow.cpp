/*
 * Builds the popup around one list box that a sizer stretches to fill it, at least 150 pixels high
 * with the width left free.
 */
#include "AutoListTransientPopupWindow.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

wxIMPLEMENT_ABSTRACT_CLASS(AutoListTransientPopupWindow, wxPopupWindow);

AutoListTransientPopupWindow::AutoListTransientPopupWindow(wxWindow* parent)
    : wxPopupWindow(parent, wxBORDER_NONE)
{
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(150, 150), 0, nullptr, 0);
    m_list->SetMinSize(wxSize(-1, 150));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 0);
    SetSizer(sizer);
    sizer->Layout();
}
