/*
 * Presents lightweight items as one wxControlWithItems, answering the base class's item interface
 * from a vector of owned pointers. A derived control adapts it through protected virtuals:
 * CreateItem picks the item type, DoHitTestGroupButton maps a point to an index and DoSetSelection
 * applies a selection. An index is a position in that vector, so removing an item shifts those
 * behind it.
 */
#pragma once

#include <wx/ctrlsub.h>

#include <vector>

class FlexibleSingleButton;
class TextMeasurer;

extern const char FlexibleGroupButtonNameStr[];

// A row of text buttons in one control: items laid side by side from the left; a press on an
// item makes it the one selected item. It posts no event: the owner reads the selection.
class FlexibleGroupButton : public wxControlWithItems
{
public:
    // Makes no window; a derived class must call the protected Create afterwards.
    FlexibleGroupButton() = default;
    FlexibleGroupButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = FlexibleGroupButtonNameStr);
    ~FlexibleGroupButton() override;

    int AddButton(const wxString& label, bool unused = false);
    int AddButton(FlexibleSingleButton* item);
    void DeleteButton(unsigned n) { DoDeleteOneItem(n); }
    // The group keeps ownership, so the pointer is dead once the item is deleted or the group
    // cleared or destroyed. Null for an invalid index.
    FlexibleSingleButton* GetItem(unsigned n) const;
    int GetItemIndex(const FlexibleSingleButton* item) const;
    unsigned GetButtonCount() const { return static_cast<unsigned>(m_items.size()); }
    wxString GetButtonText(unsigned n) const;
    bool GetItemRect(unsigned n, wxRect& rect) const;
    bool RefreshItem(unsigned n);

    void SetTextFont(const wxFont& font);
    void SetTextColor(const wxColour& first, const wxColour& second);
    void SetButtonSelectedColor(const wxColour& fg, const wxColour& bg);
    void SetButtonNormalColor(const wxColour& fg, const wxColour& bg);
    void SetButtonHilightedColor(const wxColour&, const wxColour&) {}
    void SetButtonPaddings(int left, int top, int right, int bottom, int unusedX = 0, int unusedY = 0);
    // Measures every item with `measurer` instead of its font (fixed metrics in tests); null
    // returns to the fonts. Not owned.
    void SetTextMeasurer(const TextMeasurer* measurer);

    using wxControlWithItems::HitTest;
    // Takes client coordinates and gives wxNOT_FOUND outside the items. The using declaration
    // keeps the base class's overloads, which this name would hide.
    int HitTest(const wxPoint& point) const { return DoHitTestGroupButton(point); }
    int HitTest(int x, int y) const { return DoHitTestGroupButton(wxPoint(x, y)); }
    int GetPreXFromIndex(unsigned n) const;
    int GetPreYFromIndex(unsigned) const { return 0; }

    unsigned GetCount() const override { return GetButtonCount(); }
    wxString GetString(unsigned n) const override;
    void SetString(unsigned n, const wxString& text) override;
    int FindString(const wxString& text, bool caseSensitive = false) const override;
    int GetSelection() const override { return m_selection; }
    virtual bool IsSelected(int n) const;
    void SetSelection(int n) override;
    bool SetFont(const wxFont& font) override;

protected:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxValidator& validator, const wxString& name);
    virtual FlexibleSingleButton* CreateItem();
    // Applies a selection without remembering the old one; SetSelection does that before calling
    // it.
    virtual void DoSetSelection(int n);
    virtual int DoHitTestGroupButton(const wxPoint& point) const;

    void DoDeleteOneItem(unsigned n) override;
    void DoClear() override;
    // Adds nothing: items enter through AddButton, not through the base class's Append or Insert.
    int DoInsertItems(const wxArrayStringsAdapter&, unsigned, void**, wxClientDataType) override { return -1; }
    void DoSetItemClientData(unsigned n, void* data) override;
    void* DoGetItemClientData(unsigned n) const override;
    wxSize DoGetBestClientSize() const override;

private:
    // A negative int converted to unsigned becomes a huge value and fails this test too.
    bool IsValidIndex(unsigned n) const { return n < m_items.size(); }
    // Places the items side by side from the left, as the drawing does.
    void PlaceItems();
    void OnItemsChanged();
    void UpdateOldSelections();
    // Defined in the .cpp file, so it can be used only there.
    template <typename Action> void ForEachItem(Action action);
    wxSize ItemSize(const FlexibleSingleButton& item) const;
    void PlaceItem(FlexibleSingleButton& item, const wxPoint& position) const;
    void OnMouseLeft(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    // Owned, in left-to-right order.
    std::vector<FlexibleSingleButton*> m_items;
    int m_selection = -1;
    int m_previousSelection = -1;
    // Read at each measurement, so the caller must keep it alive while it is set.
    const TextMeasurer* m_measurer = nullptr;

    wxDECLARE_EVENT_TABLE();
};
