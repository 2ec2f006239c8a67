#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "WaitUntil.h"

// Every window on the screen as `xwininfo -root -tree` lists it: for windows that xdotool's
// search by name does not reach (CJK titles, the tray's icon and menus, popups).
struct ListedWindow
{
    std::string line;
    EndToEnd::Geometry geometry;
};

// "...  WxH+x+y  +X+Y" as `xwininfo -root -tree` lists every window.
inline std::optional<ListedWindow> ParseListed(const std::string& line)
{
    const size_t absolute = line.rfind(" +");
    if (absolute == std::string::npos)
        return std::nullopt;
    const size_t sizeStart = line.rfind(' ', line.find_last_not_of(' ', absolute - 1));
    ListedWindow window{line, {}};
    if (std::sscanf(line.c_str() + sizeStart, " %dx%d", &window.geometry.width, &window.geometry.height) != 2 ||
        std::sscanf(line.c_str() + absolute, " +%d+%d", &window.geometry.x, &window.geometry.y) != 2)
        return std::nullopt;
    return window;
}

inline std::vector<ListedWindow> ListWindows(EndToEnd& e2e)
{
    std::vector<ListedWindow> windows;
    std::string tree;
    try
    {
        tree = e2e.RunTool("xwininfo", {"-root", "-tree"});
    }
    catch (const std::exception&)
    {
        return windows;  // a window went away while the tree was read: the callers look again
    }
    std::istringstream lines(tree);
    for (std::string line; std::getline(lines, line);)
        if (const auto window = ParseListed(line))
            windows.push_back(*window);
    return windows;
}

// The first window whose line passes `accept`, waiting for it.
template <typename Accept>
std::optional<EndToEnd::Geometry> WaitForWindow(EndToEnd& e2e, Accept accept,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    std::optional<EndToEnd::Geometry> found;
    WaitUntil([&] {
        for (const ListedWindow& window : ListWindows(e2e))
            if (accept(window))
            {
                found = window.geometry;
                return true;
            }
        return false;
    }, timeout);
    return found;
}

// A window of exactly that size, waiting for it.
inline std::optional<EndToEnd::Geometry> WaitForWindowSized(EndToEnd& e2e, int width, int height)
{
    return WaitForWindow(e2e, [&](const ListedWindow& w) {
        return w.geometry.width == width && w.geometry.height == height;
    });
}

// Clicks a point of the screen with a mouse button (1 left, 3 right).
inline void ClickAt(EndToEnd& e2e, int x, int y, int button)
{
    e2e.RunTool("xdotool", {"mousemove", std::to_string(x), std::to_string(y)});
    e2e.RunTool("xdotool", {"click", std::to_string(button)});
}

// The size of the case's screen.
inline EndToEnd::Geometry ScreenArea(EndToEnd& e2e)
{
    std::istringstream size(e2e.RunTool("xdotool", {"getdisplaygeometry"}));
    EndToEnd::Geometry area;
    size >> area.width >> area.height;
    return area;
}

// A tray host along the bottom edge (the desktop has none): answers its panel once it stands
// on that edge. The panel first shows at the screen's top left, 1 pixel wide: taken from there,
// every small window of the program would pass for the docked icon.
inline std::optional<EndToEnd::Geometry> StartTrayHost(EndToEnd& e2e)
{
    e2e.Start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24"});
    const int bottom = ScreenArea(e2e).height;
    return WaitForWindow(e2e, [bottom](const ListedWindow& w) {
        return w.line.find("\"panel\"") != std::string::npos && w.geometry.y + w.geometry.height == bottom;
    });
}

// A window manager on the case's display (openbox, with its usual key bindings: Alt+F4 asks the
// focused window to close); answers once it manages the screen.
inline bool StartWindowManager(EndToEnd& e2e)
{
    e2e.Start("openbox", {"--sm-disable"});
    return WaitUntil([&] {
        try
        {
            return e2e.RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
        }
        catch (const std::exception&)
        {
            return false;
        }
    }, std::chrono::seconds(30));
}

// The window the desktop gives the keyboard to; 0 when none has it.
inline EndToEnd::WindowId ActiveWindow(EndToEnd& e2e)
{
    try
    {
        return std::stoul(e2e.RunTool("xdotool", {"getactivewindow"}));
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

// The whole screen as a PNG in the case's folder, for a person to look at.
inline void Screenshot(EndToEnd& e2e, const std::string& name)
{
    e2e.RunTool("scrot", {"--overwrite", e2e.CaseFolder() + "/" + name + ".png"});
}

// The program's icon docked in the tray host's panel: its small window named after the program.
// The host lays itself out again as icons dock, so callers look it up again until it settles;
// meanwhile the icon may stand partly off the screen, where no pixel of it can be probed.
inline std::optional<EndToEnd::Geometry> FindTrayIcon(EndToEnd& e2e, const EndToEnd::Geometry& panel)
{
    const EndToEnd::Geometry screen = ScreenArea(e2e);
    for (const ListedWindow& w : ListWindows(e2e))
    {
        const EndToEnd::Geometry& g = w.geometry;
        const bool onScreen = g.x >= 0 && g.y >= 0 && g.x + g.width <= screen.width && g.y + g.height <= screen.height;
        if (w.line.find("\"Shopdesk\"") != std::string::npos && g.width > 4 && g.width <= 32 && g.height <= 32 &&
            g.y >= panel.y - 32 && onScreen)
            return g;
    }
    return std::nullopt;
}

// How many windows of exactly that size the screen has now.
inline size_t ListWindowsSized(EndToEnd& e2e, int width, int height)
{
    size_t count = 0;
    for (const ListedWindow& w : ListWindows(e2e))
        count += w.geometry.width == width && w.geometry.height == height ? 1 : 0;
    return count;
}

// The shown windows xdotool's search finds by one of its options ("--class" "^Shopdesk$",
// "--name" a title, "--pid" a process); none when nothing shows.
inline std::vector<EndToEnd::WindowId> VisibleWindows(EndToEnd& e2e, const std::string& option, const std::string& pattern)
{
    std::string found;
    try
    {
        found = e2e.RunTool("xdotool", {"search", "--onlyvisible", option, pattern});
    }
    catch (const std::exception&)
    {
        return {};  // xdotool fails when it finds nothing
    }
    std::istringstream ids(found);
    std::vector<EndToEnd::WindowId> windows;
    for (std::string line; std::getline(ids, line);)
        if (!line.empty())
            windows.push_back(std::stoul(line));
    return windows;
}

// A shown window of `option` and `pattern` whose geometry passes `accept`; 0 when none shows now.
template <typename Accept>
EndToEnd::WindowId VisibleWindowWhere(EndToEnd& e2e, const std::string& option, const std::string& pattern, Accept accept)
{
    for (const EndToEnd::WindowId id : VisibleWindows(e2e, option, pattern))
    {
        try
        {
            if (accept(e2e.WindowGeometry(id)))
                return id;
        }
        catch (const std::exception&)
        {
            // gone meanwhile
        }
    }
    return 0;
}

// A shown window of the program whose geometry passes `accept`; 0 when none shows now.
template <typename Accept>
EndToEnd::WindowId VisibleProgramWindow(EndToEnd& e2e, Accept accept)
{
    return VisibleWindowWhere(e2e, "--class", "^Shopdesk$", accept);
}
