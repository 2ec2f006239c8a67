/*
 * Keeps image records in a map of layers, each a map from index to record, and paints the shown
 * ones over a cleared background. The addBitmap overloads all store through Append, and the index
 * assigned there is the key for getBitmap, setAlpha and setPosition. None of these calls repaints,
 * so a change becomes visible only at the next paint.
 */
#include "MultiLayerBitmapWindow.h"

#include "ScaledBitmap.h"

#include <wx/dcbuffer.h>

#include <cstdlib>
#include <cstring>

wxIMPLEMENT_DYNAMIC_CLASS(MultiLayerBitmapWindow, wxPopupWindow);

wxBEGIN_EVENT_TABLE(MultiLayerBitmapWindow, wxPopupWindow)
    EVT_PAINT(MultiLayerBitmapWindow::OnPaint)
wxEND_EVENT_TABLE()

MultiLayerBitmapWindow::MultiLayerBitmapWindow(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                               long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool MultiLayerBitmapWindow::Create(wxWindow* parent, int, const wxPoint&, const wxSize&, long, const wxString&)
{
    if (!wxPopupWindow::Create(parent, wxBORDER_NONE))
        return false;
    // OnPaint covers the whole window, so no separate erase is wanted before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

int MultiLayerBitmapWindow::Append(int layer, const DetailImage& image)
{
    std::map<int, DetailImage>& records = layers[layer];
    // Records are never removed, so the size is the next free index: 0, 1, 2 and so on, counted
    // separately in each layer. Map nodes do not move, which keeps pointers from getBitmap valid
    // as more records arrive.
    const int index = static_cast<int>(records.size());
    records.emplace(index, image);
    return index;
}

int MultiLayerBitmapWindow::addBitmap(int layer, const wxString& path, const wxPoint& pos, bool shown,
                                      bool applyAlpha, unsigned char alpha)
{
    DetailImage record;
    // Loading comes before storing, so a failed load leaves the layers unchanged and uses up no
    // index.
    if (!record.image.LoadFile(path, wxBITMAP_TYPE_ANY))
        return -1;
    record.alpha = alpha;
    record.position = pos;
    record.shown = shown;
    record.drawBitmap = false;
    const int index = Append(layer, record);
    // This must follow Append, because setAlpha looks the record up by its index.
    setAlpha(layer, index, applyAlpha, alpha);
    return index;
}

int MultiLayerBitmapWindow::addBitmap(int layer, wxBitmap bitmap, const wxPoint& pos, bool shown)
{
    DetailImage record;
    record.bitmap = bitmap;
    record.position = pos;
    record.shown = shown;
    record.drawBitmap = true;
    return Append(layer, record);
}

void MultiLayerBitmapWindow::addBitmap(int layer, const DetailImage& image)
{
    Append(layer, image);
}

DetailImage* MultiLayerBitmapWindow::getBitmap(int layer, int index)
{
    // A find, unlike the [] operator, does not create an empty layer when an unknown number is
    // asked for.
    const auto records = layers.find(layer);
    if (records == layers.end())
        return nullptr;
    const auto record = records->second.find(index);
    return record == records->second.end() ? nullptr : &record->second;
}

bool MultiLayerBitmapWindow::setAlpha(int layer, int index, bool enable, unsigned char alpha)
{
    DetailImage* record = getBitmap(layer, index);
    if (!record)
        return false;
    wxImage& image = record->image;
    // The result only tells that the record exists: without a valid image, or with `enable` false,
    // nothing changes and any alpha already in the image stays.
    if (!enable || !image.IsOk())
        return true;
    // Alpha takes one byte per pixel, so an image of 40 by 30 needs 1200 bytes.
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    // The image takes the buffer over and frees it with free().
    auto* buffer = static_cast<unsigned char*>(std::malloc(pixels));
    if (!buffer)
        return true;
    std::memset(buffer, alpha, pixels);
    image.SetAlpha(buffer);
    return true;
}

bool MultiLayerBitmapWindow::setPosition(int layer, int index, const wxPoint& pos)
{
    DetailImage* record = getBitmap(layer, index);
    if (!record)
        return false;
    record->position = pos;
    return true;
}

void MultiLayerBitmapWindow::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    PaintLayers(dc);
}

void MultiLayerBitmapWindow::PaintLayers(wxDC& dc)
{
    // What no record covers shows the window's background instead of an old buffer.
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (whiteBackground)
    {
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(wxPoint(0, 0), GetSize());
    }
    // The map is sorted by layer number, so walking it backwards starts at the highest, even with
    // gaps in the numbering.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    {
        for (const auto& entry : layer->second)
        {
            const DetailImage& record = entry.second;
            if (!record.shown)
                continue;
            // The flag alone picks the source: a record whose chosen picture is invalid is
            // skipped, even if its other picture is valid.
            if (record.drawBitmap && record.bitmap.IsOk())
                ScaledBitmap::Draw(dc, record.bitmap, record.position, false);
            else if (!record.drawBitmap && record.image.IsOk())
                dc.DrawBitmap(wxBitmap(record.image), record.position, false);
        }
    }
}
