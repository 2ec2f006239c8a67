/*
 * Keeps a web address and tells whether its host belongs to the platform or the sister site.
 * IsSafeLink works the host out anew at each call, so it follows SetAddress, and compares it with
 * a domain list that is read once.
 */
#include "MessageWebAddressPart.h"

#include <vector>

#include "MessageTextScanner.h"
#include "PlatformConfig.h"

namespace
{
// The platform's domain, then the sister site's; a missing value whitelists nothing.
const std::vector<std::wstring>& SafeDomains()
{
    // Built on the first call and kept until the program ends, so a configuration value that
    // changes later is not picked up.
    static const std::vector<std::wstring> domains = [] {
        std::vector<std::wstring> list;
        for (const wxString& domain : {PlatformConfig::Instance().GetPlatformDomain(),
                                       PlatformConfig::Instance().GetSisterDomain()})
        {
            if (!domain.empty())
                list.push_back(domain.ToStdWstring());
        }
        return list;
    }();
    return domains;
}

bool IsInDomain(const std::wstring& host, const std::wstring& domain)
{
    if (host == domain)
        return true;
    // The size test keeps the subtractions from wrapping; the dot test keeps "notsite.test" out of
    // "site.test".
    return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0
        && host[host.size() - domain.size() - 1] == L'.';
}
}

MessageWebAddressPart::MessageWebAddressPart(const wxString& address)
    : address_(address)
{
}

wxString MessageWebAddressPart::ToString() const
{
    return address_;
}

wxString MessageWebAddressPart::ToDisplayString() const
{
    return address_;
}

wxString MessageWebAddressPart::GetAddress() const
{
    return address_;
}

bool MessageWebAddressPart::IsSafeLink() const
{
    // Compared as written: an upper-case host is not taken for ours.
    const std::wstring host = MessageTextScanner::FindLinkHost(address_.ToStdWstring());
    // An address without a readable host name, such as an IP address, is not ours.
    if (host.empty())
        return false;
    for (const std::wstring& domain : SafeDomains())
    {
        if (IsInDomain(host, domain))
            return true;
    }
    return false;
}

void MessageWebAddressPart::SetAddress(const wxString& address)
{
    address_ = address;
}
