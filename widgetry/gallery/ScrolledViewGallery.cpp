// The owner-drawn scrolled view with numbered rows of content.
#include "GalleryRegistry.h"
#include "OwnerDrawScrolledWindow.h"

#include <wx/dc.h>

namespace
{
class GalleryRowsView : public OwnerDrawScrolledWindow
{
public:
    static constexpr int RowHeight = 24;

    GalleryRowsView(wxWindow* parent, int rows) : OwnerDrawScrolledWindow(parent, wxID_ANY), rows(rows)
    {
        SetBackgroundColour(*wxWHITE);
        SetLoadingText(wxString::FromUTF8("正在加载，请稍候..."));
        // Called from this constructor's body and not from the base class, so rows is set and the
        // override of DoCalculateTotalHeight is in effect.
        CalculateTotalHeight();
    }

    using OwnerDrawScrolledWindow::SetScrollY;
    // Paints first so that thumbRect belongs to the current scroll position, then sends a motion
    // event 3 pixels inside the thumb's corner.
    void HoverThumb()
    {
        Refresh();
        Update();
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(thumbRect.GetPosition() + wxPoint(3, 3));
        ProcessWindowEvent(motion);
    }

private:
    // The height of all rows, visible or not: 40 rows give 40 * 24 = 960 pixels.
    int DoCalculateTotalHeight(wxDC&, int) override { return rows * RowHeight; }

    void DoPaint(wxDC& dc) override
    {
        // While the loading display is drawn the rows are left out; the hint and the scroll bars
        // below are drawn in either case, on top of the content.
        if (!DrawLoading(dc, wxNullFont, wxNullColour))
        {
            // Starts at the first row that is at least partly visible. With scrollY = 300 that is
            // row 300 / 24 = 12, whose top is 288 - 300 = -12. In a client area 200 pixels high,
            // row 20 at 180 is the last one drawn, as row 21 would start at 204.
            for (int row = scrollY / RowHeight; row < rows; ++row)
            {
                const int top = row * RowHeight - scrollY;
                if (top > GetClientSize().GetHeight())
                    break;
                dc.SetBrush(row % 2 ? wxBrush(wxColour(240, 244, 248)) : *wxWHITE_BRUSH);
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.DrawRectangle(0, top, contentWidth, RowHeight);
                dc.DrawText(wxString::Format(wxString::FromUTF8("第 %d 行 row %d"), row + 1, row + 1),
                            8, top + 4);
            }
        }
        DrawHint(dc, 28);
        DrawScrollbars(dc);
    }

    int rows;
};

const wxSize ScrolledViewShotSize(240, 200);

const GalleryShotRegistration scrolledViewNormal({
    "scrolledview", "normal", ScrolledViewShotSize,
    [](wxWindow* parent) { return new GalleryRowsView(parent, 40); }, {}});

const GalleryShotRegistration scrolledViewThumbHovered({
    "scrolledview", "scrolled-thumb-hovered", ScrolledViewShotSize,
    [](wxWindow* parent) { return new GalleryRowsView(parent, 40); },
    [](wxWindow* control) {
        auto* view = static_cast<GalleryRowsView*>(control);
        // Scrolling comes before hovering because the thumb moves with the scroll position.
        view->SetScrollY(300);
        view->HoverThumb();
    }});

const GalleryShotRegistration scrolledViewLoading({
    "scrolledview", "loading", ScrolledViewShotSize,
    [](wxWindow* parent) {
        auto* view = new GalleryRowsView(parent, 40);
        view->ShowLoading(true);
        return view;
    },
    {}});

const GalleryShotRegistration scrolledViewHint({
    "scrolledview", "hint", ScrolledViewShotSize,
    [](wxWindow* parent) {
        auto* view = new GalleryRowsView(parent, 40);
        view->SetHint(wxString::FromUTF8("有新消息 new messages below"));
        return view;
    },
    {}});
}
