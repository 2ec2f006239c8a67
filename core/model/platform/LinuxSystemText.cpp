/*
 * Turns raw Linux system texts into short display strings without touching the system itself. The
 * os-release, cpuinfo and meminfo functions share FindValue, which scans line by line for a key
 * and trims the value; each then does its own clean-up, such as unquoting or rounding. Hardware
 * addresses take another path and are checked byte by byte.
 */
#include "LinuxSystemText.h"

#include <cctype>
#include <sstream>

namespace
{
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // For a blank text first is npos, and substr would throw.
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The value of "key<separator>value" when the trimmed key matches; false otherwise.
bool ValueOfLine(const std::string& line, const std::string& key, char separator, std::string& value)
{
    // Only the first separator splits the line, so a value may contain the separator itself.
    const auto at = line.find(separator);
    if (at == std::string::npos || Trim(line.substr(0, at)) != key)
        return false;
    value = Trim(line.substr(at + 1));
    return true;
}

// The first matching line wins. When no line matches, value is left as the caller set it, which is
// why ProcessorName can ignore the result and still answer an empty name.
bool FindValue(const std::string& text, const std::string& key, char separator, std::string& value)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (ValueOfLine(line, key, separator, value))
            return true;
    }
    return false;
}

// os-release values follow shell quoting: quotes around the value, backslash escapes inside.
std::string UnquoteShellValue(const std::string& value)
{
    if (value.empty() || (value.front() != '"' && value.front() != '\''))
        return value;
    const char quote = value.front();
    std::string text;
    // Ends at the matching quote, or at the end of the text when that quote is missing.
    for (size_t i = 1; i < value.size() && value[i] != quote; ++i)
    {
        // Single quotes keep backslashes as they are. Inside double quotes the character after a
        // backslash is taken literally, so an escaped quote does not end the loop; a backslash at
        // the very end is kept.
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
            ++i;
        text += value[i];
    }
    return text;
}

wxString ArchitectureSuffix(const std::string& machine)
{
    if (machine == "x86_64")
        return ", 64-bit";
    // Matches i386, i486, i586 and i686: the second character is not checked.
    if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0)
        return ", 32-bit";
    return wxString();
}

// "aa-bb-..-ff" from "aa:bb:..:ff"; false for an address that is not hex bytes or all zero.
bool FormatHardwareAddress(const std::string& address, std::string& text)
{
    static const char* const Digits = "0123456789abcdef";
    std::istringstream parts(address);
    std::string part;
    bool allZero = true;
    text.clear();
    while (std::getline(parts, part, ':'))
    {
        // A part has one or two characters, so testing the first and the last covers both. This
        // also keeps stoul from throwing and the byte at 255 or less, so both halves index Digits
        // within its 16 characters.
        if (part.empty() || part.size() > 2 || !std::isxdigit(static_cast<unsigned char>(part[0]))
            || !std::isxdigit(static_cast<unsigned char>(part.back())))
            return false;
        const unsigned long byte = std::stoul(part, nullptr, 16);
        allZero = allZero && byte == 0;
        if (!text.empty())
            text += '-';
        // High half first: "A" is byte 10 and gives "0a", so a single digit is padded to two.
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    return !text.empty() && !allZero;
}
}

namespace LinuxSystemText
{
wxString OsDescription(const std::string& osRelease, const std::string& machine)
{
    std::string prettyName;
    if (!FindValue(osRelease, "PRETTY_NAME", '=', prettyName))
        return wxString();
    prettyName = UnquoteShellValue(prettyName);
    if (prettyName.empty())
        return wxString();
    return wxString::FromUTF8(prettyName) + ArchitectureSuffix(machine);
}

wxString HardwareAddresses(const std::vector<NetworkInterface>& interfaces)
{
    std::string addresses;
    for (const NetworkInterface& networkInterface : interfaces)
    {
        std::string address;
        // The address file ends with a line break; untrimmed, the last part would have three
        // characters and the whole address would be refused.
        if (networkInterface.name != "lo" && FormatHardwareAddress(Trim(networkInterface.address), address))
            addresses += address + ",";
    }
    return wxString::FromUTF8(addresses);
}

wxString ProcessorName(const std::string& cpuinfo)
{
    std::string name;
    FindValue(cpuinfo, "model name", ':', name);
    return wxString::FromUTF8(name);
}

wxString MemorySize(const std::string& meminfo)
{
    std::string total;
    uint64_t kilobytes = 0;
    // Reading stops at the first non-digit, so "16303428 kB" gives 16303428, which is about 15.5
    // gigabytes and is shown as "16 GB". Without a MemTotal line the result is "0 GB".
    if (FindValue(meminfo, "MemTotal", ':', total))
        std::istringstream(total) >> kilobytes;
    return wxString::Format("%llu GB", static_cast<unsigned long long>(WholeGigabytes(kilobytes * 1024)));
}

uint64_t WholeGigabytes(uint64_t bytes)
{
    const uint64_t gigabyte = uint64_t(1) << 30;
    // Adding one for a remainder, and not rounding up before the division, cannot overflow for
    // large values.
    return bytes / gigabyte + (bytes % gigabyte != 0 ? 1 : 0);
}
}
