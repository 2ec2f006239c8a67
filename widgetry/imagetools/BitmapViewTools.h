/*
 * The toolbar holds its buttons by key and gives the viewer access through GetButton, for setting
 * callbacks, states and tooltips. The viewer forwards its size, paint and mouse events.
 */
#pragma once

#include "ThemeBitmap.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <map>
#include <optional>

class BitmapButtonOwn;
class wxDC;
class wxWindow;

// The viewer's bottom toolbar: a background picture and six windowless buttons.
class BitmapViewTools
{
public:
    enum Key
    {
        ActualSizeKey = 0,
        TurnLeftKey = 1,
        TurnRightKey = 2,
        SeparatorKey = 3,
        SaveKey = 4,
        CopyKey = 5,
    };

    explicit BitmapViewTools(wxWindow* viewer);
    virtual ~BitmapViewTools();

    BitmapButtonOwn* GetButton(int key) const;
    void Layout(int width, int height);
    void Draw(wxDC& dc);
    bool ProcessMouseMotion(const wxPoint& pt);
    bool ProcessMouseLeftDown(const wxPoint& pt);
    bool ProcessMouseLeftUp(const wxPoint& pt);

private:
    void AddButton(int key, const char* tooltip, const wxPoint& offset, ThemeBitmap normal, ThemeBitmap hover,
                   std::optional<ThemeBitmap> disabled, int state);

    // Passed to each button; not owned.
    wxWindow* viewer;
    // The bar's top left corner in the viewer, set by Layout.
    int x = 0;
    int y = 0;
    wxSize size;
    wxBitmap background;
    std::map<int, BitmapButtonOwn*> buttons;
    // While false, drawing and mouse handling do nothing.
    bool shown = true;
};
