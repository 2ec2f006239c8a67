/*
 * Trims a link and compares it in lower case with fixed prefixes, so the address it answers keeps
 * its own case.
 */
#include "HistoryLinkAddress.h"

#include <cstring>

namespace
{
const char* const HistoryLinkOpenSchemes[] = {"http://", "https://", "ftp://"};
const char* const HistoryLinkBareWebPrefix = "www.";
} // namespace

wxString HistoryLinkAddress(const wxString& link)
{
    const wxString trimmed = wxString(link).Trim(false).Trim(true);
    const wxString lower = trimmed.Lower();
    for (const char* scheme : HistoryLinkOpenSchemes)
    {
        if (lower.StartsWith(scheme) && lower.length() > strlen(scheme))
            return trimmed;
    }
    if (lower.StartsWith(HistoryLinkBareWebPrefix) && lower.length() > strlen(HistoryLinkBareWebPrefix))
        return "http://" + trimmed;
    return wxString();
}
