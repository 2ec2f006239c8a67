/*
 * Shows a ready-made picture, alpha included, in a borderless popup that takes no clicks. The
 * constructor prepares the popup's transparency and connects painting and the screen's compositing
 * signal; after that, setting a picture stores it and asks for a repaint, which draws the stored
 * copy. The compositing callback leaves any reaction to the owner.
 */
#include "ShadowWindow.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/popupwin.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

bool ShadowWindow::IsCompositing()
{
    GdkScreen* screen = gdk_screen_get_default();
    return screen && gdk_screen_is_composited(screen);
}

ShadowWindow::ShadowWindow(wxWindow* owner, std::function<void()> compositingChanged)
    : m_popup(new wxPopupWindow), m_compositingChanged(std::move(compositingChanged))
{
    // Asserts once the window exists.
    m_popup->SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    m_popup->Create(owner, wxBORDER_NONE);
    GtkWidget* widget = m_popup->GetHandle();
    GdkScreen* screen = gtk_widget_get_screen(widget);
    // The visual has to be chosen before the widget is realized. Without an RGBA visual the popup
    // keeps its default one.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen))
        gtk_widget_set_visual(widget, visual);
    // Keeps GTK from painting the theme's background under the picture.
    gtk_widget_set_app_paintable(widget, TRUE);
    PassClicksThrough();
    m_popup->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    // The signal holds a bare pointer to this object, so the handler's id is kept for the
    // destructor to disconnect.
    m_signal = g_signal_connect(screen, "composited-changed", G_CALLBACK(&ShadowWindow::OnCompositedChanged), this);
}

ShadowWindow::~ShadowWindow()
{
    // Comes before Destroy because the screen is found through the popup's widget.
    g_signal_handler_disconnect(gtk_widget_get_screen(m_popup->GetHandle()), m_signal);
    m_popup->Destroy();
}

void ShadowWindow::OnCompositedChanged(void*, void* self)
{
    static_cast<ShadowWindow*>(self)->m_compositingChanged();
}

void ShadowWindow::PassClicksThrough()
{
    // An empty region takes no input at all; a null one would remove the shape and let the popup
    // catch clicks again.
    cairo_region_t* empty = cairo_region_create();
    gtk_widget_input_shape_combine_region(m_popup->GetHandle(), empty);
    cairo_region_destroy(empty);
}

int ShadowWindow::PixelsPerUnit() const
{
    // A scale of 1.5 gives 2 and 1.25 gives 1; the result is never below 1.
    return std::max(1, wxRound(m_popup->GetContentScaleFactor()));
}

void ShadowWindow::SetPicture(const wxImage& picture, const wxRect& screenRect)
{
    m_picture = wxBitmap(picture, 32);
    m_pictureSize = screenRect.GetSize();
    m_popup->SetSize(screenRect);
    // Needed even when the size stays the same, as resizing alone would not show the new picture.
    m_popup->Refresh(false);
}

void ShadowWindow::Move(const wxPoint& screenPosition)
{
    m_popup->Move(screenPosition);
}

void ShadowWindow::Show(bool show)
{
    m_popup->Show(show);
}

bool ShadowWindow::IsShown() const
{
    return m_popup->IsShown();
}

wxRect ShadowWindow::GetScreenRect() const
{
    return m_popup->GetScreenRect();
}

// The picture replaces what is there, alpha included, so that the hole under the parent stays
// clear.
void ShadowWindow::Paint()
{
    wxPaintDC dc(m_popup);
    if (!m_picture.IsOk())
        return;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    gc->SetCompositionMode(wxCOMPOSITION_SOURCE);
    // Drawn at its size in units: 400 pixels at 2 per unit fill 200 units, one picture pixel to
    // each device pixel.
    gc->DrawBitmap(m_picture, 0, 0, m_pictureSize.x, m_pictureSize.y);
}
