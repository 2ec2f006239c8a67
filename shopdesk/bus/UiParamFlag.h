#pragma once

#include <wx/string.h>

// How the bus writes a yes/no text: "1" or "0".
inline wxString UiParamFlag(bool value)
{
    return value ? "1" : "0";
}
