/*
 * Checks where AppFolders puts its folders, how it tames user names, and that Ensure makes folders
 * private to their owner.
 */
#include <cstdlib>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "TestFolders.h"

TEST(AppFoldersTest, FoldersLieUnderTheDataHome)
{
    const std::string data = TestFolders::DataHome() + "/korvex";
    EXPECT_EQ(AppFolders::DataFolder(), data);
    EXPECT_EQ(AppFolders::MiscFolder(), data + "/Misc");
    EXPECT_EQ(AppFolders::UserFolder("shop01"), data + "/shop01");
    EXPECT_EQ(AppFolders::LogFolder("shop01"), data + "/shop01/log");
    EXPECT_EQ(AppFolders::DumpFolder(), data + "/dump");
}

// With the variable unset, the path falls back to .local/share under the home folder, which is the
// test root here.
TEST(AppFoldersTest, DefaultDataHomeIsUnderHome)
{
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(AppFolders::DataFolder(), TestFolders::Root() + "/.local/share/korvex");
}

// Slashes turn into underscores, and a name that is ".." or empty gets an underscore in front, so
// each result stays one folder below data.
TEST(AppFoldersTest, UserNameNeverLeavesTheDataFolder)
{
    const std::string data = AppFolders::DataFolder();
    EXPECT_EQ(AppFolders::UserFolder("../../etc"), data + "/.._.._etc");
    EXPECT_EQ(AppFolders::UserFolder(".."), data + "/_..");
    EXPECT_EQ(AppFolders::UserFolder(""), data + "/_");
}

TEST(AppFoldersTest, EnsureCreatesNestedPrivateFolders)
{
    const std::string folder = AppFolders::LogFolder("shop01");
    ASSERT_TRUE(AppFolders::Ensure(folder));
    EXPECT_TRUE(AppFolders::Ensure(folder)) << "a second call must succeed too";
    struct stat info;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
