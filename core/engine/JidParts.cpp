#include "JidParts.h"

JidParts::JidParts(const wxString& bare, const wxString& resource)
    : bare_(bare), resource_(resource)
{
}

JidParts JidParts::Split(const wxString& jid)
{
    const int slash = jid.Find('/');
    if (slash == wxNOT_FOUND)
        return JidParts(jid, wxString());
    return JidParts(jid.Left(slash), jid.Mid(slash + 1));
}

wxString JidParts::GetDomain() const
{
    return bare_.AfterLast('@');
}

wxString JidParts::Join() const
{
    // Writing the resource straight after the bare part would name another user.
    return resource_.empty() ? bare_ : bare_ + "/" + resource_;
}
