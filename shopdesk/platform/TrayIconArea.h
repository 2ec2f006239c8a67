#pragma once

#include <optional>

#include <wx/gdicmn.h>

// Where the desktop's tray shows the program's icon, in screen pixels. The toolkit's tray icon
// offers no position, but GTK's status icon behind it is a plug window of this process that
// the tray host embeds: its place on the screen is the icon's. Nothing while no tray host
// holds the icon.
class TrayIconArea
{
public:
    static std::optional<wxRect> Find();
};
