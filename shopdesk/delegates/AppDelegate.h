#pragma once

#include <wx/event.h>

class MainUi;

// Runs the program's life between start-up and exit on the UI thread: shows the first windows,
// starts the engine and runs the exit sequence.
class AppDelegate : public wxEvtHandler
{
public:
    explicit AppDelegate(MainUi* mainUi);
    ~AppDelegate() override;

    // Builds the main bar, the tray icon and the chat window, then shows the login.
    void Start();
    void ShowLogin();
    // Queues the exit, so that it runs after the asking handler returned.
    void PostExit();

private:
    void OnExit(wxCommandEvent& event);

    MainUi* mainUi_;
};
