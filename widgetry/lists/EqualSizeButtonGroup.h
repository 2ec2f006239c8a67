/*
 * Declares a tab strip that draws its tabs itself and reports selection by event. Tab indexes
 * start at 0 and kNone stands for no tab; the getters for a tab's text, picture and badge answer
 * an empty value for a bad index. A strip made by the default constructor needs Create before use.
 * Derived strips change layout and behaviour through the protected virtual methods, which the
 * private event handlers and Changed call, and they share m_data with this class.
 */
#pragma once

#include "EqualSizeButtonGroupData.h"

#include <wx/control.h>
#include <wx/font.h>
#include <wx/containr.h>

class TextMeasurer;

// A row of equally wide owner-drawn tabs; a click on another tab selects it and sends
// BUTTON_GROUP_BUTTON_CLICK through the strip's HandleWindowEvent.
class EqualSizeButtonGroup : public wxNavigationEnabled<wxControl>
{
public:
    static constexpr unsigned kNone = EqualSizeButtonGroupData::kNone;

    EqualSizeButtonGroup();
    EqualSizeButtonGroup(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxValidator& validator = wxDefaultValidator,
                         const wxString& name = "EqualSizeButtonGroup");
    ~EqualSizeButtonGroup() override;
    // Returns false if the window could not be made; on success the minimum size is already set.
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "EqualSizeButtonGroup");

    unsigned AddButton(const wxString& text, const wxBitmap& bitmap = wxNullBitmap);
    unsigned AddButton(const wxString& text, bool closeable, const wxBitmap& bitmap = wxNullBitmap);
    // Accepts 0 up to the count, where it appends; returns the index used, or kNone for a larger
    // one.
    unsigned InsertButton(unsigned index, const wxString& text, const wxBitmap& bitmap = wxNullBitmap);
    void DeleteButton(unsigned index);
    void Clear();
    void SetButtonText(unsigned index, const wxString& text);
    wxString GetButtonText(unsigned index) const;
    void SetButtonBitmap(unsigned index, const wxBitmap& bitmap);
    wxBitmap GetButtonBitmap(unsigned index) const;
    void SetButtonBadge(unsigned index, int badge);
    int GetButtonBadge(unsigned index) const;
    void SetButtonCloseable(unsigned index, bool closeable);
    unsigned GetButtonCount() const { return m_data->GetCount(); }

    unsigned GetSelection() const { return m_data->GetSelection(); }
    // Returns the tab selected before, or kNone, and sends a click event if the selection changed.
    unsigned SetSelection(unsigned index);
    // Makes the same change without the event, so a click handler can call it without being
    // entered again.
    unsigned SetSelectionWithoutEvent(unsigned index);
    // The tab that takes over when the selected one is deleted, or kNone.
    unsigned GetLastSelection() const { return m_data->GetLastSelection(); }
    void SetLastSelection(unsigned index) { m_data->SetLastSelection(index); }

    void SetSeperator(int width, int margin, const wxColour& colour);
    void SetBorderColor(const wxColour& colour);
    // Stored without a repaint or a new minimum size; painting and measuring pick it up the next
    // time they run.
    void SetBorderSize(int size) { m_borderSize = size; }
    void SetButtonPaddings(int padding1, int padding2, int padding3, int padding4, int padding5, int padding6);
    void SetButtonHilightedColor(const wxColour& text, const wxColour& background);
    void SetButtonSelectedColor(const wxColour& text, const wxColour& background);
    void SetTextFont(const wxFont& font) { m_textFont = font; }
    void SetTextColor(const wxColour& normal, const wxColour& selected);
    void SetBadgeTextFont(const wxFont& font) { m_badgeFont = font; }
    void SetBadgeTextColor(const wxColour& colour) { m_badgeColour = colour; }
    // Turns on a bar in the label's colour at the bottom of the selected tab.
    void ShowChose(bool show) { m_showChoice = show; }
    // Stored for derived strips to fetch through GetCloseBitmap; the painting in this class does
    // not read them.
    void SetCloseBitmap(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed);

    // The badge as drawn: "99+" above 99, nothing at 0 or below.
    static wxString BadgeText(int badge);
    // The smallest size showing every tab's image and text.
    wxSize MinSizeFor(const TextMeasurer& measurer) const;

protected:
    // Runs after changes to tabs or paddings and on each resize.
    virtual void CalculateMinSize();
    virtual void DoPaint(wxDC& dc);
    // Decides which tab a press or a mouse move belongs to. An override has to agree with what
    // DoPaint draws, or clicks land on the wrong tab.
    virtual unsigned HitTest(const wxPoint& point);
    virtual wxSize GetDefaultMinSize();
    virtual void DoMouseLeftDown(wxMouseEvent& event);
    virtual void DoMouseMotion(wxMouseEvent& event);

    // The style a derived strip draws with.
    int GetBorderSize() const { return m_borderSize; }
    const wxFont& GetTextFont() const { return m_textFont; }
    const wxColour& GetNormalTextColor() const { return m_normalTextColour; }
    const wxColour& GetSelectedTextColor() const { return m_selectedTextColour; }
    // By BUTTON_STATUS: normal, hover, pressed.
    const wxBitmap& GetCloseBitmap(BUTTON_STATUS status) const { return m_closeBitmaps[status]; }

    // Owned by the strip: Init allocates it in both constructors and the destructor deletes it.
    EqualSizeButtonGroupData* m_data = nullptr;

private:
    void Init();
    void Changed();
    void SendClick(unsigned index);
    void PaintButton(wxDC& dc, unsigned index, const wxRect& rect, int commonWidth);
    wxColour TextColourFor(const EqualSizeButton& button, const wxColour& current) const;
    void PaintBadge(wxDC& dc, const EqualSizeButton& button, int x, int commonWidth, int contentWidth);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event) { DoMouseLeftDown(event); }
    void OnMotion(wxMouseEvent& event) { DoMouseMotion(event); }
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent&) {}
    // Left empty so that the system does not erase the background before OnPaint fills it, which
    // would flicker.
    void OnEraseBackground(wxEraseEvent&) {}

    wxBitmap m_badgeBackground;
    wxFont m_badgeFont;
    wxColour m_badgeColour;
    wxFont m_textFont;
    wxColour m_normalTextColour;
    wxColour m_selectedTextColour;
    bool m_showChoice = false;
    int m_borderSize = 0;
    wxBitmap m_closeBitmaps[3];

    wxDECLARE_DYNAMIC_CLASS(EqualSizeButtonGroup);
    wxDECLARE_EVENT_TABLE();
};
