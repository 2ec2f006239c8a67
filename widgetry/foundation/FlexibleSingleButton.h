#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

class FlexibleGroupButton;
class TextMeasurer;
class wxDC;
class wxMouseEvent;

// One text button of a FlexibleGroupButton: measures itself from its text and paddings and
// draws itself in the colours of its state (0 normal, 1 highlighted, 2 selected).
class FlexibleSingleButton
{
public:
    explicit FlexibleSingleButton(FlexibleGroupButton* parent);
    virtual ~FlexibleSingleButton() = default;
    FlexibleSingleButton(const FlexibleSingleButton&) = default;
    FlexibleSingleButton& operator=(const FlexibleSingleButton&) = default;

    FlexibleGroupButton* GetParent() const { return m_parent; }
    int GetIndex() const;
    virtual wxString GetName() const { return m_text; }
    void SetName(const wxString& name) { m_text = name; }
    void SetTextFont(const wxFont& font) { m_font = font; }
    // The font the item draws with while it has none of its own: the group's.
    void SetGroupFont(const wxFont& font) { m_groupFont = font; }
    void SetTextColor(const wxColour& first, const wxColour& second);
    void SetNormalColor(const wxColour& fg, const wxColour& bg);
    void SetHighlightColor(const wxColour& fg, const wxColour& bg);
    void SetSelectColor(const wxColour& fg, const wxColour& bg);
    void SetPaddings(int left, int top, int right, int bottom);
    void SetPosition(const wxPoint& position, const TextMeasurer& measurer);
    // Where the group laid the item out.
    void OnPlaced(const wxRect& rect) { m_rect = rect; }
    wxRect GetRect() const { return m_rect; }
    bool IsSelected() const { return m_selected; }
    int GetState() const { return m_state; }
    wxFont GetDrawingFont() const { return m_font.IsOk() ? m_font : m_groupFont; }

    // Left + text width + right by top + text height + bottom.
    wxSize GetSize(const TextMeasurer& measurer) const;

    virtual void SetSelected(bool selected);
    virtual void OnDrawItem(wxDC& dc, const wxRect& rect);
    virtual void DoMouseLeft(wxMouseEvent& event);
    virtual void DoMouseMotion(wxMouseEvent& event);

protected:
    wxColour GetCurForegroundColor() const;
    wxColour GetCurBackgroundColor() const;

private:
    FlexibleGroupButton* m_parent;
    wxRect m_rect;
    bool m_selected = false;
    wxString m_text;
    wxFont m_font;
    wxFont m_groupFont;
    wxColour m_textColour;
    wxColour m_secondTextColour;
    wxColour m_normalForeground;
    wxColour m_normalBackground;
    wxColour m_highlightForeground;
    wxColour m_highlightBackground;
    wxColour m_selectedForeground;
    wxColour m_selectedBackground;
    int m_leftPadding = 0;
    int m_topPadding = 0;
    int m_rightPadding = 0;
    int m_bottomPadding = 0;
    int m_state = 0;
};
