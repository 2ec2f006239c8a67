#pragma once

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

// A top-level window's pixels as the X server holds them, at the desktop's scale: on a doubled
// desktop twice the window's size each way. Places are given in the window's own units.
class DevicePixels
{
public:
    explicit DevicePixels(wxWindow* top) : window_(gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle())))
    {
        scale_ = gdk_window_get_scale_factor(window_);
        width_ = gdk_window_get_width(window_) * scale_;
        height_ = gdk_window_get_height(window_) * scale_;
        XImage* shot = XGetImage(GDK_WINDOW_XDISPLAY(window_), GDK_WINDOW_XID(window_), 0, 0,
                                 static_cast<unsigned>(width_), static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                pixels_.push_back(XGetPixel(shot, x, y));
        XDestroyImage(shot);
    }

    int Scale() const { return scale_; }

    // `picture` as it shows over a backdrop of `colour`, opaque.
    static wxImage OverBackdrop(wxImage picture, const wxColour& colour)
    {
        if (!picture.HasAlpha())
            return picture;
        unsigned char* rgb = picture.GetData();
        const unsigned char* alpha = picture.GetAlpha();
        const unsigned char backdrop[3] = {colour.Red(), colour.Green(), colour.Blue()};
        for (int i = 0; i < picture.GetWidth() * picture.GetHeight(); ++i)
            for (int channel = 0; channel < 3; ++channel)
                rgb[3 * i + channel] = static_cast<unsigned char>(
                    (rgb[3 * i + channel] * alpha[i] + backdrop[channel] * (255 - alpha[i])) / 255);
        picture.ClearAlpha();
        return picture;
    }

    // Where `control` lies in the window.
    wxRect Place(wxWindow* control) const
    {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(window_, &originX, &originY);
        return wxRect(control->GetScreenPosition() - wxPoint(originX, originY), control->GetSize());
    }

    // The middle of the pixels inside `area` that `ink` picks; nothing when none is picked.
    std::optional<wxRealPoint> InkCentre(const wxRect& area, const std::function<bool(const wxColour&)>& ink) const
    {
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = std::max(0, area.GetTop() * scale_); y < (area.GetBottom() + 1) * scale_ && y < height_; ++y)
            for (int x = std::max(0, area.GetLeft() * scale_); x < (area.GetRight() + 1) * scale_ && x < width_; ++x)
                if (ink(At(x, y)))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return std::nullopt;
        return wxRealPoint((left + right + 1) / 2.0 / scale_, (top + bottom + 1) / 2.0 / scale_);
    }

    // How many device pixels from the window's top-left corner differ from `picture`'s by more
    // than `tolerance` in a channel; every pixel of a picture that does not fit counts. Where the
    // picture is see-through the window shows what lies under it, which is not compared.
    int Differing(const wxImage& picture, int tolerance) const { return DifferingAt(picture, 0, 0, tolerance); }

    // The fewest differing pixels of `picture` laid anywhere inside `area` (in the window's
    // units) on whole device pixels.
    int FewestDiffering(const wxImage& picture, const wxRect& area, int tolerance) const
    {
        int fewest = picture.GetWidth() * picture.GetHeight();
        for (int y = area.y * scale_; y + picture.GetHeight() <= (area.GetBottom() + 1) * scale_; ++y)
            for (int x = area.x * scale_; x + picture.GetWidth() <= (area.GetRight() + 1) * scale_; ++x)
                fewest = std::min(fewest, DifferingAt(picture, x, y, tolerance));
        return fewest;
    }

private:
    int DifferingAt(const wxImage& picture, int left, int top, int tolerance) const
    {
        int differing = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
            {
                if (left + x < 0 || top + y < 0 || left + x >= width_ || top + y >= height_)
                {
                    ++differing;
                    continue;
                }
                if (picture.HasAlpha() && picture.GetAlpha(x, y) < 255)
                    continue;
                const wxColour shown = At(left + x, top + y);
                if (std::abs(shown.Red() - picture.GetRed(x, y)) > tolerance ||
                    std::abs(shown.Green() - picture.GetGreen(x, y)) > tolerance ||
                    std::abs(shown.Blue() - picture.GetBlue(x, y)) > tolerance)
                    ++differing;
            }
        return differing;
    }

    wxColour At(int x, int y) const
    {
        const unsigned long pixel = pixels_[static_cast<size_t>(y) * width_ + x];
        return wxColour((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
    }

    GdkWindow* window_;
    int scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned long> pixels_;
};
