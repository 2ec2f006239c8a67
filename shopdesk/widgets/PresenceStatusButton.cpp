#include "widgets/PresenceStatusButton.h"

#include "ThemeProvider.h"

namespace
{
int PresenceBitmapId(int presence)
{
    switch (presence)
    {
    case 2:
        return 232;
    case 0:
    case 3:
        return 233;
    default:
        return 231;
    }
}
}

const wxPoint PresenceStatusButton::Position(204, 138);

PresenceStatusButton::PresenceStatusButton(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize& size, long,
                                           const wxString& name)
    : ShapedBitmapButton(parent, wxEmptyString, wxID_ANY, Position, size, 0, name)
{
    SetBitmaps(ThemeProvider::Instance()->GetBitmap(PresenceBitmapId(presence_)), wxNullBitmap, wxNullBitmap,
               wxNullBitmap);
}

void PresenceStatusButton::SetPresence(int presence)
{
    if (presence == presence_)
        return;
    presence_ = presence;
    SetBitmaps(ThemeProvider::Instance()->GetBitmap(PresenceBitmapId(presence)), wxNullBitmap, wxNullBitmap,
               wxNullBitmap);
    Refresh();
}
