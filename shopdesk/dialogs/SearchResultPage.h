#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class UserInfo;

// The page the contact search shows its hits on, assembled from three texts of the page
// archive: the page, one fragment per contact and the script run once the page has loaded.
// Every text a buyer controls is escaped on its way in, and addresses are proper file URLs.
class SearchResultPage
{
public:
    struct Templates
    {
        wxString page;
        wxString contact;
        wxString script;
    };

    static const char* const PageLocation;
    static const char* const ContactLocation;
    static const char* const ScriptLocation;

    // A text the archive lacks stays empty.
    static Templates Load();
    // The page for `hits` in their order, the one with `selectedJid` marked "on".
    static wxString Render(const Templates& templates, const std::vector<std::shared_ptr<UserInfo>>& hits,
                           const wxString& selectedJid);
    // Each "%s" or "%d" takes the next value, "%%" is a percent sign; values are inserted as
    // they are and never read again, and a placeholder without a value stays empty.
    static wxString Fill(const wxString& format, const std::vector<wxString>& values);
    // The process's working folder, where relative addresses of the page resolve.
    static wxString BaseAddress();
    // The picture for an id type (1 buyer, 2 seller, 3 service); empty for any other.
    static wxString AvatarAddress(int idType);
    // The JID a selection request names: the text after the address's first ":".
    static wxString SelectedJidOf(const wxString& address);
};
