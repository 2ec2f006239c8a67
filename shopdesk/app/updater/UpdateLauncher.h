#pragma once

#include <wx/string.h>

// Hands a downloaded package to the update launcher: the launcher beside this program is
// copied into a fresh private folder (no other user can swap it between copy and start),
// made executable for the owner only and started with the package path as its one argument,
// without a shell.
class UpdateLauncher
{
public:
    // False when the copy or the start failed; nothing is left behind then.
    static bool Launch(const wxString& packagePath);
    // The launcher that is copied; tests point it elsewhere.
    static wxString SourcePath();
    static void SetSourcePath(const wxString& path);

    // Whether a package may be fetched from `address`: https anywhere, or one of the servers
    // of the client's configuration.
    static bool IsAllowedPackageAddress(const wxString& address);
};
