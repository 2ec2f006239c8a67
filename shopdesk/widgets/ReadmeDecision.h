#pragma once

#include <wx/string.h>

// Whether start-up shows the readme of this version: when it sorts after the version stored
// in the global database, compared as text without regard to case (so "2.10.0" sorts before
// "2.2.0"), and always when nothing is stored.
class ReadmeDecision
{
public:
    static bool ShouldShow(const wxString& version, const wxString& storedVersion)
    {
        return version.CmpNoCase(storedVersion) > 0;
    }
};
