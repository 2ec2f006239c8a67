// The Shopdesk program: everything but this entry point lives in the shopdesk library.
#include <cstdlib>
#include <sys/stat.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "app/TessaroUiApp.h"

// The application object is made here, not in the library: the tests and the gallery bring
// their own.
wxIMPLEMENT_APP_NO_MAIN(TessaroUiApp);

int main(int argc, char** argv)
{
    // The program's pages are plain documents: drawn without WebKit's GL compositor, its web
    // process does no GL drawing, and the process tree with the chat window serving 50 buyers
    // held about 40 MB less. Set before any view exists, and only where the desktop did not
    // choose already.
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    // Without the compositor nothing takes the DMA-BUF renderer's buffers, yet its check of the
    // GL driver (a display, a context, both thrown away) held the first page's load some 50 ms.
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    // Nothing of the program draws with GL, yet GTK loads the GL driver (with LLVM, on a desktop
    // without a GPU) when it opens the display, to choose its visuals: 65 ms of every start.
    ::setenv("GDK_GL", "disable", 0);
    // What the program and its web processes write holds the merchant's conversations or
    // credentials (stores, logs, WebKit's data and caches, crash dumps): the owner's alone,
    // also the files that libraries make with their own modes.
    ::umask(077);
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
