#pragma once

#include <wx/event.h>

// Asks `AppDelegate` to run the exit sequence; queued, so that it runs after the handler that
// asked has returned.
wxDECLARE_EVENT(APP_EXIT_EVENT, wxCommandEvent);
