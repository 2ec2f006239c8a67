#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "WaitUntil.h"

// The engine pointed at an in-process test platform, with the waits of tests.
inline void PrepareEngineFor(TestPlatform& platform)
{
    DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
    AppFolders::Ensure(AppFolders::MiscFolder());
    platform.WriteClientConfig();
    ClientConfig::Instance()->ParseFile("im.cfg");
    IMClient::Instance()->SetStopPause(std::chrono::milliseconds(0));
    IMClient::Instance()->SetHttpTimeout(std::chrono::seconds(10));
}

// Signs the started engine in with the demo account as the login window does: the platform's
// phone login, then the seller login, until the chat connection is open.
class DemoSignIn
{
public:
    // Another account of the data set signs in the same way.
    explicit DemoSignIn(std::string userName = "demo", std::string password = "demo1234")
        : userName_(std::move(userName)), password_(std::move(password))
    {
    }


    // False when a step did not come, or the connection did not open.
    bool Run()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            statuses_.clear();
        }
        LoginUserInfo user;
        user.SetType(IM_TYPE_SELLER);
        user.SetUserName(wxString::FromUTF8(userName_.c_str()));
        user.SetPassword(wxString::FromUTF8(password_.c_str()));
        IMClient* client = IMClient::Instance();
        client->Login(user, [this](LoginStatus status, wxAny) {
            std::lock_guard<std::mutex> lock(mutex_);
            statuses_.push_back(status);
        });
        // Generous: the login derives the database keys, slow under the sanitizers.
        if (!WaitUntil([this] { return Statuses().size() >= 2; }, std::chrono::seconds(60)))
            return false;
        client->LoginHttp();
        return WaitUntil([this] { return Statuses().size() >= 3; }, std::chrono::seconds(60)) &&
               Statuses().back() == LOGIN_CONNECTED && UserManager::Instance()->GetCurrentUser() != nullptr;
    }

private:
    std::vector<LoginStatus> Statuses()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return statuses_;
    }

    std::string userName_;
    std::string password_;
    std::mutex mutex_;
    std::vector<LoginStatus> statuses_;
};
