#pragma once

#include <wx/event.h>

class MainUi;

// Carries the engine's chat messages, send states, presence and server notices onto the UI thread and dispatches them to the modules.
class XmppUiDelegate : public wxEvtHandler
{
public:
    explicit XmppUiDelegate(MainUi* mainUi) : mainUi_(mainUi) {}

private:
    MainUi* mainUi_;
};
