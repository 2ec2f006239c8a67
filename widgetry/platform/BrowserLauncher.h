#pragma once

class wxString;

// Opens an address in the desktop's default browser, in a new window where it can.
void LaunchBrowser(const wxString& address);

// Tests record the addresses instead; answers the launcher it replaced.
using BrowserLauncherFunction = void (*)(const wxString& address);
BrowserLauncherFunction ReplaceBrowserLauncher(BrowserLauncherFunction launcher);
