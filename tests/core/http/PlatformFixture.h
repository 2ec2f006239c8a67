/*
 * Gives a test its own simulated platform, loads the client settings that point at it, and drives
 * one HTTP task from start to result in a single call. The settings and the current user live in
 * singletons, so they are shared with whatever else runs in the process.
 */
#pragma once

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "HttpMessage.h"
#include "HttpRequestTask.h"
#include "TestPlatform.h"
#include "UserManager.h"

// A test platform whose addresses the client's configuration points at.
class PlatformFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
    }

    // Logging out keeps one test's tokens out of the requests of the next.
    void TearDown() override { UserManager::Instance()->SetCurrentUser(nullptr); }

    static void LogIn(const wxString& imToken, const wxString& platformToken)
    {
        auto user = std::make_shared<UserInfo>("shop1@im.korvex.test");
        user->SetIMToken(imToken);
        user->SetToken(platformToken);
        UserManager::Instance()->SetCurrentUser(user);
    }

    // The task is given the address of the message, so the message must stay alive until End has
    // returned.
    static std::unique_ptr<UserTaskResultBase> Send(IMsg& message, const wxString& cookie = wxString(),
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        auto task = std::make_shared<HttpRequestTask>(&message, cookie);
        task->SetTimeout(timeout);
        task->Run();
        return task->End();
    }

    TestPlatform platform;
};
