#include "UrlForLog.h"

#include <wx/tokenzr.h>

wxString UrlForLog::WithoutTokens(const wxString& url)
{
    const int queryStart = url.Find('?');
    if (queryStart == wxNOT_FOUND)
        return url;
    wxString masked = url.Left(queryStart + 1);
    wxStringTokenizer pairs(url.Mid(queryStart + 1), "&", wxTOKEN_RET_EMPTY_ALL);
    bool first = true;
    while (pairs.HasMoreTokens())
    {
        const wxString pair = pairs.GetNextToken();
        const wxString name = pair.BeforeFirst('=');
        masked << (first ? "" : "&") << ((name == "im_token" || name == "token") ? name + "=***" : pair);
        first = false;
    }
    return masked;
}
