#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

class LayoutDc;

// The look of one kind of message in the history: the GUI program fills it and registers a copy
// per sender kind with the history window.
struct MessageItemDrawingArgs
{
    // Measures the sample time in a memory DC with its default font.
    MessageItemDrawingArgs();
    // Measures the sample time through `dc` as it stands.
    explicit MessageItemDrawingArgs(LayoutDc& dc);

    // Each setter ignores an invalid font; otherwise it stores the font and measures with it.
    void SetNameFont(const wxFont& font);
    void SetTimeFont(const wxFont& font);
    void SetLinkFont(const wxFont& font);
    void SetContentFont(const wxFont& font);
    void SetNameFont(const wxFont& font, LayoutDc& dc);
    void SetTimeFont(const wxFont& font, LayoutDc& dc);
    void SetLinkFont(const wxFont& font, LayoutDc& dc);
    void SetContentFont(const wxFont& font, LayoutDc& dc);

    int contentTopPadding = 5;
    int contentBottomPadding = 5;
    int contentLeftPadding = 5;
    int contentRightPadding = 5;
    // Beside the avatar, before the failure icon, half the gap between name and time, and on
    // each side of a table cell.
    int spacing = 5;
    int lineGap = 5;
    int borderWidth = 1;
    int bubbleRadius = 5;
    wxColour spareColour1;
    int arrowWidth = 0;
    int arrowHeight = 0;
    wxColour spareColour2;
    wxFont nameFont;
    wxColour nameColour;
    int nameHeight = 0;
    wxFont timeFont;
    wxColour timeColour;
    int timeWidth = 0;
    int timeHeight = 0;
    wxFont linkFont;
    wxColour linkColour;
    int linkHeight = 0;
    wxFont contentFont;
    wxColour contentColour;
    int contentHeight = 0;
    wxColour highlightColour;
    wxBitmap avatar;
    wxBitmap sendFailedIcon;
    wxColour othersBubbleColour;
    wxColour ownBubbleColour;
};
