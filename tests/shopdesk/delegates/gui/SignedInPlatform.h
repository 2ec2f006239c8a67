#pragma once

#include <chrono>
#include <memory>
#include <mutex>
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

// The real engine signed in to an in-process test platform with the demo account, so
// requests carry the IM token and the login cookie as in the program. The engine stops
// before the test ends.
class SignedInPlatform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
        AppFolders::Ensure(AppFolders::MiscFolder());
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        client->SetStopPause(std::chrono::milliseconds(0));
        client->SetHttpTimeout(std::chrono::seconds(10));
        client->SetResponseCodeCallback(nullptr);
        ASSERT_TRUE(client->Start());
        SignIn();
    }

    void TearDown() override
    {
        client->Stop();
        DatabaseManager::Finalize();
    }

    const TestAccount& Account() const { return platform.GetData().accounts.front(); }

    TestPlatform platform{TestDataSet::Demo()};
    IMClient* client = IMClient::Instance();

private:
    void SignIn()
    {
        LoginUserInfo user;
        user.SetType(IM_TYPE_SELLER);
        user.SetUserName(wxString::FromUTF8(Account().userName));
        user.SetPassword(wxString::FromUTF8(Account().password));
        client->Login(user, [this](LoginStatus status, wxAny) {
            std::lock_guard<std::mutex> lock(mutex_);
            statuses_.push_back(status);
        });
        // Generous: the login derives the database keys, slow under the sanitizers.
        ASSERT_TRUE(WaitUntil([this] { return Statuses().size() >= 2; }, std::chrono::seconds(60)));
        client->LoginHttp();
        ASSERT_TRUE(WaitUntil([this] { return Statuses().size() >= 3; }, std::chrono::seconds(60)));
        ASSERT_EQ(Statuses().back(), LOGIN_CONNECTED);
        ASSERT_TRUE(UserManager::Instance()->GetCurrentUser() != nullptr);
    }

    std::vector<LoginStatus> Statuses()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return statuses_;
    }

    std::mutex mutex_;
    std::vector<LoginStatus> statuses_;
};
