#include "AppFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
const char* const VendorFolder = "korvex";

// A user name comes from the login form or the server; it must name one folder, never a path.
std::string FolderNameOf(const std::string& userName)
{
    std::string name = userName;
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return name;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}
}

std::string AppFolders::DataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string base = xdg && *xdg ? std::string(xdg) : HomeFolder() + "/.local/share";
    return base + "/" + VendorFolder;
}

std::string AppFolders::MiscFolder()
{
    return DataFolder() + "/Misc";
}

std::string AppFolders::UserFolder(const std::string& userName)
{
    return DataFolder() + "/" + FolderNameOf(userName);
}

std::string AppFolders::LogFolder(const std::string& userName)
{
    return UserFolder(userName) + "/log";
}

std::string AppFolders::DumpFolder()
{
    return DataFolder() + "/dump";
}

bool AppFolders::Ensure(const std::string& folder)
{
    if (folder.empty())
        return false;
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
    {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
