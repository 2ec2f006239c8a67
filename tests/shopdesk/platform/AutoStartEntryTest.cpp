#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "platform/AutoStartEntry.h"

namespace
{
// Points the desktop's configuration folder into the test's own folder.
class AutoStartEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = TestFolders::Root() + "/config";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }

    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // What desktop-file-validate says of the entry; empty when it accepts it.
    static std::string Validate(const std::string& path)
    {
        const std::string output = TestFolders::Root() + "/validate.txt";
        const std::string command = "desktop-file-validate '" + path + "' > '" + output + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream file(output);
        std::stringstream text;
        text << file.rdbuf();
        return status == 0 ? std::string() : "status " + std::to_string(status) + ": " + text.str();
    }

    // The program a launcher starts: the Exec value as GLib reads a key file, split into
    // arguments as a shell would.
    static std::string LaunchedProgram(const std::string& path)
    {
        GKeyFile* keys = g_key_file_new();
        std::string program;
        if (g_key_file_load_from_file(keys, path.c_str(), G_KEY_FILE_NONE, nullptr))
        {
            gchar* exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr);
            gint argc = 0;
            gchar** argv = nullptr;
            if (exec && g_shell_parse_argv(exec, &argc, &argv, nullptr) && argc == 1)
                program = argv[0];
            g_strfreev(argv);
            g_free(exec);
        }
        g_key_file_free(keys);
        return program;
    }

    std::string config;
};
} // namespace

TEST_F(AutoStartEntryTest, EntryLivesInTheConfigurationFolderAndDefaultsBelowHome)
{
    EXPECT_EQ(AutoStartEntry::EntryPath(), config + "/autostart/KorvexImSeller.desktop");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutoStartEntry::EntryPath(), std::string(std::getenv("HOME")) + "/.config/autostart/KorvexImSeller.desktop");
}

TEST_F(AutoStartEntryTest, WrittenEntryIsValidAndStartsExactlyTheProgram)
{
    const std::string paths[] = {
        "/opt/shop desk/bin/Shopdesk",
        "/home/a$b/Shop desk/Shopdesk",
        "/tmp/with \"quotes\" and `ticks`/Shopdesk",
        "/tmp/back\\slash/Shopdesk",
    };
    for (const std::string& program : paths)
    {
        ASSERT_TRUE(AutoStartEntry::Set(program)) << program;
        EXPECT_TRUE(AutoStartEntry::IsSet());
        EXPECT_EQ(Validate(AutoStartEntry::EntryPath()), "") << program;
        EXPECT_EQ(LaunchedProgram(AutoStartEntry::EntryPath()), program);
    }
}

// The validator is the desktop's judge: a back-tick left bare inside quotes is refused, so
// the check above would catch an escape that went missing.
TEST_F(AutoStartEntryTest, ValidatorRefusesAnUnescapedBackTick)
{
    std::filesystem::create_directories(config + "/autostart");
    const std::string path = config + "/autostart/bare.desktop";
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=x\nExec=\"/tmp/a`b/Shopdesk\"\n";
    EXPECT_NE(Validate(path), "");
}

TEST_F(AutoStartEntryTest, RemovingDeletesTheEntryAndAnAbsentOneIsFine)
{
    ASSERT_TRUE(AutoStartEntry::Set("/usr/bin/Shopdesk"));
    AutoStartEntry::Remove();
    EXPECT_FALSE(AutoStartEntry::IsSet());
    AutoStartEntry::Remove();
    EXPECT_FALSE(AutoStartEntry::IsSet());
}

// A folder the entry cannot go into (root writes through file modes, so a file stands in the
// folder's place).
TEST_F(AutoStartEntryTest, AFolderThatCannotBeWrittenFailsTheWrite)
{
    std::filesystem::create_directories(config);
    std::ofstream(config + "/autostart") << "not a folder";
    EXPECT_FALSE(AutoStartEntry::Set("/usr/bin/Shopdesk"));
    EXPECT_FALSE(AutoStartEntry::IsSet());
}
