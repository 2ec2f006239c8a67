/*
 * Keeps a presence number and shows the matching theme picture. The constructor and SetPresence
 * both choose it through PresenceBitmap, so the mapping lives in one place.
 */
#include "widgets/PresenceStatusButton.h"

#include "ThemeProvider.h"

namespace
{
ThemeBitmap PresenceBitmap(int presence)
{
    switch (presence)
    {
    case 2:
        return ThemeBitmap::StatusBusyLarge;
    case 0:
    case 3:
        return ThemeBitmap::StatusAwayLarge;
    default:
        return ThemeBitmap::StatusOnlineLarge;
    }
}
}

const wxPoint PresenceStatusButton::Position(204, 138);

// The id, position and style arguments are ignored: the button sits at Position whatever the
// caller passes.
PresenceStatusButton::PresenceStatusButton(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize& size, long,
                                           const wxString& name)
    : ShapedBitmapButton(parent, wxEmptyString, wxID_ANY, Position, size, 0, name)
{
    // The member's initial value 1 is already set here, so the button starts with the online
    // picture.
    SetBitmaps(ThemeProvider::Instance()->GetBitmap(PresenceBitmap(presence_)), wxNullBitmap, wxNullBitmap,
               wxNullBitmap);
}

void PresenceStatusButton::SetPresence(int presence)
{
    if (presence == presence_)
        return;
    presence_ = presence;
    SetBitmaps(ThemeProvider::Instance()->GetBitmap(PresenceBitmap(presence)), wxNullBitmap, wxNullBitmap,
               wxNullBitmap);
    Refresh();
}
