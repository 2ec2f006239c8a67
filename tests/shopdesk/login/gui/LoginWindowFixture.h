#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "AppFolders.h"
#include "ClientConfig.h"
#include "CustomComboBox.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "PumpUntil.h"
#include "RecordingModule.h"
#include "RoundedCornerButton.h"
#include "ShapedCheckBox.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "WaitUntil.h"
#include "app/AppDelegate.h"
#include "bus/UiCommand.h"
#include "bus/UiParam.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialog.h"
#include "login/LoginDialog.h"
#include "login/PhoneVerifyDialog.h"

// The real login window as module 4 on the real engine, against an in-process test platform;
// every other module id is a recording module. The window opens at the first Open().
class LoginWindowFixture : public ::testing::Test
{
protected:
    static TestDataSet DemoData() { return TestDataSet::Demo(); }

    explicit LoginWindowFixture(TestDataSet data = DemoData()) : platform(std::move(data)) {}

    void SetUp() override
    {
        // The theme's pictures are read from "images" in the working folder.
        std::error_code ignored;
        std::filesystem::create_directory_symlink(TestFolders::ProgramFolder() + "/images", "images", ignored);
        DatabaseManager::Initialize(AppFolders::DataFolder(), TestFolders::Temp());
        AppFolders::Ensure(AppFolders::MiscFolder());
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        DatabaseManager::Instance()->OpenGlobalDatabase();
        client->SetStopPause(std::chrono::milliseconds(0));
        client->SetHttpTimeout(std::chrono::seconds(10));
        ui = MainUi::Instance();
        for (int id = 1; id <= 9; ++id)
            if (id != 4)
                RecordingModule::Install(id, log, true, -1, [](RecordingModule* module, UiParam* param) {
                    if (param->GetCommand() == UI_CMD_CLOSE)
                        module->Close();
                });
        ui->GetFactory().SetCreator(4, [this](wxWindow* top) -> UiUpdateBase* {
            auto* created = new LoginDialog(top);
            window = created;
            return created;
        });
        // The windows the program makes at start-up besides this one.
        for (int id : {1, 2, 3, 5, 8})
        {
            UiParam create({id, UI_CMD_CREATE});
            ui->Dispatch(&create);
        }
        ASSERT_TRUE(client->Start());
    }

    void TearDown() override
    {
        modalTimer_.Stop();
        if (window)
        {
            UiParam close({UI_LOGIN, UI_CMD_CLOSE});
            ui->Dispatch(&close);
        }
        client->Stop();
        DatabaseManager::Finalize();
    }

    LoginDialog* Open()
    {
        UiParam create({UI_LOGIN, UI_CMD_CREATE});
        ui->Dispatch(&create);
        return window.get();
    }

    LoginUserInfo& Record() { return ui->GetSession().GetLoginUser(); }

    void Fill(const wxString& account, const wxString& password)
    {
        window->m_account->ChangeValue(account);
        window->m_password->ChangeValue(password);
    }

    void ClickLogin()
    {
        wxCommandEvent click(wxEVT_BUTTON, window->m_loginButton->GetId());
        click.SetEventObject(window->m_loginButton);
        window->m_loginButton->ProcessWindowEvent(click);
    }

    wxString Message() const { return window->m_message->GetLabelText(); }
    bool Idle() const { return window && window->m_loginButton->IsEnabled() && window->m_account->IsEnabled(); }

    bool Saw(int module, int command) const
    {
        return std::find(log.updates.begin(), log.updates.end(), std::make_pair(module, command)) != log.updates.end();
    }

    // Runs `step` on every 10 ms tick while a modal dialog of type T is open, with the dialog.
    template <typename T>
    void WhileModal(std::function<void(T&)> step)
    {
        modalTimer_.Bind(wxEVT_TIMER, [step](wxTimerEvent& event) {
            event.Skip();  // every step bound to the timer gets the tick
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<T*>(top); dialog && dialog->IsModal())
                    step(*dialog);
        });
        modalTimer_.Start(10);
    }

    // The phone window as a merchant uses it: the picture's letters, the SMS, the code.
    void AnswerPhoneWindow(const wxString& code)
    {
        WhileModal<PhoneVerifyDialog>([this, code](PhoneVerifyDialog& phone) {
            if (phone.m_captcha->GetValue().empty() && !phone.GetCaptchaKeywords().empty())
            {
                phone.m_captcha->ChangeValue("x7k2");
                phone.SendCode();
            }
            else if (phone.GetCountdown() > 0 && phone.m_code->GetValue().empty())
            {
                countdownSeen = std::max(countdownSeen, phone.GetCountdown());
                phone.m_code->ChangeValue(code);
                phone.Verify();
            }
        });
    }

    int countdownSeen = -1;

    TestPlatform platform;
    IMClient* client = IMClient::Instance();
    MainUi* ui = nullptr;
    BusLog log;
    wxWeakRef<LoginDialog> window;

private:
    wxTimer modalTimer_;
};
