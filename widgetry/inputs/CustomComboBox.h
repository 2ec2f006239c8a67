/*
 * Declares a combo box that keeps the look of its closed area and button itself and leaves
 * margins, border and width cap to its popup list. The setters only store or forward values, and
 * the protected overrides read them when the base asks for painting or opens the popup. The list
 * calls those overrides too, so one set of drawing code serves both the closed control and the
 * open rows.
 */
#pragma once

#include <wx/colour.h>
#include <wx/odcombo.h>

class CustomVListBoxComboPopup;

// An owner-drawn combo box with a bitmap drop-down button and a drawn popup list with margins,
// a border, a selection colour and a gap below the control.
class CustomComboBox : public wxOwnerDrawnComboBox
{
    // Lets the list call the protected OnDrawBackground and OnDrawItem for its rows.
    friend class CustomVListBoxComboPopup;

public:
    // What the box starts with; callers may set their own.
    static inline const wxColour DefaultTextColour{51, 51, 51};
    static inline const wxColour DefaultPopupBorderColour{170, 170, 170};

    CustomComboBox();
    CustomComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                   int count, const wxString choices[], long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = wxComboBoxNameStr);
    CustomComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                   const wxArrayString& choices, long style = 0, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = wxComboBoxNameStr);
    ~CustomComboBox() override;

    void SetPopupMargins(unsigned x, unsigned y);
    void SetPopupItemMargins(unsigned x, unsigned y);
    void SetPopupCtrlBorderSize(int size);
    void SetPopupCtrlBorderColor(const wxColour& colour);
    // The colour fills the selected row and the closed area of a read-only combo, not the popup as
    // a whole.
    void SetPopUpCtrlBackgroud(const wxColour& colour) { m_selectionColour = colour; }
    void SetPopSpacing(int spacing) { m_popSpacing = spacing; }
    void SetPopupExpand(int left, int right);
    void SetEditCtrlMargins(unsigned left, unsigned top);
    // Bundles, so that the button draws the picture made for its window's scale.
    void SetButtonBitmaps(const wxBitmapBundle& normal, const wxBitmapBundle& pressed, const wxBitmapBundle& hover,
                          const wxBitmapBundle& disabled);
    void EnableCustomButton(bool enable);
    // Governs the plain fill behind the button's bitmap; it has no effect on the standard button.
    void EnableButtonBg(bool enable) { m_blankButtonBg = enable; }
    void SetButtonBgColor(const wxColour& colour) { m_buttonBackgroundColour = colour; }
    bool SetFont(const wxFont& font) override;
    bool SetEditCtrlFont(const wxFont& font);
    bool SetPopupCtrlFont(const wxFont& font);
    wxString GetStringSelection() const override;

protected:
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void DrawButton(wxDC& dc, const wxRect& rect, int flags) override;
    void DoShowPopup(const wxRect& rect, int flags) override;

private:
    void UseButton(bool standard);
    void Init();
    void InitPopupCtrl();
    int ButtonState() const;
    wxBitmap ButtonBitmap(int state) const;

    // Handed to the base through SetPopupControl, which owns it from then on, so it is not deleted
    // here. Null after default construction.
    CustomVListBoxComboPopup* m_popup = nullptr;
    // While this or the popup font is unset, drawing keeps the font already selected in the device
    // context.
    wxFont m_editFont;
    wxFont m_popupFont;
    wxColour m_selectionColour{238, 238, 238};
    // When true, DrawButton leaves everything to the base.
    bool m_standardButton = false;
    // Pixels added to the popup's top edge each time it opens.
    int m_popSpacing = 0;
    // Taken from the text control where there is one.
    wxColour m_buttonBackgroundColour;
};
