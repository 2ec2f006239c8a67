#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "DisplayWait.h"
#include "OpenSslHeap.h"
#include "TestFolders.h"

namespace
{
// Decoding images and animations needs a running application with the toolkit set up.
class GuiTestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    // The toolkit's own report is a modal box that nobody closes: the case would hang until its
    // time-out instead of failing where the assertion fired.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                         const wxChar* message) override
    {
        ADD_FAILURE() << "toolkit assertion \"" << wxString(condition) << "\" in " << wxString(function) << " at "
                      << wxString(file) << ":" << line << ": " << wxString(message);
    }
};

// Now and then, with every core busy running other GUI tests, the toolkit failed to start on a
// display that had taken a connection a moment before, failing a case that never ran; it is
// tried again. A failed start deletes the application object, so every try makes its own.
bool StartToolkit(char* program)
{
    const int attempts = 10;
    for (int attempt = 1; attempt <= attempts; ++attempt)
    {
        if (WaitForDisplay())
        {
            // Why a start failed goes to the test's output. Without a target of our own, the
            // toolkit's complaint would create a GUI target, which the next start flushes as a
            // modal message box that nobody closes.
            delete wxLog::SetActiveTarget(new wxLogStderr);
            wxApp::SetInstance(new GuiTestApp);
            int wxArgc = 1;
            char* wxArgv[] = {program, nullptr};
            if (wxEntryStart(wxArgc, wxArgv))
                return wxTheApp->CallOnInit();
        }
        std::cerr << "the toolkit did not start (try " << attempt << " of " << attempts << ")\n";
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return false;
}
}

int main(int argc, char** argv)
{
    if (!OpenSslHeap::UsePlainHeap())
        std::cerr << "OpenSSL allocated before the test program started: it keeps the sanitizer's heap\n";
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Listing needs no display: ctest discovers the cases before Xvfb may be around.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TestFolders::SetUp(argv[0]);
    if (!StartToolkit(argv[0]))
    {
        std::cerr << "cannot start the toolkit (DISPLAY=" << (getenv("DISPLAY") ? getenv("DISPLAY") : "")
                  << ")\n";
        return 1;
    }
    // Messages go to the test's output. Set only now: starting the toolkit discards any target
    // set before, and the GUI target it would create instead shows a modal message box at the
    // next flush, which nobody closes (the program then never ends).
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    TestFolders::TearDown();
    return result;
}
