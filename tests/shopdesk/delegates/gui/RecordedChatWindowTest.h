#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AnswerRecorder.h"
#include "ClientConfig.h"
#include "IMClient.h"
#include "SessionEnd.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"

// The real engine against an in-process test platform, the platform's first account the
// current user (its IM token rides on every request), and a recording module in the chat
// window's place that notes every answer it is given.
class RecordedChatWindowTest : public ::testing::Test
{
protected:
    explicit RecordedChatWindowTest(TestDataSet data) : platform(std::move(data)) {}

    void SetUp() override
    {
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        auto user = std::make_shared<UserInfo>(wxString::FromUTF8(platform.GetData().accounts[0].jid));
        user->SetIMToken(wxString::FromUTF8(platform.GetData().accounts[0].imToken));
        UserManager::Instance()->SetCurrentUser(user);
        client->SetStopPause(std::chrono::milliseconds(0));
        ASSERT_TRUE(client->Start());
        recorder = AnswerRecorder::Install(UI_CHAT_WINDOW, seen);
        ASSERT_NE(recorder, nullptr);
    }

    void TearDown() override
    {
        CloseEveryModule();
        RestoreProgramModules();
        client->Stop();
        // Answers the stopped engine handed over go to no module now, not to the next case's.
        wxTheApp->ProcessPendingEvents();
        UserManager::Instance()->SetCurrentUser(nullptr);
    }

    TestPlatform platform;
    IMClient* client = IMClient::Instance();
    std::vector<SeenAnswer> seen;
    AnswerRecorder* recorder = nullptr;
};
