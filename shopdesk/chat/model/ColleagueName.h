#pragma once

#include <wx/string.h>

class UserInfo;

// The name a person reads for a colleague of the merchant's team: the display name (the
// platform's nickname, else the name the team gives), never the login name while another is
// known; the login name without its shop prefix, then the address, only as a last resort.
class ColleagueName
{
public:
    static wxString Of(const UserInfo& colleague);
};
