#pragma once

#include "NonRectangularButton.h"

#include <array>

// A flat text button with rounded (or selectively square) corners, state colours for
// background, text and border, an optional separator on one side and an optional drop-down
// triangle in place of the label.
class RoundedCornerButton : public NonRectangularButton
{
public:
    // How far inside the outline the focus frame runs.
    static constexpr int FocusMarkInset = 3;

    RoundedCornerButton();
    RoundedCornerButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                        const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);

    // The corners of the drop-down triangle of a button of `size`.
    static void DropDownTriangle(const wxSize& size, wxPoint points[3]);

    void SetBorderRadius(double radius) { m_borderRadius = radius; }
    void SetBackgroundColors(const wxColour& normal, const wxColour& hover, const wxColour& third,
                             const wxColour& pressed, const wxColour& disabled);
    void SetFontColors(const wxColour& normal, const wxColour& hover, const wxColour& third,
                       const wxColour& pressed, const wxColour& disabled);
    // There is no hover border: the second colour is the disabled one.
    void SetBorderColor(const wxColour& border, const wxColour& disabledBorder);
    void SetDisableBackgroundColor(const wxColour& colour) { m_backgrounds[DisabledColour] = colour; }
    void SetRoundedCorners(int corners) { m_roundedCorners = corners; }
    void SetAttachment(int sides) { m_attachment = sides; }
    void SetDropDown(bool dropDown) { m_dropDown = dropDown; }
    // Keeps the chosen look also inside a disabled parent, until the next Enable.
    void CustomEnable(bool enable);
    bool Enable(bool enable = true) override;

    // The colours the button paints itself with in its present state: enabled or not, pressed,
    // under the pointer. An invalid text colour leaves the DC's own.
    struct Face
    {
        wxColour background;
        wxColour text;
        wxColour border;
    };
    Face CurrentFace() const;

protected:
    bool ShapeContains(const wxPoint& point) const override;

private:
    // The order of the arguments of the colour setters.
    enum ColourIndex { NormalColour, HoverColour, ThirdColour, PressedColour, DisabledColour, ColourCount };

    wxColour GetBackgroundColorForDrawing(const wxColour& colour) const;
    bool LooksEnabled() const;
    ColourIndex CurrentState() const;
    void DrawOutline(wxDC& dc, const wxSize& size) const;
    void DrawSeparators(wxDC& dc, const wxSize& size) const;
    void DrawDropDown(wxDC& dc, const wxSize& size) const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    // 1 top left, 2 top right, 4 bottom left, 8 bottom right (RoundedOutline).
    int m_roundedCorners = 15;
    int m_attachment = 0;
    bool m_dropDown = false;
    double m_borderRadius = 2.0;
    std::array<wxColour, ColourCount> m_backgrounds;
    std::array<wxColour, ColourCount> m_textColours;
    wxColour m_disabledBorderColour;
    bool m_customEnabled = true;
    int m_customEnableMode = 0;

    wxDECLARE_DYNAMIC_CLASS(RoundedCornerButton);
    wxDECLARE_EVENT_TABLE();
};
