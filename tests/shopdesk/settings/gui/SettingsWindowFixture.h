#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "Clicks.h"
#include "DemoSignIn.h"
#include "IMClient.h"
#include "IMsg.h"
#include "KeyWordReplyManager.h"
#include "PumpUntil.h"
#include "RecordingModule.h"
#include "RoundedCornerButton.h"
#include "SessionEnd.h"
#include "ShapedCheckBox.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "UserSettings.h"
#include "WaitUntil.h"
#include "bus/MainBarCommand.h"
#include "bus/SettingsCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialogGui.h"
#include "platform/WindowStacking.h"
#include "settings/SettingsDialog.h"

// The demo merchant signed in with the real engine to an in-process test platform, a recording
// main bar, and the settings window made by the bus as the main bar makes it. Tips are answered
// with "确定" as they come and their texts kept.
class SettingsWindowFixture : public ::testing::Test
{
protected:
    virtual TestDataSet Data() { return TestDataSet::Demo(); }

    void SetUp() override
    {
        config = TestFolders::Root() + "/config";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        platform = std::make_unique<TestPlatform>(Data());
        PrepareEngineFor(*platform);
        ASSERT_TRUE(client->Start());
        ASSERT_TRUE(DemoSignIn().Run());
        // Theme pictures are read from the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        RecordingModule::Install(UI_MAIN_BAR, log, true, -1, [](RecordingModule* module, UiParam* param) {
            if (param->GetCommand() == UI_CMD_CLOSE)
                module->Close();  // as the program's modules do
        });
        UiParam bar({UI_MAIN_BAR, UI_CMD_CREATE});
        MainUi::Instance()->Dispatch(&bar);
        previousStacking = WindowStacking::Replace(
            {[](wxTopLevelWindow&) {}, [](wxTopLevelWindow& window) { return window.IsShown(); },
             [](wxTopLevelWindow&, bool) {}});
        AnswerTips();
    }

    void TearDown() override
    {
        tipTimer.Stop();
        if (MainUi::Instance()->IsRegistered(UI_SETTINGS))
        {
            UiParam close({UI_SETTINGS, UI_CMD_CLOSE});
            MainUi::Instance()->Dispatch(&close);
        }
        wxTheApp->ProcessPendingEvents();
        WindowStacking::Replace(previousStacking);
        EndSession();
        // The autostart entry a case wrote is not the next case's.
        std::filesystem::remove_all(config);
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // Opens the window as the main bar does and waits for its content; `delayMs` is the pause
    // between the loads and the content.
    SettingsDialog* Open(int delayMs = 1, bool waitForContent = true)
    {
        MainUi::Instance()->GetFactory().SetCreator(UI_SETTINGS, [this, delayMs](wxWindow* top) -> UiUpdateBase* {
            auto* dialog = new SettingsDialog(top);
            dialog->SetLoadingDelay(delayMs);
            // Requests race each other to the server; the order the window posts them is kept here.
            dialog->SetRequestPoster([this](IMsg* request) {
                posted.push_back(static_cast<int>(request->GetMsgType()));
                MainUi::Instance()->GetHttpDelegate().PostHttpMessage(request);
            });
            window = dialog;
            return dialog;
        });
        UiParam create({UI_SETTINGS, UI_CMD_CREATE});
        MainUi::Instance()->Dispatch(&create);
        UiParam show(SETTINGS_CMD_SHOW);
        MainUi::Instance()->Dispatch(&show);
        if (waitForContent)
        {
            EXPECT_TRUE(PumpUntil([this] { return window && window->IsContentShown(); }));
        }
        return window;
    }

    // Closes the window and opens a new one in the same process.
    SettingsDialog* Reopen()
    {
        UiParam close({UI_SETTINGS, UI_CMD_CLOSE});
        MainUi::Instance()->Dispatch(&close);
        EXPECT_TRUE(PumpUntil([this] { return !window; }));
        return Open();
    }

    void AnswerTips()
    {
        tipTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows)
            {
                auto* tip = dynamic_cast<UserTipDialogGui*>(top);
                if (tip && tip->IsModal())
                {
                    if (tipGate && !tipGate())
                        return;
                    tips.push_back(tip->m_plainText->GetLabelText());
                    tipShownWithWindow.push_back(window && window->IsShown());
                    tip->EndModal(wxID_OK);
                    return;
                }
            }
        });
        tipTimer.Start(10);
    }

    std::vector<RecordedRequest> Requests(const std::string& path) const
    {
        return platform->GetIMServer().GetRequestsTo("*" + path + "*");
    }

    // Every settings request, in the order the server got them.
    std::vector<std::string> SettingsPaths() const
    {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : platform->GetIMServer().GetRequests())
            for (const char* path : {GetShunt, SaveShunt, SaveUser, SaveKeywords, GetNotices, SaveNotices})
                if (request.path.find(path) != std::string::npos)
                    paths.push_back(path);
        return paths;
    }

    static void Toggle(ShapedCheckBox* check)
    {
        check->SetValue(!check->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
        event.SetInt(check->GetValue() ? 1 : 0);
        event.SetEventObject(check);
        check->ProcessWindowEvent(event);
    }

    // Saves and waits until the window went (closed) or came back (a failure).
    void SaveAndWait(size_t requestsBefore, size_t expectedRequests)
    {
        PressButton(window->m_saveButton);
        ASSERT_TRUE(PumpUntil([&] {
            return platform->GetIMServer().GetRequests().size() >= requestsBefore + expectedRequests &&
                   (!window || (window->IsShown() && window->m_saveButton->IsEnabled()));
        }));
    }

    // Saves and waits until the window closed.
    void SaveAndClose()
    {
        PressButton(window->m_saveButton);
        ASSERT_TRUE(PumpUntil([this] { return !window; }));
    }

    bool SawBarReleased() const
    {
        return std::count(log.updates.begin(), log.updates.end(),
                          std::make_pair(static_cast<int>(UI_MAIN_BAR), static_cast<int>(BAR_CMD_SETTINGS_CLOSED))) == 1;
    }

    static KeyWordReplyManager& Keywords() { return *IMClient::Instance()->GetKeyWordReplyManager(); }
    static UserSettings& Stored() { return *UserSettings::Instance(); }

    static constexpr const char* GetShunt = "im/sellerDistribute/getDistributeData";
    static constexpr const char* SaveShunt = "im/sellerDistribute/updateDistributeData";
    static constexpr const char* SaveUser = "im/user/updateUserSetting";
    static constexpr const char* SaveKeywords = "im/replyMsg/saveReplyMsgInfo";
    static constexpr const char* GetNotices = "im/notice/getNoticeSettings";
    static constexpr const char* SaveNotices = "im/notice/saveNoticeSettings";

    std::string config;
    std::unique_ptr<TestPlatform> platform;
    IMClient* client = IMClient::Instance();
    BusLog log;
    wxWeakRef<SettingsDialog> window;
    // Asked before a tip is answered; the tip stays open while it answers false.
    std::function<bool()> tipGate;
    std::vector<wxString> tips;
    std::vector<int> posted;  // MSG_TYPE of every request the window posted, in order
    std::vector<bool> tipShownWithWindow;
    wxTimer tipTimer;
    WindowStacking::Operations previousStacking{};
};

// The same merchant without the administrator's right.
class StaffSettingsFixture : public SettingsWindowFixture
{
protected:
    TestDataSet Data() override
    {
        TestDataSet data = TestDataSet::Demo();
        data.accounts.front().admin = false;
        return data;
    }
};
