#pragma once

#include "ButtonStatus.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

class TextMeasurer;
class wxDC;
class wxWindow;

// Paints four state bitmaps and a label beside one of them on any device context; a value
// type. Painting uses the positions of the last DoGetBestSize.
class BitmapLabelButtonRender
{
public:
    BitmapLabelButtonRender(wxWindow* window, const wxString& label);

    void SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed, const wxBitmap& disabled);
    // (-1, -1) without a normal bitmap or a window; recomputes the bitmap and label positions.
    wxSize DoGetBestSize() const;
    wxSize DoGetBestSize(const TextMeasurer& measurer) const;
    void DoPaint(wxDC& dc);

    void SetStatus(BUTTON_STATUS status) { m_status = status; }
    BUTTON_STATUS GetStatus() const { return m_status; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabelFont(const wxFont& font) { m_labelFont = font; }
    void SetLabelColor(const wxColour& normal, const wxColour& hover, const wxColour& pressed, const wxColour& disabled);
    void SetMargin(int left, int top, int right, int bottom);
    void GetMargins(int& left, int& top, int& right, int& bottom) const;
    void SetLabelOrientation(wxOrientation orientation) { m_labelOrientation = orientation; }
    void SetLabelSpacing(int spacing) { m_labelSpacing = spacing; }
    void SetLabelDirection(wxDirection direction) { m_labelDirection = direction; }

    wxPoint GetBitmapPosition() const { return m_bitmapPosition; }
    wxPoint GetLabelPosition() const { return m_labelPosition; }

private:
    void PlaceBesideBitmap(const wxSize& bitmap, const wxSize& text, wxSize& content) const;
    void PlaceAboveOrBelowBitmap(const wxSize& bitmap, const wxSize& text, wxSize& content) const;
    // Bitmap and label side by side along x; answers the size they take together.
    wxSize PlaceInLine(const wxSize& bitmap, const wxSize& text, const wxPoint& margin, bool labelFirst,
                       wxPoint& bitmapAt, wxPoint& labelAt) const;

    bool m_hasBitmap = false;
    ButtonStatusValues<wxBitmap> m_bitmaps;
    wxWindow* m_window;
    BUTTON_STATUS m_status = BUTTON_STATUS_NONE;
    wxString m_label;
    int m_leftMargin = 0;
    int m_topMargin = 0;
    int m_rightMargin = 0;
    int m_bottomMargin = 0;
    int m_labelSpacing = 2;
    wxOrientation m_labelOrientation = wxHORIZONTAL;
    wxDirection m_labelDirection = wxBOTTOM;
    wxFont m_labelFont;
    ButtonStatusValues<wxColour> m_labelColours;
    // Layout results of the const DoGetBestSize.
    mutable wxPoint m_bitmapPosition;
    mutable wxPoint m_labelPosition;
};
