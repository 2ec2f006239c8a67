#pragma once

#include <wx/string.h>

// One switchable notice of the user's settings.
struct NoticeSetting
{
    wxString description;
    wxString noticeId;
    bool on = false;
};
