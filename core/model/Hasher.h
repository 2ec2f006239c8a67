#pragma once

#include <wx/string.h>

// SHA-1 digests of files, as 40 upper-case hexadecimal digits.
class Hasher
{
public:
    // Empty when the file is missing or unreadable.
    static wxString CalculateFileSHA1(const wxString& path);
    // The expected digest may be given in either case.
    static bool CompareFileSHA1(const wxString& path, const wxString& expected);

    Hasher& operator=(const Hasher&) { return *this; }
};
