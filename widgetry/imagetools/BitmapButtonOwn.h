#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxDC;
class wxWindow;

// A button without a window of its own: drawn on its owner's surface and fed the owner's mouse
// events, so a toolbar of many buttons stays one window.
class BitmapButtonOwn
{
public:
    // The label's colour while the state at hand has none of its own.
    static inline const wxColour DefaultLabelColour{255, 255, 255};

    enum State
    {
        Normal = 0,
        Hover = 1,
        Disabled = 2,
        Pressed = 3,
    };

    BitmapButtonOwn(wxWindow* parent, int x, int y, wxString tooltip);
    virtual ~BitmapButtonOwn() = default;

    void SetClickCallback(const std::function<void()>& callback);
    void Show(bool show);
    wxSize GetSize() const;
    wxRect GetRect() const;

    void Draw(wxDC& dc);
    bool ProcessMouseMotion(const wxPoint& pt);
    bool ProcessMouseLeftDown(const wxPoint& pt);
    bool ProcessMouseLeftUp(const wxPoint& pt);

    wxWindow* parent;
    bool shown = true;
    wxString label;
    wxString tooltip;
    wxFont font;
    int offsetX;
    int offsetY;
    int x = 0;
    int y = 0;
    wxBitmap normalImage;
    wxBitmap hoverImage;
    wxBitmap disabledImage;
    int state = Normal;
    std::function<void()> clickCallback;
    wxColour normalTextColour;
    wxColour hoverTextColour;
    wxColour disabledTextColour;

private:
    void Repaint(bool erase);
};
