#pragma once

#include "EqualSizeButtonGroup.h"

// The information column's tab strip: each tab as wide as its content, and a closeable tab
// carries a close box that removes it. A close announces `ButtonGroupCloseEvent` with the
// tab's index, then the selection that is left (BUTTON_GROUP_BUTTON_CLICK).
class CloseableButtonGroup : public EqualSizeButtonGroup
{
public:
    static constexpr int ContentMinHeight = 26;

    CloseableButtonGroup(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize);

    // The tab under the point, or kNone.
    unsigned HitTest(const wxPoint& point) override;
    // The tab whose close box is under the point, or kNone.
    unsigned HitTestCloseBox(const wxPoint& point) const;
    // Where a tab lies: its left edge follows the tabs before it.
    wxRect ButtonRect(unsigned index) const;
    wxRect CloseBoxRect(unsigned index) const;

protected:
    void CalculateMinSize() override;
    void DoPaint(wxDC& dc) override;
    void DoMouseLeftDown(wxMouseEvent& event) override;
    void DoMouseMotion(wxMouseEvent& event) override;

private:
    bool HasCloseBox(const EqualSizeButton& button) const;
    int ButtonLeft(unsigned index) const;
    int ButtonHeight() const;
    void ResetCloseBoxes();
    void PaintButton(wxDC& dc, unsigned index, bool last);
    void CloseButton(unsigned index);
};
