#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "WaitUntil.h"

// The engine pointed at an in-process test platform, with the waits of tests. The configuration
// goes to the case's own folder: fixtures may have moved the working folder to the installation
// folder, which cases running beside each other share.
inline void PrepareEngineFor(TestPlatform& platform)
{
    DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
    AppFolders::Ensure(AppFolders::MiscFolder());
    platform.WriteClientConfig(TestFolders::Root());
    ClientConfig::Instance()->ParseFile(TestFolders::Root() + "/im.cfg");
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
            std::lock_guard<std::mutex> lock(reports_->mutex);
            reports_->statuses.clear();
        }
        LoginUserInfo user;
        user.SetType(IM_TYPE_SELLER);
        user.SetUserName(wxString::FromUTF8(userName_.c_str()));
        user.SetPassword(wxString::FromUTF8(password_.c_str()));
        IMClient* client = IMClient::Instance();
        // The engine keeps the callback past this sign-in (a later logout reports through it):
        // what it writes to outlives this object.
        client->Login(user, [reports = reports_](LoginStatus status, wxAny) {
            std::lock_guard<std::mutex> lock(reports->mutex);
            reports->statuses.push_back(status);
        });
        // Generous: the login derives the database keys, slow under the sanitizers.
        if (!WaitUntil([this] { return Statuses().size() >= 2; }, std::chrono::seconds(60)))
            return Failed("the phone login");
        client->LoginHttp();
        if (!WaitUntil([this] { return Statuses().size() >= 3; }, std::chrono::seconds(60)))
            return Failed("the seller login");
        if (Statuses().back() != LOGIN_CONNECTED || UserManager::Instance()->GetCurrentUser() == nullptr)
            return Failed("the connection");
        return true;
    }

private:
    // Tells which step stopped and what the engine had reported, for the failing case's log.
    bool Failed(const char* step)
    {
        std::string reported;
        for (LoginStatus status : Statuses())
            reported += " " + std::to_string(status);
        ADD_FAILURE() << "the demo sign-in stopped at " << step << "; reported:" << reported;
        return false;
    }

    struct Reports
    {
        std::mutex mutex;
        std::vector<LoginStatus> statuses;
    };

    std::vector<LoginStatus> Statuses()
    {
        std::lock_guard<std::mutex> lock(reports_->mutex);
        return reports_->statuses;
    }

    std::string userName_;
    std::string password_;
    std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
};
