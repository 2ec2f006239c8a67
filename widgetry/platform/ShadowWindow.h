#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <functional>

class wxImage;
class wxPopupWindow;
class wxWindow;

// The window a shadow is painted in: a popup with an alpha visual that lets every click pass
// through (an empty input shape). Alpha needs a compositing manager on X11, which the owner
// asks about and is told of when it comes or goes.
class ShadowWindow
{
public:
    static bool IsCompositing();

    ShadowWindow(wxWindow* owner, std::function<void()> compositingChanged);
    ~ShadowWindow();
    ShadowWindow(const ShadowWindow&) = delete;
    ShadowWindow& operator=(const ShadowWindow&) = delete;

    // Device pixels to a unit of the window's length.
    int PixelsPerUnit() const;
    // `picture` has PixelsPerUnit() pixels to a unit of `screenRect`.
    void SetPicture(const wxImage& picture, const wxRect& screenRect);
    void Move(const wxPoint& screenPosition);
    void Show(bool show);
    bool IsShown() const;
    wxRect GetScreenRect() const;

private:
    static void OnCompositedChanged(void* screen, void* self);
    void PassClicksThrough();
    void Paint();

    wxPopupWindow* m_popup;
    wxBitmap m_picture;
    wxSize m_pictureSize;
    std::function<void()> m_compositingChanged;
    unsigned long m_signal = 0;
};
