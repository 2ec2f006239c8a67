#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <functional>
#include <vector>

#include "Clicks.h"
#include "PumpUntil.h"
#include "TestFolders.h"
#include "platform/WindowStacking.h"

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
