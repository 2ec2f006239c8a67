#pragma once

#include "DrawnButtonBase.h"

#include <wx/bitmap.h>
#include <wx/region.h>

// Five images (normal, pressed, hover, disabled, checked) and a centred text; the button can
// be cut to the shape of a bitmap.
class ImageButton : public DrawnButtonBase
{
public:
    ImageButton() = default;
    ImageButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);

    void SetImageNormal(const wxBitmap& image);
    void SetImagePressed(const wxBitmap& image) { m_images[PressedImage] = image; }
    void SetImageHover(const wxBitmap& image) { m_images[HoverImage] = image; }
    void SetImageDisabled(const wxBitmap& image) { m_images[DisabledImage] = image; }
    void SetImageChecked(const wxBitmap& image) { m_images[CheckedImage] = image; }
    void SetText(const wxString& text) { m_text = text; }
    void SetTextFont(const wxFont& font) { m_textFont = font; }
    void SetTextColor(const wxColour& colour) { m_textColour = colour; }
    void Check(bool checked);
    bool IsChecked() const { return m_checked; }
    // The part of `bitmap` not in the colour of its pixel (0, 0) becomes the button's shape.
    void SetSharp(const wxBitmap& bitmap);

protected:
    bool ShapeContains(const wxPoint& point) const override;
    void OnClicked() override { SendCommand(wxEVT_BUTTON, 0); }

private:
    enum ImageIndex { NormalImage, PressedImage, HoverImage, DisabledImage, CheckedImage, ImageCount };

    const wxBitmap& CurrentImage() const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxFont m_textFont;
    wxColour m_textColour;
    bool m_checked = false;
    wxBitmap m_images[ImageCount];
    wxString m_text;
    wxPoint m_imageOrigin;
    wxRegion m_shape;

    wxDECLARE_DYNAMIC_CLASS(ImageButton);
    wxDECLARE_EVENT_TABLE();
};
