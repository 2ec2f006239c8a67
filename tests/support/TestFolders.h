#pragma once

#include <string>

// The folders the test process was given: a fresh temporary root that is also the working
// directory, with HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR (owner-only) and TMPDIR pointing inside it.
class TestFolders
{
public:
    static void SetUp(const std::string& programPath);
    static void TearDown();

    static const std::string& Root();
    static std::string DataHome();
    static std::string Temp();
    static std::string RuntimeHome();
    // The folder of the test program, where the build copies the shipped configuration files.
    static const std::string& ProgramFolder();

    // Writes `content` to `path` (relative to the working directory or absolute).
    static void WriteFile(const std::string& path, const std::string& content);
};
