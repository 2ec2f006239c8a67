/*
 * Reads the decimal number at the start of a text by hand, so text without one gives 0 instead of
 * an error.
 */
#include "settings/SettingNumber.h"

#include <limits>

#include "settings/StoredSettings.h"

long SettingNumber::Leading(const wxString& text)
{
    size_t at = 0;
    while (at < text.length() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.length() && (text[at] == '-' || text[at] == '+'))
    {
        negative = text[at] == '-';
        ++at;
    }
    // Digits are taken up to the first other character: "12ab" gives 12, "-7" gives -7.
    long value = 0;
    for (; at < text.length() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        const long digit = static_cast<long>(text[at].GetValue() - '0');
        // A stored text is the user's own; a run of digits must not overflow.
        if (value > (std::numeric_limits<long>::max() - digit) / 10)
            return negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// An absent key stays distinct from a stored text without digits, so callers can keep their
// defaults.
std::optional<long> SettingNumber::Stored(const wxString& key)
{
    const std::optional<wxString> text = StoredSettings::Read(key);
    if (!text)
        return std::nullopt;
    return Leading(*text);
}
