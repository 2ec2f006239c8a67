#pragma once

#include <wx/gdicmn.h>

// The image viewer's sizing and zoom arithmetic, apart from the window so that the steps and
// bounds can be checked without a display.
class BitmapViewZoom
{
public:
    static constexpr double MinZoom = 5.0;
    static constexpr double MaxZoom = 1600.0;

    BitmapViewZoom(const wxSize& defaultSize, const wxSize& maxSize);

    // Fits the image into the work area; answers the window size the viewer should take.
    wxSize Fit(const wxSize& imageSize);
    // A zoom within 10 of 100 % is read as the natural size.
    void SetProportion(double percent);
    // Wheel notches: each one multiplies or divides by 1 + 0.2 x notches. Answers whether it zoomed.
    bool Notch(int notches);
    // Back to the image's own size.
    void Reset();

    double GetZoom() const { return zoom; }
    bool IsNatural() const { return zoom == 100.0; }
    wxSize GetDisplaySize() const { return displaySize; }
    wxSize GetImageSize() const { return imageSize; }

private:
    wxSize defaultSize;
    wxSize maxSize;
    wxSize imageSize;
    wxSize displaySize;
    double zoom = 100.0;
};
