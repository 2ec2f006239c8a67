#pragma once

#include <wx/string.h>

// One colleague's share in the distribution of new buyers.
struct ShuntInfo
{
    bool distributionOn = false;
    wxString userJid;
    wxString externalGroupId;
    wxString userNickname;
    bool preSale = false;
    bool afterSale = false;
};
