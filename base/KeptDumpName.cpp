/*
 * Writes a user's JID into a dump's file name and reads it back. Of joins stem, "_", the encoded
 * JID and the extension; UserOf undoes this by cutting at the same marks and decoding, so a change
 * to one side needs its match in the other.
 */
#include "KeptDumpName.h"

namespace
{
const char* const DumpExtension = ".dmp";
const char* const HexDigits = "0123456789ABCDEF";

// "%" is not among these, so a literal one becomes "%25" and decoding stays unambiguous.
bool KeptAsItIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' || c == '.'
        || c == '_' || c == '-';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string PercentEncoded(const std::string& text)
{
    std::string encoded;
    for (const char c : text)
    {
        // A negative char would give a negative index into HexDigits. "/" is 0x2F and becomes
        // "%2F".
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsItIs(byte))
            encoded += c;
        else
            encoded.append({'%', HexDigits[byte >> 4], HexDigits[byte & 0x0F]});
    }
    return encoded;
}

// A "%" without two hex digits after it stays as it is.
std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0)
        {
            decoded += text[i];
            continue;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}
}

std::string KeptDumpName::Of(const std::string& fileName, const std::string& userJid)
{
    const std::string stem = fileName.substr(0, fileName.find(DumpExtension));
    return stem + "_" + PercentEncoded(userJid) + DumpExtension;
}

std::string KeptDumpName::UserOf(const std::string& fileName)
{
    std::string name = fileName;
    const size_t extension = name.rfind(DumpExtension);
    // Only an extension at the very end is cut; 4 is its length.
    if (extension != std::string::npos && extension + 4 == name.size())
        name.erase(extension);
    // The first "_" separates, so the JID may hold more of them but the stem none.
    const size_t separator = name.find('_');
    return separator == std::string::npos ? std::string() : PercentDecoded(name.substr(separator + 1));
}
