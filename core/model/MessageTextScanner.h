#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Finds the tokens and links of message text. Each matcher accepts exactly what its pattern
// (quoted below; ECMAScript grammar, case-insensitive) accepts, but scans by hand in linear
// time: libstdc++'s std::regex recurses once per character and overflows the stack on the
// long tokens and links a buyer can send, on the thread that receives every message.
class MessageTextScanner
{
public:
    struct Token
    {
        size_t begin;     // at the "["
        size_t end;       // after the "]"
        size_t codeBegin; // the text between the marker and the "]"
        size_t codeEnd;
    };

    struct Link
    {
        size_t begin;
        size_t end;
        size_t headEnd; // end of the scheme (or "www.") and host name
    };

    // The first token "\[img:([^\]\[]+)\]" (marker "[img:") or "\[emo:([^\]\[]+)\]" (marker
    // "[emo:") at or after `from`. The marker is given in lower case.
    static std::optional<Token> FindToken(const std::wstring& text, size_t from, const wchar_t* marker);

    // Whether the whole text matches
    // "((https?|ftp)://|www\.)[-a-zA-Z0-9.]+\.([a-zA-Z]{2,4})(:\d+)?(/[-a-zA-Z0-9.~!@#$%^&*+?:_/=<>;,]*)?".
    static bool IsWholeLink(const std::wstring& text);

    // The first link at or after `from`, as a search for
    // "((https?|ftp)://|www\.)[-a-zA-Z0-9.\.]+([a-zA-Z]{0,4})(:\d+)?(/[-a-zA-Z0-9.~!@#$%^&*+?:_/=<>;]*)?"
    // finds it (no comma in the path); its head is what "(((https?|ftp)://|www\.)[-a-zA-Z0-9.]+\.?)"
    // matches at the link's start.
    static std::optional<Link> FindLink(const std::wstring& text, size_t from);

    // The host that "(?:(?:https?|ftp)://)?([-a-zA-Z0-9.]+\.[a-zA-Z]{2,4})?" captures at the start
    // of an address, but only when it is the address's whole host name followed by nothing
    // or by a port, path, query or fragment; otherwise empty. The pattern alone would cut
    // "evil.korvex.testx" to "evil.korvex.test" and stop "korvex.test@evil.example" before
    // the "@", calling a foreign host one of ours.
    static std::wstring FindLinkHost(const std::wstring& address);
};
