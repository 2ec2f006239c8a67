/*
 * Declares a search box built from child windows around one inner text entry. Each setter keeps
 * the bitmap it is given and puts it on the matching child, and the best size adds up whichever
 * children are shown.
 */
#pragma once

#include "TextControlWindow.h"

#include <wx/bitmap.h>
#include <wx/textctrl.h>

class wxPanel;
class wxStaticBitmap;

// The contact search box: the inner entry framed by optional end pieces and icons.
class CustomSearchCtrl : public TextControlWindow
{
public:
    CustomSearchCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);

    void SetSearchBitmap(const wxBitmap& bitmap);
    void SetCancelBitmap(const wxBitmap& bitmap);
    void SetLeftShaped(const wxBitmap& bitmap);
    void SetRightShaped(const wxBitmap& bitmap);
    void SetTextBackgroundColour(const wxColour& colour) override;
    // Called from this class's constructor, where the call resolves to this version even if a
    // further class overrides it.
    void InitSubControl(long style) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    wxStaticBitmap* MakeHiddenIcon(const wxBitmap& bitmap);
    static int ShownWidth(const wxStaticBitmap* icon);

    // Still empty when the icons are first made from them.
    wxBitmap m_searchBitmap;
    wxBitmap m_cancelBitmap;
    wxBitmap m_leftBitmap;
    wxBitmap m_rightBitmap;
    // The icons and the strip are child windows, which wxWidgets destroys along with this one.
    wxStaticBitmap* m_searchIcon = nullptr;
    wxStaticBitmap* m_cancelIcon = nullptr;
    wxStaticBitmap* m_leftEnd = nullptr;
    wxStaticBitmap* m_rightEnd = nullptr;
    wxPanel* m_spacer = nullptr;
};
