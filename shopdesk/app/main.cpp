// The Shopdesk program: everything but this entry point lives in the shopdesk library.
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "app/TessaroUiApp.h"

// The application object is made here, not in the library: the tests and the gallery bring
// their own.
wxIMPLEMENT_APP_NO_MAIN(TessaroUiApp);

int main(int argc, char** argv)
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
