/*
 * Gives a GUI benchmark a throwaway home folder for the life of its app, and signs in the first
 * test account in two steps. The login callback just stores the latest status; SignIn keeps the UI
 * loop turning and watches that value, so it needs an app that already exists.
 */
#include "GuiBench.h"

#include <atomic>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "IMClient.h"
#include "TestPlatform.h"
#include "app/ProgramAssembly.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"

int GuiBench::RunInPrivateHome(const std::string& name, int argc, char** argv,
                               const std::function<wxApp*(const std::string& home)>& makeApp)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "run");
    // The XDG rules ask for a runtime folder that its owner alone can access.
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    // Comes after the environment is set, so that variables read from here on name the private
    // home.
    ProgramAssembly::Install();
    wxApp::SetInstance(makeApp(home.string()));
    const int result = wxEntry(argc, argv);
    std::filesystem::remove_all(home);
    return result;
}

bool GuiBench::SignIn(TestPlatform& platform)
{
    IMClient* client = IMClient::Instance();
    client->SetStopPause(std::chrono::milliseconds(0));
    client->Start();
    const TestAccount& account = platform.GetData().accounts.front();
    // The engine may report after this returns (a later logout): the status outlives the call.
    const auto last = std::make_shared<std::atomic<int>>(-1);
    LoginUserInfo user;
    user.SetType(IM_TYPE_SELLER);
    user.SetUserName(wxString::FromUTF8(account.userName));
    user.SetPassword(wxString::FromUTF8(account.password));
    client->Login(user, [last](LoginStatus status, wxAny) { *last = status; });
    // The wait ends on success, failure or the time limit, so the status is compared again:
    // LOGIN_FAILED returns false here and the HTTP step never starts.
    if (!LoopFor([&last] { return *last == LOGIN_PHONE_DONE || *last == LOGIN_FAILED; }) || *last != LOGIN_PHONE_DONE)
        return false;
    client->LoginHttp();
    if (!LoopFor([&last] { return *last == LOGIN_CONNECTED || *last == LOGIN_FAILED; }) || *last != LOGIN_CONNECTED)
        return false;
    MainUi::Instance()->GetSession().MakeLoginCallback()(LOGIN_CONNECTED);
    return true;
}
