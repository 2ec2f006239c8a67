#pragma once

#include <wx/string.h>

// A JID as the engine keeps it: the bare part and the resource apart.
class JidParts
{
public:
    JidParts() = default;
    JidParts(const wxString& bare, const wxString& resource);

    // Splits at the first "/"; without one the whole text is the bare part.
    static JidParts Split(const wxString& jid);

    const wxString& GetBare() const { return bare_; }
    const wxString& GetResource() const { return resource_; }
    // The bare part after its "@" (all of it when there is none).
    wxString GetDomain() const;
    // The full JID: the resource follows a "/" when there is one.
    wxString Join() const;

private:
    wxString bare_;
    wxString resource_;
};
