/*
 * Gives the test process a temporary root of its own and points its environment and working
 * directory there. SetUp must come first, since the other folders' paths are built from the root
 * it stores. TearDown leaves the root and deletes it, unless it is to be kept.
 */
#include "TestFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string root;
std::string programFolder;

void CopyShippedFile(const std::string& name)
{
    // A file the program's folder lacks is skipped without an error.
    const fs::path source = fs::path(programFolder) / name;
    if (fs::exists(source))
        fs::copy_file(source, fs::path(root) / name, fs::copy_options::overwrite_existing);
}
}

void TestFolders::SetUp(const std::string& programPath)
{
    programFolder = fs::canonical(fs::path("/proc/self/exe")).parent_path().string();
    (void)programPath;
    std::string pattern = (fs::temp_directory_path() / "shopdesk-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the root is taken from it only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test folder");
    root = pattern;
    fs::create_directories(DataHome());
    fs::create_directories(Temp());
    fs::create_directory(RuntimeHome());
    // Set explicitly because create_directory leaves the group and others whatever access the
    // umask allows.
    fs::permissions(RuntimeHome(), fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", RuntimeHome().c_str(), 1);
    ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    ::setenv("TMPDIR", Temp().c_str(), 1);
    CopyShippedFile("keys.cfg");
    CopyShippedFile("platform.cfg");
    CopyShippedFile("log.cfg");
    fs::current_path(root);
}

void TestFolders::TearDown()
{
    if (root.empty() || std::getenv("SHOPDESK_KEEP_TEST_FOLDERS"))
        return;
    std::error_code ignored;
    // Steps out first, so the process is not left in a deleted directory; errors are ignored so
    // cleanup cannot change the test result.
    fs::current_path(fs::temp_directory_path(ignored), ignored);
    fs::remove_all(root, ignored);
}

const std::string& TestFolders::Root()
{
    return root;
}

std::string TestFolders::DataHome()
{
    return root + "/data";
}

std::string TestFolders::RuntimeHome()
{
    return root + "/run";
}

std::string TestFolders::Temp()
{
    return root + "/tmp";
}

const std::string& TestFolders::ProgramFolder()
{
    return programFolder;
}

void TestFolders::WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write " + path);
}
