#pragma once

#include <wx/string.h>

// Pages of the platform's merchant site, on the platform domain of "platform.cfg".
class MerchantSite
{
public:
    // `path` begins with "/".
    static wxString PageAddress(const wxString& path);
};
