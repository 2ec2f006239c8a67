// The side scroll bar of a separately scrolled list, tip windows with a rounded and a square
// outline, and a layered popup: a background, state
// marks and a half transparent highlight in three layers.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "MultiLayerBitmapWindow.h"
#include "PixelHeightFont.h"
#include "ScrolledPanel.h"
#include "ThemeProvider.h"
#include "TipWindow.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

namespace
{
const wxColour SmallWindowsBackdrop(240, 242, 245);
const wxColour SmallWindowsBorder(204, 204, 204);
const wxColour SmallWindowsText(51, 51, 51);

wxWindow* BuildSmallWindowsBackdrop(wxWindow* parent)
{
    auto* panel = new wxPanel(parent);
    panel->SetBackgroundColour(SmallWindowsBackdrop);
    return panel;
}

// The tip is not kept in a variable: the panel is its parent and destroys it along with itself.
// The offset counts from the panel's top left corner, converted to screen coordinates.
void ShowGalleryTip(wxWindow* panel, double radius, const wxPoint& offset, const wxString& text)
{
    auto* tip = new TipWindow(panel);
    tip->SetFont(PixelHeightFont::Make("Sans", 13, wxFONTWEIGHT_NORMAL));
    tip->SetForegroundColour(SmallWindowsText);
    tip->SetBackgroundColour(*wxWHITE);
    tip->SetBorderColor(SmallWindowsBorder);
    tip->SetBorderWidth(1, radius);
    tip->SetTip(text);
    tip->Move(panel->GetScreenPosition() + offset);
    tip->Show();
}

void ShowGalleryTips(wxWindow* panel)
{
    ShowGalleryTip(panel, 5.0, wxPoint(20, 20), wxString::FromUTF8("已复制到剪贴板 copied"));
    ShowGalleryTip(panel, 0.0, wxPoint(20, 80), wxString::FromUTF8("直角 radius 0"));
}


// A presence chooser as the program's popups build one from layers.
class GalleryPresencePopup : public MultiLayerBitmapWindow
{
public:
    static constexpr int Width = 140;
    static constexpr int RowHeight = 28;

    // The layers are stacked by number: 2 holds the background, 1 the state marks and 0 the
    // highlight over them. All positions come from RowTop, so marks, labels and highlight stay
    // aligned if the row height changes.
    explicit GalleryPresencePopup(wxWindow* parent) : MultiLayerBitmapWindow(parent, wxID_ANY)
    {
        whiteBackground = true;
        // Three rows of 28 pixels plus 4 above and 4 below make 92. Background builds its bitmap
        // with the same formula, so both have to change together.
        SetSize(Width, 3 * RowHeight + 8);
        addBitmap(2, Background(), wxPoint(0, 0), true);
        // Lives until the constructor ends and so spans the theme lookups in the loop below.
        const GalleryArtFolder art;
        const ThemeBitmap marks[] = {ThemeBitmap::Online, ThemeBitmap::Busy, ThemeBitmap::Offline};
        for (int row = 0; row < 3; ++row)
            addBitmap(1, ThemeProvider::Instance()->GetBitmap(marks[row]), wxPoint(12, RowTop(row) + 8), true);
        // Lies over the second row: RowTop(1) = 4 + 28 = 32, and its width of 140 - 8 = 132 leaves
        // 4 pixels free on either side.
        addBitmap(0, HighlightFile(), wxPoint(4, RowTop(1)), true, true, 96);
        // Kept for a state the popup is not in: a hidden record draws nothing.
        addBitmap(0, Swatch(wxSize(Width - 8, RowHeight), *wxRED), wxPoint(4, RowTop(2)), false);
    }

private:
    static int RowTop(int row) { return 4 + row * RowHeight; }

    static wxBitmap Swatch(const wxSize& size, const wxColour& colour)
    {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
        // Releases the bitmap from the drawing context before it is returned, since a bitmap
        // should not be used elsewhere while it is still selected.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    wxBitmap Background() const
    {
        wxBitmap bitmap(Width, 3 * RowHeight + 8);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(SmallWindowsBorder));
        // Without a transparent brush the border's rectangle would be filled as well as outlined.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
        dc.SetFont(PixelHeightFont::Make("Sans", 13, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(SmallWindowsText);
        // The order must match the marks array in the constructor, as row i shows marks[i] beside
        // labels[i].
        const char* labels[] = {"在线 online", "忙碌 busy", "离线 offline"};
        for (int row = 0; row < 3; ++row)
            dc.DrawText(wxString::FromUTF8(labels[row]), 34, RowTop(row) + 6);
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    // A file image, so that the popup's alpha applies to it.
    static wxString HighlightFile()
    {
        // The name is fixed, so each popup overwrites the same file in the temporary folder
        // instead of leaving a new one behind.
        const wxString path = wxFileName(wxFileName::GetTempDir(), "gallery-layer-highlight.png").GetFullPath();
        wxImage image(Width - 8, RowHeight);
        image.SetRGB(wxRect(image.GetSize()), 0, 153, 213);
        // Saving needs the PNG image handler to be registered with wxWidgets beforehand.
        image.SaveFile(path, wxBITMAP_TYPE_PNG);
        return path;
    }
};

void ShowPresencePopup(wxWindow* panel)
{
    auto* popup = new GalleryPresencePopup(panel);
    popup->Move(panel->GetScreenPosition() + wxPoint(20, 16));
    popup->Show();
}

// A list of 20 lines in a separately scrolled window, with the side bar standing for its
// hidden native bar.
class GalleryLinkedList : public wxScrolledWindow
{
public:
    static constexpr int LineHeight = 24;

    explicit GalleryLinkedList(wxWindow* parent) : wxScrolledWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(170, 120))
    {
        SetBackgroundColour(*wxWHITE);
        // 20 lines of 24 pixels make 480, of which the 120 pixel high window shows five lines at a
        // time.
        SetVirtualSize(170, 20 * LineHeight);
        Bind(wxEVT_PAINT, &GalleryLinkedList::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        // Shifts the origin by the scroll position, so the loop can draw all lines at their
        // unscrolled places and leave the cutting to the window's clipping.
        DoPrepareDC(dc);
        dc.SetFont(PixelHeightFont::Make("Sans", 13, wxFONTWEIGHT_NORMAL));
        dc.SetTextForeground(SmallWindowsText);
        for (int line = 0; line < 20; ++line)
            dc.DrawText(wxString::Format(wxString::FromUTF8("买家 %d"), line + 1), 10, line * LineHeight + 4);
    }
};

wxWindow* BuildLinkedScrolledPanel(wxWindow* parent)
{
    auto* panel = new wxPanel(parent);
    panel->SetBackgroundColour(*wxWHITE);
    auto* list = new GalleryLinkedList(panel);
    // Stands directly to the right of the list, which is 170 wide; with its own 12 pixels this
    // gives the width of 182 used for the shot.
    auto* bar = new ScrolledPanel(panel, wxID_ANY, wxPoint(170, 0), wxSize(12, 120));
    bar->SetBackgroundColour(*wxWHITE);
    bar->SetSize(12, 120);
    bar->SetLinkagePanel(list);
    return panel;
}

// Three wheel notches down, as a host routes them: the list scrolls, the bar follows.
void WheelLinkedScrolledPanel(wxWindow* panel)
{
    // Children are visited in order of creation, so the list is scrolled before the bar receives
    // its wheel event.
    for (wxWindow* child : panel->GetChildren())
    {
        if (auto* bar = dynamic_cast<ScrolledPanel*>(child))
        {
            wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
            wheel.m_wheelDelta = 120;
            // Negative rotation means down, and -360 / 120 gives three notches.
            wheel.m_wheelRotation = -360;
            bar->ProcessMouseWheel(wheel);
        }
        else if (auto* list = dynamic_cast<wxScrolledWindow*>(child))
        {
            // Nine scroll units from the top, which corresponds to three notches at three units
            // each.
            list->Scroll(0, 9);
        }
    }
}

const GalleryShotRegistration linkedScrolledPanel({"scrolledpanel", "wheel-3-notches", wxSize(182, 120),
                                                   BuildLinkedScrolledPanel, WheelLinkedScrolledPanel});

// Tips are windows of their own and not part of the panel's surface, hence the grab function as
// last argument. The popup's registration below does the same.
const GalleryShotRegistration tipWindows({"tipwindow", "rounded-and-square", wxSize(240, 130),
                                          BuildSmallWindowsBackdrop, ShowGalleryTips, GalleryScreen::GrabOver});

const GalleryShotRegistration layeredPopup({"layeredpopup", "presence", wxSize(180, 130), BuildSmallWindowsBackdrop,
                                            ShowPresencePopup,
                                            GalleryScreen::GrabOver});
}
