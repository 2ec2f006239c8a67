#include "chat/info/ServedInfoPage.h"

#include <memory>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/stream.h>

#include "AccountKind.h"
#include "ServiceServeInfo.h"
#include "UserInfo.h"
#include "dialogs/HtmlText.h"

namespace
{
const char* const ServedPageMember = "#zip:info/served-info.html";
const char* const ServedPageHidden = "hidden";
const char* const ServedPageWhite = "#ffffff";

void ServedPageUseArchives()
{
    static const bool added = [] {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        return true;
    }();
    (void)added;
}
}

wxString ServedInfoPage::ReadTemplate(const wxString& programFolder)
{
    ServedPageUseArchives();
    wxFileName archive(programFolder, "pages.zip");
    archive.AppendDir("resources");
    if (!archive.FileExists())
        return wxString();
    wxFileSystem files;
    std::unique_ptr<wxFSFile> member(files.OpenFile(wxFileSystem::FileNameToURL(archive) + ServedPageMember));
    if (!member || !member->GetStream())
        return wxString();
    wxInputStream& stream = *member->GetStream();
    std::string bytes;
    char chunk[4096];
    while (stream.Read(chunk, sizeof(chunk)).LastRead() > 0)
        bytes.append(chunk, stream.LastRead());
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

wxString ServedInfoPage::SourceLink(const wxString& source)
{
    if (source.empty() || source.find_first_of("<>") != wxString::npos)
        return wxString();
    const wxString shown = ConvertTextToHtml(source);
    return "<a href='" + shown + "' target='_blank'>" + shown + "</a>";
}

std::vector<wxString> ServedInfoPage::Values(const ServiceServeInfo& info, const UserInfo& peer)
{
    const int idType = peer.GetGuessedIdType();
    const wxString staffOnly =
        idType == AccountKind::Seller || idType == AccountKind::Staff ? ServedPageHidden : "";
    const wxString hidden = ServedPageHidden;
    return {
        ServedPageWhite,
        ConvertTextToHtml(peer.GetDisplayName()),
        hidden,
        EscapeHtml(peer.GetUserId()),
        ConvertTextToHtml(peer.GetGuessedIdTypeAsString()),
        hidden,
        ConvertTextToHtml(info.GetPhoneNumber()),
        staffOnly,
        ConvertTextToHtml(info.GetClientDescription()),
        hidden,
        ConvertTextToHtml(info.GetLastServiceNickName()),
        staffOnly,
        ConvertTextToHtml(info.GetLastServiceNickName()),
        hidden,
        info.GetIsRedLastServerTime() == 1 ? "red" : "black",
        ConvertTextToHtml(info.GetLastServiceTime()),
        staffOnly,
        SourceLink(info.GetServiceSource()),
        hidden,
    };
}

wxString ServedInfoPage::Fill(const wxString& pageTemplate, const std::vector<wxString>& values)
{
    wxString page;
    page.reserve(pageTemplate.length());
    size_t next = 0;
    for (auto at = pageTemplate.begin(); at != pageTemplate.end(); ++at)
    {
        const auto following = at + 1;
        if (*at != '%' || following == pageTemplate.end())
        {
            page += *at;
            continue;
        }
        if (*following == 's')
        {
            if (next < values.size())
                page += values[next];
            ++next;
            ++at;
        }
        else if (*following == '%')
        {
            page += '%';
            ++at;
        }
        else
            page += *at;
    }
    return page;
}

wxString ServedInfoPage::BlankPage()
{
    return wxString("<!doctype html><html><head><style type = 'text/css'>body { background: ") + ServedPageWhite +
           "; border-style: none; line-height: 20px; margin: 10px; font-size: 14px; }</style></head>"
           "<body scroll='no'></body></html>";
}

wxString ServedInfoPage::NotLoadedPage(const wxString& text)
{
    return wxString("<!doctype html><html><head><meta charset='utf-8'><style type='text/css'>"
                    "html, body { margin: 0; padding: 0; height: 100vh; background: ") +
           ServedPageWhite +
           "; } body { display: flex; flex-direction: column; align-items: center; justify-content: center; "
           "color: #666666; font-size: 13px; font-family: \"Noto Sans CJK SC\", \"WenQuanYi Micro Hei\", sans-serif; } "
           ".mark { width: 34px; height: 34px; line-height: 34px; border-radius: 17px; background: #f3f3f3; "
           "color: #c41412; font-size: 20px; font-weight: bold; text-align: center; margin-bottom: 12px; }"
           "</style></head><body scroll='no'><div class='mark'>!</div><div>" +
           ConvertTextToHtml(text) + "</div></body></html>";
}
