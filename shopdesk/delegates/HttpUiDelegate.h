#pragma once

#include <wx/event.h>

class MainUi;

// Carries the engine's HTTP answers, finished file transfers and user-information reports onto the UI thread and dispatches them to the modules.
class HttpUiDelegate : public wxEvtHandler
{
public:
    explicit HttpUiDelegate(MainUi* mainUi) : mainUi_(mainUi) {}

private:
    MainUi* mainUi_;
};
