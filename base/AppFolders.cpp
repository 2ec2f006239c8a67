/*
 * Builds each folder path from environment variables read afresh at every call, so nothing is
 * cached and a changed variable takes effect at once. User, log, misc and dump paths all grow from
 * DataFolder, while the runtime and autostart folders have roots of their own. The path methods
 * only return text and touch no disk. A caller that wants to write must first pass the result to
 * Ensure, or to EnsurePrivate where other users must be kept out.
 */
#include "AppFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const VendorFolder = "korvex";

// A user name comes from the login form or the server; it must name one folder, never a path.
std::string FolderNameOf(const std::string& userName)
{
    // "a/b" becomes "a_b", ".." becomes "_.." and an empty name becomes "_", so the result is one
    // path component below the data folder.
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
    // A variable that is set but empty counts as missing, here and in the other lookups.
    return home && *home ? home : "/tmp";
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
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
    // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b". At the
    // last part find gives npos, and substr then takes the whole path.
    for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
    {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports for a plain file, so the type is checked here. stat
    // follows links, so a link to a directory passes.
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool AppFolders::HasDataHome()
{
    return IsSet("XDG_DATA_HOME") || IsSet("HOME");
}

std::string AppFolders::RuntimeFolder()
{
    if (IsSet("XDG_RUNTIME_DIR"))
        return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + VendorFolder;
    // Containers often have no runtime folder; the uid keeps users apart in the shared /tmp.
    return "/tmp/" + std::string(VendorFolder) + "-" + std::to_string(::getuid());
}

std::string AppFolders::AutostartFolder()
{
    const std::string config = IsSet("XDG_CONFIG_HOME") ? std::string(std::getenv("XDG_CONFIG_HOME"))
                                                       : HomeFolder() + "/.config";
    return config + "/autostart";
}

bool AppFolders::EnsurePrivate(const std::string& folder)
{
    if (folder.empty())
        return false;
    // Only the last level is created, so the parent must exist already. mkdir leaves the mode of
    // an existing folder alone, which is why owner and mode are checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat: a link planted by someone else must not redirect the rendezvous.
    struct stat info;
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}
