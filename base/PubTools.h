#pragma once

#include <string>

#include <wx/longlong.h>
#include <wx/string.h>

// Small text utilities shared by the engine and the GUI program.
class PubTools
{
public:
    // A fresh random UUID: 36 upper-case characters in 8-4-4-4-12 groups, no braces.
    static wxString GenerateUUID();
    // The value after "key=" in a text of key=value pairs joined by "&" (a leading "?" or
    // scheme text before the first pair is allowed); empty when the key is absent.
    static wxString FindParamValue(const wxString& text, const wxString& key);
    // The decimal 64-bit integer written in the text; 0 when the text is not a number.
    static wxLongLong WXStringToWXLongLong(const wxString& text);
    static std::string StrToUtf8W(const std::wstring& text);
    // The text without the bidirectional embedding, override and isolate controls (U+202A to
    // U+202E, U+2066 to U+2069): in a name or a platform field they would reorder what the
    // merchant reads ("\u202Eexe.gpj" shows as "jpg.exe").
    static wxString StripBidiControls(const wxString& text);
    // A buyer's or colleague's name as it stands inside a sentence, a title or a tip: its
    // direction isolated (FSI ... PDI), so that an Arabic or Hebrew name does not turn the
    // words around it. A left-to-right mark goes before: Pango (and the window manager's title
    // through it) takes a line's direction from its first strong letter without skipping an
    // isolate, so a sentence that starts with such a name was laid right to left. Its own
    // bidirectional controls go, so that none closes the isolation early. For display only:
    // stored and sent names stay as they are. An empty name stays empty.
    static wxString IsolatedName(const wxString& name);
    // A name from outside (a file a buyer offers) as one line of plain text: without the
    // bidirectional controls, and with every other control character (C0 including line feed,
    // carriage return and tab, DEL, C1, the line and paragraph separators) as a blank. A name
    // that broke its line drew lines of its own that looked like the program's; C1 controls
    // drew as boxes.
    static wxString OneLineName(const wxString& text);
};
