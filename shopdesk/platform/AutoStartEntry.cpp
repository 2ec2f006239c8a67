/*
 * Creates, finds and deletes the desktop entry that starts the program with the session. `Set`
 * takes the text from `EntryText`, which passes the path through two layers of escaping, and puts
 * a finished file in place by renaming. Nothing is kept in memory: the methods go to the disk at
 * `EntryPath` on each call. File system errors land in error codes, and only `Set` reports
 * failure.
 */
#include "platform/AutoStartEntry.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "AppFolders.h"

namespace
{
// Inside a quoted argument these four must carry a backslash.
bool AutostartNeedsEscape(char c)
{
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

std::string AutostartQuoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (AutostartNeedsEscape(c))
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The escapes every string value of a desktop entry takes; "%" would start a field code.
std::string AutostartStringValue(const std::string& text)
{
    std::string value;
    for (char c : text)
    {
        switch (c)
        {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        case '%': value += "%%"; break;
        default: value += c; break;
        }
    }
    return value;
}
} // namespace

std::string AutoStartEntry::EntryPath()
{
    return AppFolders::AutostartFolder() + "/" + EntryName + ".desktop";
}

bool AutoStartEntry::IsSet()
{
    std::error_code error;
    return std::filesystem::exists(EntryPath(), error);
}

std::string AutoStartEntry::ExecArgument(const std::string& executablePath)
{
    // A `$` in the path becomes `\$` by quoting and `\\$` as a string value; a single backslash
    // ends up as four. A reader undoes the string layer first, so it has to be applied last.
    return AutostartStringValue(AutostartQuoted(executablePath));
}

std::string AutoStartEntry::EntryText(const std::string& executablePath)
{
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=") +
           EntryName + "\nExec=" + ExecArgument(executablePath) + "\n";
}

bool AutoStartEntry::Set(const std::string& executablePath)
{
    std::error_code error;
    // The error is not looked at here: if the folder is missing, opening the partial file fails
    // below.
    std::filesystem::create_directories(AppFolders::AutostartFolder(), error);
    const std::string path = EntryPath();
    // Lies in the same folder, so the rename stays within one file system, and does not end in
    // ".desktop", so a session does not take it for an entry.
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file << EntryText(executablePath);
        // Closing by hand flushes the text, so a full disk shows in the stream's state; the
        // destructor would close without telling.
        file.close();
        if (!file)
        {
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // A session starting meanwhile reads the old entry or the new one, never half of one.
    std::filesystem::rename(partial, path, error);
    if (error)
    {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

void AutoStartEntry::Remove()
{
    std::error_code error;
    std::filesystem::remove(EntryPath(), error);
}
