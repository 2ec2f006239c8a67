#include "MenuItemOwn.h"

MenuItemOwn::MenuItemOwn(wxMenu* parentMenu, int id, const wxString& text, const wxString& help, wxItemKind kind,
                         wxMenu* subMenu)
    : wxMenuItem(parentMenu, id, text, help, kind, subMenu)
{
}

void MenuItemOwn::SetTextColor(const wxColour& normal, const wxColour& selected, const wxColour& disabled)
{
    textColours = {normal, selected, disabled};
}

void MenuItemOwn::SetBackColor(const wxColour& normal, const wxColour& selected, const wxColour& disabled)
{
    backColours = {normal, selected, disabled};
}

void MenuItemOwn::SetIcon(const wxBitmap& normal, const wxBitmap& selected, wxBitmap disabled)
{
    iconSelected = selected;
    iconDisabled = disabled;
    // GTK shows one picture per item, greys it itself when the item is disabled, and allows
    // pictures on plain items only.
    if (normal.IsOk() && GetKind() == wxITEM_NORMAL)
        SetBitmap(normal);
}
