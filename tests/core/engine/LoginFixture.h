#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "WaitUntil.h"

// One report of the login callback.
struct LoginReport
{
    LoginStatus status;
    wxAny payload;
};

// The engine logging in to a test platform, with waits of milliseconds. Each test starts the
// platform with the data set it needs; the engine is stopped before the test ends.
class LoginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
        AppFolders::Ensure(AppFolders::MiscFolder());
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        client->SetStopPause(std::chrono::milliseconds(0));
        client->SetHttpTimeout(std::chrono::seconds(10));
        ConnThread::Waits waits;
        waits.loginTimeout = std::chrono::seconds(10);
        waits.backOffSecond = std::chrono::milliseconds(1);
        client->SetConnectionWaits(waits);
        client->SetStateErrorCallback([this](ErrorStatus status, wxAny) {
            std::lock_guard<std::mutex> lock(mutex_);
            stateErrors_.push_back(status);
        });
        client->SetResponseCodeCallback(nullptr);
    }

    void TearDown() override
    {
        client->Stop();
        DatabaseManager::Finalize();
    }

    void StartPlatform(TestDataSet data = TestDataSet::Small())
    {
        platform = std::make_unique<TestPlatform>(std::move(data));
        platform->WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        ASSERT_TRUE(client->Start());
    }

    static LoginUserInfo Account(const TestAccount& account)
    {
        LoginUserInfo user;
        user.SetType(IM_TYPE_SELLER);
        user.SetUserName(wxString::FromUTF8(account.userName));
        user.SetPassword(wxString::FromUTF8(account.password));
        return user;
    }

    void Login(LoginUserInfo user)
    {
        client->Login(user, [this](LoginStatus status, wxAny payload) {
            std::lock_guard<std::mutex> lock(mutex_);
            reports_.push_back({status, payload});
        });
    }

    // Waits until `count` reports have come. Generous: a login opens the encrypted databases on
    // several threads, each deriving its key (SQLCipher's PBKDF2), which takes seconds under the
    // sanitizers on a loaded machine.
    bool WaitForReports(size_t count)
    {
        return WaitUntil([this, count] { return Reports().size() >= count; }, std::chrono::seconds(60));
    }

    std::vector<LoginReport> Reports()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }

    std::vector<LoginStatus> Statuses()
    {
        std::vector<LoginStatus> statuses;
        for (const LoginReport& report : Reports())
            statuses.push_back(report.status);
        return statuses;
    }

    void ClearReports()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.clear();
    }

    std::vector<ErrorStatus> StateErrors()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stateErrors_;
    }

    // A text payload as UTF-8, for readable comparisons.
    static std::string Text(const LoginReport& report) { return report.payload.As<wxString>().utf8_string(); }

    std::vector<RecordedRequest> RequestsTo(HttpTestServer& server, const std::string& path) const
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.GetRequests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    // The full login of an account whose phone login passes: 4 and 6, the seller login, 5.
    void LoginToTheEnd(const TestAccount& account)
    {
        const size_t before = Reports().size();
        Login(Account(account));
        ASSERT_TRUE(WaitForReports(before + 2));
        client->LoginHttp();
        ASSERT_TRUE(WaitForReports(before + 3));
    }

    IMClient* client = IMClient::Instance();
    std::unique_ptr<TestPlatform> platform;

private:
    std::mutex mutex_;
    std::vector<LoginReport> reports_;
    std::vector<ErrorStatus> stateErrors_;
};
