/*
 * Tests two decisions of the application object: that an exception escaping a handler does not end
 * the main loop, and which event types go to the bus. The first needs a second application object
 * beside the running one, which a small guard creates and removes again. The routing check is
 * static and needs no object.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/event.h>

#include <memory>
#include <stdexcept>

#include "app/TessaroUiApp.h"

namespace
{
// The application object of the program beside the test's running one: wx makes every new
// application object the current one, so the running one is put back after.
class ProgramAppBeside
{
public:
    ProgramAppBeside() : running_(wxApp::GetInstance()), app_(std::make_unique<TessaroUiApp>()) {}
    ~ProgramAppBeside()
    {
        app_.reset();  // forgets itself as the current application
        // Has to follow the reset: the dying application clears the current instance and would
        // undo this line if it ran later.
        wxApp::SetInstance(running_);
    }

    TessaroUiApp& App() { return *app_; }

private:
    // Declared before app_ because members are initialised in this order: the running application
    // must be read before the new one takes its place.
    wxAppConsole* running_;
    std::unique_ptr<TessaroUiApp> app_;
};
}

TEST(TessaroUiApp, AnExceptionFromAHandlerIsSwallowedWhateverItsType)
{
    ProgramAppBeside beside;
    try
    {
        throw std::runtime_error("a handler failed");
    }
    catch (...)
    {
        // Called inside the catch block, where the exception is still current and can be examined
        // by rethrowing it.
        EXPECT_TRUE(beside.App().OnExceptionInMainLoop());
    }
    try
    {
        // An int has no std::exception base, so a handler for that type alone would let it
        // through.
        throw 42;
    }
    catch (...)
    {
        EXPECT_TRUE(beside.App().OnExceptionInMainLoop());
    }
}

TEST(TessaroUiApp, RoutesExactlyTheTwelveInputTypesToTheBus)
{
    const wxEventType routed[] = {
        wxEVT_MOUSEWHEEL,       wxEVT_KEY_DOWN,           wxEVT_LEFT_DCLICK,       wxEVT_ENTER_WINDOW,
        wxEVT_LEAVE_WINDOW,     wxEVT_LEFT_DOWN,          wxEVT_LEFT_UP,           wxEVT_KILL_FOCUS,
        wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,  wxEVT_SCROLLWIN_PAGEDOWN,
    };
    for (wxEventType type : routed)
        EXPECT_TRUE(TessaroUiApp::IsRoutedToBus(type)) << type;
    // Close relatives of the routed types, such as key up beside key down, so that routing a whole
    // family would be noticed.
    const wxEventType others[] = {wxEVT_KEY_UP,    wxEVT_CHAR,  wxEVT_RIGHT_DOWN,   wxEVT_MOTION,
                                  wxEVT_SET_FOCUS, wxEVT_PAINT, wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_THUMBTRACK};
    for (wxEventType type : others)
        EXPECT_FALSE(TessaroUiApp::IsRoutedToBus(type)) << type;
}
