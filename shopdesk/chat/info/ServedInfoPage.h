#pragma once

#include <vector>

#include <wx/string.h>

class ServiceServeInfo;
class UserInfo;

// The customer page of the information column: a template of our own pages archive with
// nineteen "%s", filled with what is known about the peer. Every text a buyer or the server
// chose goes in as HTML-escaped text, so a nickname never becomes markup.
class ServedInfoPage
{
public:
    static constexpr size_t ValueCount = 19;

    // The template from "<folder>/resources/pages.zip"; empty when the archive or its member is
    // missing.
    static wxString ReadTemplate(const wxString& programFolder);
    // The nineteen values in the template's order.
    static std::vector<wxString> Values(const ServiceServeInfo& info, const UserInfo& peer);
    // Each "%s" takes the next value (nothing once they run out), "%%" stands for "%"; any
    // other character stays. One pass over the template.
    static wxString Fill(const wxString& pageTemplate, const std::vector<wxString>& values);
    // The link to where the buyer came from; none for a source that carries markup.
    static wxString SourceLink(const wxString& source);
    // An empty white page.
    static wxString BlankPage();
    // A white page that says, in the middle, that its information could not be loaded; the
    // look of the order tab's failure page.
    static wxString NotLoadedPage(const wxString& text);
};
