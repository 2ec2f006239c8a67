#pragma once

#include <chrono>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

// The program's main bar after the login, pressed as the merchant presses it.
struct MainBar
{
    static constexpr int Width = 318;
    static constexpr int Height = 100;
    static constexpr int ChatButtonX = 106;
    static constexpr int ChatButtonY = 65;
    // The left edge of the chat button's icon, blue once the bar has drawn it.
    static constexpr int ChatIconEdgeX = 96;
    static constexpr int ChatIconEdgeY = 62;
    static constexpr EndToEnd::Colour IconBlue{0, 153, 213};
};

// The shown bar once it has drawn its chat button where it stands (it finds its place after the
// login); 0 after the time-out.
inline EndToEnd::WindowId WaitForMainBar(EndToEnd& e2e)
{
    EndToEnd::WindowId bar = 0;
    const bool drawn = WaitUntil([&] {
        bar = VisibleWindowSized(e2e, MainBar::Width, MainBar::Height);
        try
        {
            return bar != 0 && e2e.WindowPixel(bar, MainBar::ChatIconEdgeX, MainBar::ChatIconEdgeY) == MainBar::IconBlue;
        }
        catch (const std::exception&)
        {
            return false;  // the bar went meanwhile
        }
    }, std::chrono::seconds(30));
    // A bar that never showed its button where the merchant clicks is no bar to press.
    return drawn ? bar : 0;
}

// Presses the bar's chat button until the chat window shows and answers the chat window; 0 when
// none came. A press the bar takes while it still settles may miss; pressing again only brings
// a shown window to the front.
inline EndToEnd::WindowId OpenChatWindowFromMainBar(EndToEnd& e2e)
{
    const EndToEnd::WindowId bar = WaitForMainBar(e2e);
    if (bar == 0)
        return 0;
    EndToEnd::WindowId chat = 0;
    for (int press = 0; press < 6 && chat == 0; ++press)
    {
        e2e.Click(bar, MainBar::ChatButtonX, MainBar::ChatButtonY);
        WaitUntil([&] {
            chat = VisibleProgramWindow(e2e, [](const EndToEnd::Geometry& g) { return g.width >= 1000 && g.height >= 500; });
            return chat != 0;
        }, std::chrono::seconds(5));
    }
    return chat;
}
