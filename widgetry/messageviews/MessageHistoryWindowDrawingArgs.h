#pragma once

#include "AnimationPlayer.h"
#include "MessageItemDrawingArgs.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <map>

// The settings of one history window, read by every entry and part while it measures, draws
// and selects. The window owns it and changes it through its setters.
struct MessageHistoryWindowDrawingArgs
{
    // Every default but the two taken from the theme (system-message icon and back colour),
    // with `windowFont` for the texts; the history line text is measured through `dc`.
    MessageHistoryWindowDrawingArgs(LayoutDc& dc, const wxFont& windowFont);
    // All defaults, the theme's included; the window builds its settings this way.
    static MessageHistoryWindowDrawingArgs WithTheme(LayoutDc& dc, const wxFont& windowFont);

    // The arguments an entry of `kind` draws with: its registered copy, else the default.
    MessageItemDrawingArgs& ItemArgs(int kind);

    int showType = 0;
    int topMargin = 5;
    int bottomMargin = 5;
    int leftMargin = 5;
    int rightMargin = 5;
    int hintHeight = 33;
    wxString historyLineText;
    wxFont historyLineFont;
    wxColour historyLineColour = *wxWHITE;
    wxSize historyLineSize;
    wxSize bitmapMaxSize = wxSize(200, 200);
    wxBitmap downloadBitmaps[2];
    wxBitmap uploadingBitmaps[2];
    wxBitmap bitmapViewIcon;
    wxString bitmapViewText;
    wxFont bitmapViewFont;
    wxColour bitmapViewColour = *wxWHITE;
    int bitmapViewBendingTransparent = 50;
    int clientHeight = 0;
    int visibleTop = 0;
    int visibleBottom = 0;
    bool showViewContext = false;
    wxString viewContextText;
    wxBitmap systemMessageIcon;
    wxFont systemMessageFont;
    wxColour systemMessageColour = *wxBLACK;
    // left, top, right, bottom, icon gap, and one more that nothing reads.
    int systemMessagePaddings[6] = {5, 5, 5, 5, 5, 5};
    wxColour systemMessageBackColour;
    int systemMessageCornerRadius = 5;
    MessageItemDrawingArgs defaultItemArgs;
    std::map<int, MessageItemDrawingArgs> itemArgsByKind;
    int dateDisplayType = 0;
    AnimationPlayer sendingAnimation;
    wxSize sendingAnimationSize;
};
