#pragma once

#include <wx/string.h>

// The program's name and version as the servers and the windows see them.
class ShopdeskVersion
{
public:
    static wxString DisplayName() { return "Shopdesk"; }
    static wxString Version() { return "2.2.0_20160630_rc"; }
    // "Shopdesk 2.2.0_20160630_rc": the client type the HTTP API is told.
    static wxString ClientType() { return DisplayName() + " " + Version(); }
};
