/*
 * Builds an https address by plain joining, so no slash is added before the path.
 */
#include "protocol/MerchantSite.h"

#include "PlatformConfig.h"

wxString MerchantSite::PageAddress(const wxString& path)
{
    return "https://www." + PlatformConfig::Instance().GetPlatformDomain() + path;
}
