/*
 * Runs the tests between setting up and removing the test folders, with wx initialised only around
 * the run.
 */
#include <gtest/gtest.h>
#include <wx/init.h>

#include <iostream>

#include "OpenSslHeap.h"
#include "TestFolders.h"

int main(int argc, char** argv)
{
    if (!OpenSslHeap::UsePlainHeap())
        std::cerr << "OpenSSL allocated before the test program started: it keeps the sanitizer's heap\n";
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run this program; threads make the fork-only style unsafe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestFolders::SetUp(argv[0]);
    int result;
    {
        // The inner scope ends wx before TearDown, so its cleanup still finds the folders.
        wxInitializer wx;
        result = RUN_ALL_TESTS();
    }
    TestFolders::TearDown();
    return result;
}
