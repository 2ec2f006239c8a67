/*
 * Reads the retry count and appends the listed addresses in reply order; without "ips" the list
 * stays unchanged.
 */
#include "HttpResultGetServerIps.h"

void HttpResultGetServerIps::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& data = value.as_object();
    Parse(data, "retryTimes", retryTimes_);
    web::json::value ips;
    if (!Parse(data, "ips", ips))
        return;
    for (const web::json::value& ip : ips.as_array())
        ips_.push_back(wxString::FromUTF8(ip.as_string()));
}
