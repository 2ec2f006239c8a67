#pragma once

#include "DetailImage.h"

#include <wx/popupwin.h>

#include <map>

// A borderless popup whose whole look is a stack of placed images. Layers are drawn from the
// highest number down, so layer 0 ends on top; in a layer later images cover earlier ones.
// Records keep their addresses until the window goes: derived popups switch images through
// the pointers getBitmap hands out and refresh the window themselves.
class MultiLayerBitmapWindow : public wxPopupWindow
{
public:
    MultiLayerBitmapWindow() = default;
    MultiLayerBitmapWindow(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = 0,
                           const wxString& name = "MultiLayerBitmapWindow");
    // Only the parent is used: owners size and place the popup afterwards.
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "MultiLayerBitmapWindow");

    // The index of the new record in its layer, or -1 when the file cannot be read.
    int addBitmap(int layer, const wxString& path, const wxPoint& pos, bool shown, bool applyAlpha,
                  unsigned char alpha);
    int addBitmap(int layer, wxBitmap bitmap, const wxPoint& pos, bool shown);
    void addBitmap(int layer, const DetailImage& image);
    DetailImage* getBitmap(int layer, int index);
    // Gives a file image one alpha value everywhere when `enable`; false for a missing record.
    bool setAlpha(int layer, int index, bool enable, unsigned char alpha);
    bool setPosition(int layer, int index, const wxPoint& pos);

protected:
    // Draws what a paint shows: the background, then the shown records layer by layer.
    void PaintLayers(wxDC& dc);

    // Derived popups set it to have the window filled white under the layers.
    bool whiteBackground = false;

private:
    int Append(int layer, const DetailImage& image);
    void OnPaint(wxPaintEvent& event);

    std::map<int, std::map<int, DetailImage>> layers;

    wxDECLARE_DYNAMIC_CLASS(MultiLayerBitmapWindow);
    wxDECLARE_EVENT_TABLE();
};
