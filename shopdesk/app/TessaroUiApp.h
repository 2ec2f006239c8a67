#pragma once

#include <memory>
#include <optional>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/string.h>

#include "app/AppInstanceManager.h"
#include "platform/LoginLock.h"

class wxArchiveFSHandler;

// The application object: prepares the process in a fixed order (a link for a seller whose
// instance runs is handed over there instead, working folder, crash server
// and handler, data folders, global database, configuration, readme, UI bus, first windows),
// routes input events to the UI bus, holds the per-account login lock and shuts the engine
// down at exit.
class TessaroUiApp : public wxApp
{
public:
    TessaroUiApp();
    ~TessaroUiApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    // A handler's exception must not end a merchant's working day: it is logged and the loop
    // goes on.
    bool OnExceptionInMainLoop() override;

    wxString GetVersion() const { return version_; }
    const wxString& GetDataRoot() const { return dataRoot_; }

    static bool StartCrashServer();
    void InstallCrashHandler(const wxString& userJid);
    void ShutdownCore();
    bool AcquireLoginMutex(const wxString& account);
    void ReleaseLoginMutex();

    AppInstanceManager& GetInstanceManager() { return instanceManager_; }
    // The running program's instance manager; none when the application object is another
    // program's (the tests', the gallery's).
    static AppInstanceManager* ProgramInstances();

    // The input events the UI bus looks at: the pointer, the wheel, key presses, focus and
    // the line and page scrolls.
    static bool IsRoutedToBus(wxEventType type);

private:
    void SetWorkingFolderToProgram();
    // Answers where a damaged global database was moved, empty when none was.
    wxString OpenDatabases();
    void ShowReadmeForNewVersion();

    wxLogNull noLog_;
    wxString version_;
    wxString dataRoot_;
    std::unique_ptr<wxArchiveFSHandler> archiveHandler_;
    std::unique_ptr<LoginLock> loginLock_;
    AppInstanceManager instanceManager_;
    // Set when the start's link went to the running program (or was refused there): the
    // process ends with it without running the program.
    std::optional<int> handOverExitCode_;
};
