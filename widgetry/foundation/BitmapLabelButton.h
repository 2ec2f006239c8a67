/*
 * Declares a window whose look and size come entirely from the renderer it holds by value, while
 * the window itself adds the events. Setters and the best size query go straight to that renderer.
 */
#pragma once

#include "BitmapLabelButtonRender.h"

#include <wx/button.h>
#include <wx/window.h>

// A window drawn by one BitmapLabelButtonRender; a left press inside sends wxEVT_BUTTON and
// shows the pressed state until the owner sets another.
class BitmapLabelButton : public wxWindow
{
public:
    BitmapLabelButton();
    // Creates the window at once, whereas the default constructor leaves that to a later Create.
    BitmapLabelButton(wxWindow* parent, const wxString& label, wxWindowID id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxButtonNameStr);

    void SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed, const wxBitmap& disabled);
    // Changes the state without repainting; the caller has to refresh the window to show it.
    void SetStatus(BUTTON_STATUS status) { m_render.SetStatus(status); }
    BUTTON_STATUS GetStatus() const { return m_render.GetStatus(); }
    void SetLabel(const wxString& label) override;
    void SetMargin(int left, int top, int right, int bottom);
    void SetLabelOrientation(wxOrientation orientation);
    void SetLabelSpacing(int spacing);
    void SetLabelDirection(wxDirection direction);
    void SetLabelFont(const wxFont& font);
    void SetLabelColor(const wxColour& normal, const wxColour& hover, const wxColour& pressed, const wxColour& disabled);
    // True lets the default background erasing run, false suppresses it.
    void SkipEraseBackground(bool skip) { m_skipErase = skip; }

protected:
    virtual void DoMouseLeftDown(wxMouseEvent& event);
    virtual void DoPaint(wxPaintEvent& event);
    virtual void DoEraseBackground(wxEraseEvent& event);
    using wxWindow::HitTest;
    // Answers -1 outside the client area; inside it sends the click, turns the button pressed and
    // answers 1.
    virtual int HitTest(wxMouseEvent& event);
    wxSize DoGetBestSize() const override { return m_render.DoGetBestSize(); }

private:
    void OnMouseLeftDown(wxMouseEvent& event) { DoMouseLeftDown(event); }
    void OnPaint(wxPaintEvent& event) { DoPaint(event); }
    void OnEraseBackground(wxEraseEvent& event) { DoEraseBackground(event); }

    // Holds a pointer back to this window, from which it takes the font when no label font is set.
    BitmapLabelButtonRender m_render;
    bool m_skipErase = false;

    wxDECLARE_DYNAMIC_CLASS(BitmapLabelButton);
    wxDECLARE_EVENT_TABLE();
};
