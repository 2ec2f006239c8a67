#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <iostream>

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
};
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Listing needs no display: ctest discovers the cases before Xvfb may be around.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TestFolders::SetUp(argv[0]);
    wxApp::SetInstance(new GuiTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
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
