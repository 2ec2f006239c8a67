#pragma once

#include <string>

// Starting the program with the desktop session: an XDG autostart entry
// "<autostart folder>/KorvexImSeller.desktop" whose Exec line names the program. The entry's
// presence is the setting.
class AutoStartEntry
{
public:
    static constexpr const char* EntryName = "KorvexImSeller";

    // Whether the entry exists.
    static bool IsSet();
    // Writes the entry for the program at `executablePath`; false when it could not be written.
    static bool Set(const std::string& executablePath);
    // Removes the entry; an absent entry is fine.
    static void Remove();

    static std::string EntryPath();
    // The entry's text for that program.
    static std::string EntryText(const std::string& executablePath);
    // The path as one quoted Exec argument: quoting first, then the escapes of a string value,
    // so blanks, quotes, "$", "`" and backslashes reach the launcher as one path.
    static std::string ExecArgument(const std::string& executablePath);
};
