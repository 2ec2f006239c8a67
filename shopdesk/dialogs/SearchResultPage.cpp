/*
 * Turns the hits of a contact search into one HTML page. The templates come out of a zip archive
 * as UTF-8 text; rendering fills the contact fragment once per hit, joins the results and puts
 * them into the page template through the same placeholder filler. The script text is loaded with
 * the others but takes no part in rendering. The table of avatar URLs is built on first use and
 * shared by later calls.
 */
#include "dialogs/SearchResultPage.h"

#include <map>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include "UserInfo.h"
#include "dialogs/HtmlText.h"

namespace
{
// Highest number of hits for which the page is told not to scroll: 3 hits still are, 4 are not.
const int SearchFewHits = 3;

wxString SearchReadText(const wxString& location)
{
    // Handlers are registered for the whole process, so one is added only while none can open the
    // location; wxFileSystem then owns it.
    if (!wxFileSystem::HasHandlerForPath(location))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxFileSystem files;
    // The stream belongs to the file object, which therefore has to live until the read is done.
    std::unique_ptr<wxFSFile> file(files.OpenFile(location, wxFS_READ));
    if (!file || !file->GetStream())
        return wxString();
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    file->GetStream()->Read(out);
    return text;
}

// Built once: the folder does not change while the program runs.
const std::map<int, wxString>& SearchAvatars()
{
    static const std::map<int, wxString> avatars = [] {
        const auto picture = [](const char* name) {
            wxFileName file = wxFileName::DirName(wxGetCwd());
            file.AppendDir("images");
            file.SetFullName(name);
            return wxFileName::FileNameToURL(file);
        };
        return std::map<int, wxString>{
            {1, picture("head_buyer.jpg")},
            {2, picture("head_seller.jpg")},
            {3, picture("head_service.jpg")},
        };
    }();
    return avatars;
}
} // namespace

const char* const SearchResultPage::PageLocation = "file:resources/pages.zip#zip:search/search-result.html";
const char* const SearchResultPage::ContactLocation =
    "file:resources/pages.zip#zip:search/search-result-contact-fragment.html";
const char* const SearchResultPage::ScriptLocation = "file:resources/pages.zip#zip:search/search-result-script.js";

SearchResultPage::Templates SearchResultPage::Load()
{
    return {SearchReadText(PageLocation), SearchReadText(ContactLocation), SearchReadText(ScriptLocation)};
}

wxString SearchResultPage::Render(const Templates& templates, const std::vector<std::shared_ptr<UserInfo>>& hits,
                                  const wxString& selectedJid)
{
    wxString contacts;
    for (const std::shared_ptr<UserInfo>& hit : hits)
    {
        const wxString name = ConvertTextToHtml(hit->GetDisplayName());
        // Values go to the placeholders by position, so this order and the fragment's have to
        // agree.
        contacts += Fill(templates.contact, {hit->GetUserJid() == selectedJid ? "on" : "", name,
                                             EscapeHtml(hit->GetUserJid()), EscapeHtml(AvatarAddress(hit->GetGuessedIdType())),
                                             name, hit->GetHasOrder() ? wxString::FromUTF8("有订单") : wxString()});
    }
    const bool few = hits.size() <= SearchFewHits;
    // The joined contacts go in as a value, so a percent sign in a name is not taken for a
    // placeholder.
    return Fill(templates.page, {few ? "scroll='no'" : "", wxString::Format("%zu", hits.size()), contacts});
}

wxString SearchResultPage::Fill(const wxString& format, const std::vector<wxString>& values)
{
    wxString filled;
    filled.reserve(format.length());
    size_t next = 0;
    for (auto c = format.begin(); c != format.end(); ++c)
    {
        auto following = c + 1;
        if (*c != '%' || following == format.end())
        {
            filled += *c;
            continue;
        }
        if (*following == '%')
            filled += '%';
        else if (*following == 's' || *following == 'd')
            filled += next < values.size() ? values[next++] : wxString();
        else
        {
            // Only the "%" is copied, and the next pass looks at the character after it: "100%;"
            // comes out unchanged.
            filled += *c;
            continue;
        }
        c = following;
    }
    return filled;
}

wxString SearchResultPage::BaseAddress()
{
    return wxFileName::FileNameToURL(wxFileName::DirName(wxGetCwd()));
}

wxString SearchResultPage::AvatarAddress(int idType)
{
    const auto found = SearchAvatars().find(idType);
    return found == SearchAvatars().end() ? wxString() : found->second;
}

wxString SearchResultPage::SelectedJidOf(const wxString& address)
{
    // Only the first colon splits: "select:a:b" gives "a:b", and an address without one is
    // returned whole.
    const int colon = address.Find(':');
    return colon == wxNOT_FOUND ? address : address.Mid(colon + 1);
}
