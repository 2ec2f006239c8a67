#pragma once

#include <wx/string.h>

// One parameter of a file transfer. Only form fields go into an upload body; the others ride
// along so the caller can read them back in its callback.
struct HttpMessageParam
{
    wxString key;
    wxString value;
    bool formField = false;
};
