#include "MessageTextScanner.h"

#include <cwchar>

namespace
{
bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// [-a-zA-Z0-9.]
bool IsHostChar(wchar_t c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == L'-' || c == L'.';
}

// [-a-zA-Z0-9.~!@#$%^&*+?:_/=<>;] and, where allowed, the comma.
bool IsPathChar(wchar_t c, bool commaAllowed)
{
    if (IsHostChar(c) || (commaAllowed && c == L','))
        return true;
    return c != L'\0' && std::wcschr(L"~!@#$%^&*+?:_/=<>;", c) != nullptr;
}

wchar_t ToLowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool StartsWithNoCase(const std::wstring& text, size_t at, const wchar_t* lowerPrefix)
{
    for (size_t i = 0; lowerPrefix[i] != L'\0'; ++i)
    {
        if (at + i >= text.size() || ToLowerAscii(text[at + i]) != lowerPrefix[i])
            return false;
    }
    return true;
}

// Length of "(https?|ftp)://" (or, where allowed, "www\.") at `at`; 0 when none is there.
size_t SchemeLength(const std::wstring& text, size_t at, bool wwwAllowed)
{
    for (const wchar_t* scheme : {L"https://", L"http://", L"ftp://"})
    {
        if (StartsWithNoCase(text, at, scheme))
            return std::wcslen(scheme);
    }
    if (wwwAllowed && StartsWithNoCase(text, at, L"www."))
        return 4;
    return 0;
}

size_t SkipHostChars(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsHostChar(text[at]))
        ++at;
    return at;
}

size_t SkipDigits(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// "(:\d+)?": a colon counts only with at least one digit after it.
size_t SkipPort(const std::wstring& text, size_t at)
{
    if (at + 1 < text.size() && text[at] == L':' && IsDigit(text[at + 1]))
        return SkipDigits(text, at + 1);
    return at;
}

// "(/[...]*)?"
size_t SkipPath(const std::wstring& text, size_t at, bool commaAllowed)
{
    if (at >= text.size() || text[at] != L'/')
        return at;
    ++at;
    while (at < text.size() && IsPathChar(text[at], commaAllowed))
        ++at;
    return at;
}

// "[-a-zA-Z0-9.]+\.([a-zA-Z]{2,4})" against the whole host run [begin, end): as the run holds
// the dot and the letters, the name must end with a dot and two to four letters, with
// something before that dot.
bool EndsWithTopLevelName(const std::wstring& text, size_t begin, size_t end)
{
    size_t letters = 0;
    while (letters < end - begin && IsAsciiLetter(text[end - 1 - letters]))
        ++letters;
    if (letters < 2 || letters > 4 || end - begin < letters + 2)
        return false;
    return text[end - 1 - letters] == L'.';
}

// The dot where the greedy "[-a-zA-Z0-9.]+\.[a-zA-Z]{2,4}" settles inside the host run
// [begin, end): the last dot with something before it and two letters after it.
std::optional<size_t> LastTopLevelDot(const std::wstring& text, size_t begin, size_t end)
{
    for (size_t dot = end; dot-- > begin + 1;)
    {
        if (text[dot] == L'.' && dot + 2 < end && IsAsciiLetter(text[dot + 1]) && IsAsciiLetter(text[dot + 2]))
            return dot;
    }
    return std::nullopt;
}

// What may follow a whole host name: nothing, a port, a path, a query or a fragment.
bool EndsHostName(const std::wstring& text, size_t at)
{
    return at == text.size() || text[at] == L':' || text[at] == L'/' || text[at] == L'?' || text[at] == L'#';
}
}

std::optional<MessageTextScanner::Token> MessageTextScanner::FindToken(const std::wstring& text, size_t from,
                                                                      const wchar_t* marker)
{
    const size_t markerLength = std::wcslen(marker);
    size_t at = from;
    while ((at = text.find(L'[', at)) != std::wstring::npos)
    {
        if (!StartsWithNoCase(text, at, marker))
        {
            ++at;
            continue;
        }
        const size_t codeBegin = at + markerLength;
        const size_t bracket = text.find_first_of(L"[]", codeBegin);
        if (bracket == std::wstring::npos)
            return std::nullopt;
        if (text[bracket] == L']' && bracket > codeBegin)
            return Token{at, bracket + 1, codeBegin, bracket};
        // No token can start before the next bracket, so the scan never looks back.
        at = bracket;
    }
    return std::nullopt;
}

bool MessageTextScanner::IsWholeLink(const std::wstring& text)
{
    const size_t hostBegin = SchemeLength(text, 0, true);
    if (hostBegin == 0)
        return false;
    const size_t hostEnd = SkipHostChars(text, hostBegin);
    if (!EndsWithTopLevelName(text, hostBegin, hostEnd))
        return false;
    return SkipPath(text, SkipPort(text, hostEnd), true) == text.size();
}

std::optional<MessageTextScanner::Link> MessageTextScanner::FindLink(const std::wstring& text, size_t from)
{
    for (size_t at = from; at < text.size(); ++at)
    {
        const size_t schemeLength = SchemeLength(text, at, true);
        if (schemeLength == 0)
            continue;
        const size_t hostBegin = at + schemeLength;
        const size_t headEnd = SkipHostChars(text, hostBegin);
        if (headEnd == hostBegin)
            continue;
        return Link{at, SkipPath(text, SkipPort(text, headEnd), false), headEnd};
    }
    return std::nullopt;
}

std::wstring MessageTextScanner::FindLinkHost(const std::wstring& address)
{
    const size_t hostBegin = SchemeLength(address, 0, false);
    const size_t runEnd = SkipHostChars(address, hostBegin);
    const std::optional<size_t> dot = LastTopLevelDot(address, hostBegin, runEnd);
    if (!dot)
        return std::wstring();
    // The capture takes at most four letters after the dot; it names the host only when
    // those letters end the run.
    size_t letters = 0;
    while (*dot + 1 + letters < runEnd && IsAsciiLetter(address[*dot + 1 + letters]))
        ++letters;
    const bool wholeName = *dot + 1 + letters == runEnd && letters <= 4;
    if (!wholeName || !EndsHostName(address, runEnd))
        return std::wstring();
    return address.substr(hostBegin, runEnd - hostBegin);
}
