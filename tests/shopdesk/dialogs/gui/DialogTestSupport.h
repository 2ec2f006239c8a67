#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <functional>
#include <vector>

#include "TestFolders.h"
#include "platform/WindowStacking.h"

// Runs the event loop until `condition` holds, at most 20 s (web pages load in a process of
// their own): what a window shows arrives only through the loop.
inline bool PumpUntil(const std::function<bool()>& condition)
{
    wxStopWatch clock;
    while (!condition())
    {
        if (clock.Time() > 20000)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return true;
}

// A press and a release in the middle of a drawn button, as the user gives them.
inline void ClickButton(wxWindow* button)
{
    const wxPoint middle(button->GetClientSize().x / 2, button->GetClientSize().y / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(middle);
        event.SetEventObject(button);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        button->ProcessWindowEvent(event);
    }
}

// The same click, given later from the event loop (inside a modal run).
inline void ClickButtonLater(wxWindow* button)
{
    button->CallAfter([button] { ClickButton(button); });
}

// What the boxes asked of the desktop's window stacking, in order.
struct StackingRecord
{
    std::vector<wxString> calls;
};

inline StackingRecord& Stacking()
{
    static StackingRecord record;
    return record;
}

// Theme pictures are read from the installation folder; the desktop's stacking is recorded.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        Stacking().calls.clear();
        previous = WindowStacking::Replace(
            {[](wxTopLevelWindow&) { Stacking().calls.push_back("front"); },
             [](wxTopLevelWindow& window) { return window.IsActive(); },
             [](wxTopLevelWindow& window, bool topmost) {
                 Stacking().calls.push_back(topmost ? "topmost" : "normal");
                 WindowStacking::Desktop().setTopmost(window, topmost);
             }});
    }

    void TearDown() override
    {
        WindowStacking::Replace(previous);
        // Windows destroyed by the case go at idle time.
        wxTheApp->ProcessIdle();
    }

    WindowStacking::Operations previous{};
};
