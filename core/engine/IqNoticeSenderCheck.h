#pragma once

#include <wx/string.h>

// Server notices change the user's history, black list and star marks, so only the server
// and the user's own account may send them. A contact could otherwise address a forged
// notice to the user's full JID and the server would route it.
class IqNoticeSenderCheck
{
public:
    IqNoticeSenderCheck() = default;
    // The logged-in user's JID, with or without a resource.
    explicit IqNoticeSenderCheck(const wxString& ownJid);

    // An empty from (the server speaking for the stream), the server's domain, or any
    // resource of the user's own bare JID (the user's other devices).
    bool Accepts(const wxString& from) const;

private:
    wxString ownBare_;
    wxString domain_;
};
