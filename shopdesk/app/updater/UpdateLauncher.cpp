/*
 * Copies the launcher into a new temporary folder and starts the copy with the package path,
 * undoing the folder when a step fails. The source is the overriding path if one is set, otherwise
 * the file beside the executable. The address check stands apart: Launch does not call it, so
 * callers apply it before fetching.
 */
#include "app/updater/UpdateLauncher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "ClientConfig.h"

namespace
{
wxString& OverriddenLauncher()
{
    static wxString path;
    return path;
}

bool StartsWithServer(const wxString& address, const HttpServerConfig& server)
{
    const wxString prefix = server.GetFullServer() + "/";
    return prefix.length() > 8 && address.Lower().StartsWith(prefix.Lower());
}
}

wxString UpdateLauncher::SourcePath()
{
    if (!OverriddenLauncher().empty())
        return OverriddenLauncher();
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(wxPATH_GET_SEPARATOR) + "Patchrunner";
}

void UpdateLauncher::SetSourcePath(const wxString& path)
{
    OverriddenLauncher() = path;
}

bool UpdateLauncher::Launch(const wxString& packagePath)
{
    std::string folderTemplate = (wxFileName::GetTempDir() + "/Patchrunner-XXXXXX").utf8_string();
    // mkdtemp writes the folder's real name over the X's, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> folder(folderTemplate.begin(), folderTemplate.end());
    folder.push_back('\0');
    if (!mkdtemp(folder.data()))
        return false;
    const wxString target = wxString::FromUTF8(folder.data()) + "/Patchrunner";
    if (!wxCopyFile(SourcePath(), target, true) || chmod(target.utf8_str(), S_IRWXU) != 0)
    {
        // rmdir removes only an empty folder, so a partial copy goes first.
        wxRemoveFile(target);
        rmdir(folder.data());
        return false;
    }
    const wxString targetCopy = target;
    const wxString package = packagePath;
    const wchar_t* argv[] = {targetCopy.wc_str(), package.wc_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC) <= 0)
    {
        wxRemoveFile(target);
        rmdir(folder.data());
        return false;
    }
    return true;
}

bool UpdateLauncher::IsAllowedPackageAddress(const wxString& address)
{
    if (address.Lower().StartsWith("https://"))
        return true;
    const ClientConfig* config = ClientConfig::Instance();
    for (const HttpServerConfig* server : {&config->GetIMHttpServer(), &config->GetKorvexHttpServer(),
                                           &config->GetFileHttpServer(), &config->GetPalmoraImgServer()})
        if (StartsWithServer(address, *server))
            return true;
    return false;
}
