/*
 * Routes addresses through one replaceable function pointer, which starts as the desktop's default
 * browser, so a replacement takes over every later LaunchBrowser call.
 */
#include "BrowserLauncher.h"

#include <wx/string.h>
#include <wx/utils.h>

namespace
{
void LaunchDefaultBrowser(const wxString& address)
{
    wxLaunchDefaultBrowser(address, wxBROWSER_NEW_WINDOW);
}

// Answers a reference, since ReplaceBrowserLauncher assigns the new launcher through it.
BrowserLauncherFunction& CurrentBrowserLauncher()
{
    static BrowserLauncherFunction launcher = &LaunchDefaultBrowser;
    return launcher;
}
} // namespace

void LaunchBrowser(const wxString& address)
{
    CurrentBrowserLauncher()(address);
}

BrowserLauncherFunction ReplaceBrowserLauncher(BrowserLauncherFunction launcher)
{
    BrowserLauncherFunction previous = CurrentBrowserLauncher();
    CurrentBrowserLauncher() = launcher;
    return previous;
}
