#include "app/TessaroUiApp.h"

#include <log4cplus/helpers/loglog.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "CrashClient.h"
#include "CWndShadow.h"
#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "IMClient.h"
#include "LogUploadThread.h"
#include "app/AppDelegate.h"
#include "app/ProgramAssembly.h"
#include "app/ProtocolLink.h"
#include "app/StoreReplacedNotice.h"
#include "delegates/MainUi.h"
#include "platform/DesktopIdleTime.h"
#include "platform/ModalStacking.h"
#include "protocol/ShopdeskVersion.h"
#include "widgets/ReadmeDialog.h"

namespace
{
const char* const VendorName = "Korvex";
const std::chrono::milliseconds LogUploadExitWait{5000};

const EncryptedLogger& AppLogger()
{
    static const EncryptedLogger logger("TessaroUiApp");
    return logger;
}
}

TessaroUiApp::TessaroUiApp() : loginLock_(std::make_unique<LoginLock>(AppFolders::RuntimeFolder()))
{
    ProgramAssembly::Install();
}

TessaroUiApp::~TessaroUiApp() = default;

bool TessaroUiApp::OnInit()
{
    // wx sends every window an idle event at every idle turn, through each one's handler
    // tables: with a conversation panel per buyer that is thousands of windows per turn. Only
    // the windows that ask for them get them.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    CWndShadow::Initialize();
    ModalStacking::Install();
    log4cplus::initialize();
    log4cplus::helpers::LogLog::getLogLog()->setInternalDebugging(true);
    // The log file is the user's and is known from the login on; until then what the threads
    // log goes nowhere, instead of log4cplus's complaint on the terminal.
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender()));
    const wxString link = argc > 1 ? argv[1] : wxString();
    const AppInstanceManager::Start start = instanceManager_.CheckInstance(link);
    if (start != AppInstanceManager::Start::RunHere)
    {
        instanceManager_.Drop();
        // A failed OnInit ends the process with 255, which reads as a crash to whoever started
        // the link: the start ends through OnRun instead, with the hand-over's outcome.
        handOverExitCode_ = start == AppInstanceManager::Start::HandedOver ? EXIT_SUCCESS : EXIT_FAILURE;
        return true;
    }
    SetWorkingFolderToProgram();
    version_ = ShopdeskVersion::Version();
    // Derived while the crash server starts and the rest of the start-up runs.
    DatabaseManager::DeriveGlobalKeyAhead();
    StartCrashServer();
    SetVendorName(VendorName);
    SetVendorDisplayName(VendorName);
    dataRoot_ = wxString::FromUTF8(AppFolders::DataFolder());
    InstallCrashHandler(wxString());
    archiveHandler_ = std::make_unique<wxArchiveFSHandler>();
    wxFileSystem::AddHandler(archiveHandler_.get());
    wxInitAllImageHandlers();
    const wxString damagedAccountsKeptAs = OpenDatabases();
    ClientConfig::Instance()->ParseFile("im.cfg");
    ClientConfig::Instance()->SetClientType(ShopdeskVersion::ClientType());
    if (!damagedAccountsKeptAs.empty())
        StoreReplacedNotice::ShowForAccounts(damagedAccountsKeptAs);
    ShowReadmeForNewVersion();
    wxLog::SetLogLevel(wxLOG_FatalError);
    ProgramAssembly::Session().Start();
    if (!link.empty())
        ProtocolLink::HandleProtocolUrl(link);
    return true;
}

void TessaroUiApp::SetWorkingFolderToProgram()
{
    // Relative paths ("im.cfg", "images/", "resources/") are read from the installation folder.
    wxSetWorkingDirectory(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
}

wxString TessaroUiApp::OpenDatabases()
{
    // A folder that cannot be made leaves the database unopened; start-up goes on.
    AppFolders::Ensure(AppFolders::MiscFolder());
    DatabaseManager::Initialize(dataRoot_, wxStandardPaths::Get().GetTempDir());
    return DatabaseManager::Instance()->OpenGlobalDatabaseReplacingDamaged();
}

void TessaroUiApp::ShowReadmeForNewVersion()
{
    ReadmeDialog::ShowOncePerVersion(version_, ReadmeDialog::PagePathBeside(wxStandardPaths::Get().GetExecutablePath()));
}

int TessaroUiApp::OnRun()
{
    if (handOverExitCode_)
        return *handOverExitCode_;
    return wxApp::OnRun();
}

int TessaroUiApp::OnExit()
{
    // A start that only handed its link over started nothing to shut down.
    if (handOverExitCode_)
        return *handOverExitCode_;
    instanceManager_.Drop();
    ReleaseLoginMutex();
    ShutdownCore();
    if (archiveHandler_)
        wxFileSystem::RemoveHandler(archiveHandler_.get());
    archiveHandler_.reset();
    return 0;
}

int TessaroUiApp::FilterEvent(wxEvent& event)
{
    if (IsRoutedToBus(event.GetEventType()))
    {
        DesktopIdleTime::NoteInput();
        return MainUi::Instance()->FilterEvent(event);
    }
    return wxApp::FilterEvent(event);
}

bool TessaroUiApp::IsRoutedToBus(wxEventType type)
{
    static const wxEventType routed[] = {
        wxEVT_MOUSEWHEEL,       wxEVT_KEY_DOWN,          wxEVT_LEFT_DCLICK,       wxEVT_ENTER_WINDOW,
        wxEVT_LEAVE_WINDOW,     wxEVT_LEFT_DOWN,         wxEVT_LEFT_UP,           wxEVT_KILL_FOCUS,
        wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
    };
    return std::find(std::begin(routed), std::end(routed), type) != std::end(routed);
}

bool TessaroUiApp::OnExceptionInMainLoop()
{
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        AppLogger().Warn("an event handler threw: " + wxString::FromUTF8(error.what()));
    }
    catch (...)
    {
        AppLogger().Warn("an event handler threw an exception of unknown type");
    }
    return true;
}

bool TessaroUiApp::StartCrashServer()
{
    return CrashClient::StartCrashServer();
}

void TessaroUiApp::InstallCrashHandler(const wxString& userJid)
{
    // A JID past the entry's 63 bytes is cut by the crash client: the dump keeps its start.
    CrashClient::InstallCrashHandler(userJid.utf8_string());
}

void TessaroUiApp::ShutdownCore()
{
    CrashClient::RemoveCrashHandler();
    IMClient::Instance()->Stop();
    // The login's log upload may still run; the process must not end under it.
    LogUploadThread::WaitUntilNoneRuns(LogUploadExitWait);
    DatabaseManager::Finalize();
}

bool TessaroUiApp::AcquireLoginMutex(const wxString& account)
{
    return loginLock_->Acquire(account);
}

AppInstanceManager* TessaroUiApp::ProgramInstances()
{
    auto* app = dynamic_cast<TessaroUiApp*>(wxTheApp);
    return app ? &app->GetInstanceManager() : nullptr;
}

void TessaroUiApp::ReleaseLoginMutex()
{
    loginLock_->Release();
}
