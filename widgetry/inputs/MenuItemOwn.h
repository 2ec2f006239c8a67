#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/menuitem.h>

// A menu item that hosts give their own height, font, colours and icons. GTK menus cannot be
// owner-drawn: GTK draws the item in the desktop's look with its own height and colours, and
// shows the normal icon as the item's bitmap. The other settings are only stored, so that the
// hosts' calls stay the same on every desktop.
class MenuItemOwn : public wxMenuItem
{
public:
    explicit MenuItemOwn(wxMenu* parentMenu = nullptr, int id = wxID_SEPARATOR, const wxString& text = wxEmptyString,
                         const wxString& help = wxEmptyString, wxItemKind kind = wxITEM_NORMAL,
                         wxMenu* subMenu = nullptr);

    void SetHeight(unsigned height) { itemHeight = height; }
    void SetTextFont(const wxFont& font) { textFont = font; }
    void SetTextColor(const wxColour& normal, const wxColour& selected, const wxColour& disabled);
    void SetBackColor(const wxColour& normal, const wxColour& selected, const wxColour& disabled);
    void SetIcon(const wxBitmap& normal, const wxBitmap& selected, wxBitmap disabled);

private:
    // Normal, selected and disabled, in that order.
    struct StateColours
    {
        wxColour normal;
        wxColour selected;
        wxColour disabled;
    };

    unsigned itemHeight = 0;
    wxFont textFont;
    StateColours textColours;
    StateColours backColours;
    wxBitmap iconSelected;
    wxBitmap iconDisabled;
};
