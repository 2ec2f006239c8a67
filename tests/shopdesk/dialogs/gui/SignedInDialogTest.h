#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "DemoSignIn.h"
#include "DialogTestSupport.h"
#include "IMsg.h"
#include "RecordingModule.h"
#include "bus/ChatCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UserPayload.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/MainUi.h"

// The dialogs that send HTTP requests, on the real engine signed in to an in-process test
// platform with the demo account. Module 1 stands for the chat window: it hands every answer
// it gets to `onAnswer` while the answer still exists.
class SignedInDialogTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        PrepareEngineFor(platform);
        ASSERT_TRUE(IMClient::Instance()->Start());
        ASSERT_TRUE(DemoSignIn().Run());
        MainUi::Instance()->GetFactory().SetCreator(UI_CHAT_WINDOW, [this](wxWindow*) {
            chatWindow = new RecordingModule(log, true, -1, [this](RecordingModule*, UiParam* param) {
                if (param->GetCommand() == CHAT_CMD_OPEN)
                    opened.push_back(UserPayload::ReadFrom(*param).jid);
                auto* http = dynamic_cast<UiParamHttp*>(param);
                if (!http || !http->GetAnswer())
                    return;
                if (onAnswer)
                    onAnswer(http->GetAnswer());
                ++answered[http->GetAnswer()->GetMsgType()];
            });
            return chatWindow;
        });
        UiParam create({UI_CHAT_WINDOW, UI_CMD_CREATE});
        MainUi::Instance()->Dispatch(&create);
        builder.SetOwner(chatWindow);
    }

    void TearDown() override
    {
        if (chatWindow)
            chatWindow->Close();
        IMClient::Instance()->Stop();
        DatabaseManager::Finalize();
        DialogTest::TearDown();
    }

    std::vector<RecordedRequest> RequestsTo(const std::string& path)
    {
        return platform.GetIMServer().GetRequestsTo("*" + path + "*");
    }

    bool WaitForRequests(const std::string& path, size_t count)
    {
        return PumpUntil([&] { return RequestsTo(path).size() >= count; });
    }

    bool WaitForAnswers(int msgType, int count)
    {
        return PumpUntil([&] { return answered[msgType] >= count; });
    }

    // Runs the dialog modally with `steps` started from inside its loop; a dialog the steps
    // leave open is ended with -1 after `guardMs`.
    static int RunModal(wxDialog& dialog, std::function<void()> steps, int guardMs = 30000)
    {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            if (dialog.IsModal())
                dialog.EndModal(-1);
        });
        guard.StartOnce(guardMs);
        dialog.CallAfter(std::move(steps));
        return dialog.ShowModal();
    }

    TestPlatform platform{TestDataSet::Demo()};
    HttpTranscationDelegate builder;
    BusLog log;
    RecordingModule* chatWindow = nullptr;
    std::function<void(IMsg*)> onAnswer;
    std::map<int, int> answered;
    // The buyers module 1 was asked to open a conversation with.
    std::vector<wxString> opened;
};
