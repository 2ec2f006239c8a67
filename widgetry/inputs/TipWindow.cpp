/*
 * Shows a tip as a popup that fits its text. SetTip stores the text, measures it with the window's
 * font, resizes the window and then cuts its outline, which needs the new size. OnPaint draws the
 * border, background and text from the same fields, so paddings or a radius changed later reshape
 * the window only at the next SetTip.
 */
#include "TipWindow.h"

#include "DcTextMeasurer.h"
#include "GraphicsRendererManager.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(TipWindow, wxPopupWindow);

wxBEGIN_EVENT_TABLE(TipWindow, wxPopupWindow)
    EVT_PAINT(TipWindow::OnPaint)
    EVT_ERASE_BACKGROUND(TipWindow::OnEraseBackground)
wxEND_EVENT_TABLE()

TipWindow::TipWindow()
{
    Init();
}

TipWindow::TipWindow(wxWindow* parent)
{
    Init();
    Create(parent);
}

void TipWindow::Init()
{
    paddingLeft = paddingTop = paddingRight = paddingBottom = 10;
    borderWidth = 1;
    cornerRadius = 5.0;
    borderColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME);
}

bool TipWindow::Create(wxWindow* parent)
{
    // GTK applies a shape only to windows created shaped.
    if (!wxPopupWindow::Create(parent, wxBORDER_NONE | wxFRAME_SHAPED))
        return false;
    // Keeps wxWidgets from choosing this short-lived popup as the implicit parent of a dialog.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    return true;
}

void TipWindow::SetPaddings(int left, int top, int right, int bottom)
{
    paddingLeft = left;
    paddingTop = top;
    paddingRight = right;
    paddingBottom = bottom;
}

void TipWindow::SetBorderWidth(int width, double radius)
{
    borderWidth = width;
    cornerRadius = radius;
}

void TipWindow::SetTip(const wxString& text)
{
    tip = text;
    ResizeToFit();
}

wxSize TipWindow::FitSize(const TextMeasurer& measurer) const
{
    const wxSize text = measurer.GetTextExtent(tip);
    // With paddings of 10 and a border of 1, a text of 80 by 16 needs a window of 102 by 38.
    return wxSize(paddingLeft + paddingRight + 2 * borderWidth + text.GetWidth(),
                  paddingTop + paddingBottom + 2 * borderWidth + text.GetHeight());
}

void TipWindow::ResizeToFit()
{
    wxMemoryDC dc;
    // The memory DC has a font of its own; measuring with that one would give a size that does not
    // fit the painted text.
    dc.SetFont(GetFont());
    SetSize(FitSize(DcTextMeasurer(dc)));
    ApplyOutline();
}

void TipWindow::ApplyOutline()
{
    if (cornerRadius <= 0)
    {
        // An empty region removes an earlier rounded shape, giving the full rectangle back.
        SetShape(wxRegion());
        return;
    }
    const wxSize size = GetSize();
    wxGraphicsPath outline = GraphicsRendererManager::GetGraphicsRenderer()->CreatePath();
    outline.AddRoundedRectangle(0, 0, size.GetWidth(), size.GetHeight(), cornerRadius);
    SetShape(outline);
}

void TipWindow::OnPaint(wxPaintEvent&)
{
    // Created before any return: a paint handler must construct a wxPaintDC, or the area stays
    // invalid on some platforms and is painted again and again.
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(GraphicsRendererManager::GetGraphicsRenderer()->CreateContext(dc));
    if (!gc)
        return;
    const wxSize size = GetClientSize();
    gc->SetPen(wxPen(borderColour, borderWidth, wxPENSTYLE_SOLID));
    gc->SetBrush(wxBrush(GetBackgroundColour()));
    if (cornerRadius > 0)
        gc->DrawRoundedRectangle(0, 0, size.GetWidth() - 1, size.GetHeight() - 1, cornerRadius);
    else
        gc->DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    gc->SetFont(GetFont(), GetForegroundColour());
    double textWidth = 0;
    double textHeight = 0;
    gc->GetTextExtent(tip, &textWidth, &textHeight);
    // A text 80 wide in a window 102 wide starts at 11, the default padding plus the border.
    gc->DrawText(tip, (size.GetWidth() - textWidth) / 2, (size.GetHeight() - textHeight) / 2);
}

// Left empty so that the background is not erased before OnPaint fills it, which would flicker.
void TipWindow::OnEraseBackground(wxEraseEvent&)
{
}
