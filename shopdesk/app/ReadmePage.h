#pragma once

#include <wx/string.h>

// The readme page shown once per new version at start-up.
class ReadmePage
{
public:
    // "<program folder>/resources/readme/readme-page.html".
    static wxString PathBeside(const wxString& executablePath);
    // Shows the page modally; returns when it was closed.
    static void Show(const wxString& page);
};
