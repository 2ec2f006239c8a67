#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "AnswerRecorder.h"
#include "DemoSignIn.h"
#include "IMClient.h"
#include "Message.h"
#include "MessageManager.h"
#include "MessageWebAddressPartBase.h"
#include "ParseStanza.h"
#include "RecordingModule.h"
#include "SessionEnd.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "WaitUntil.h"
#include "app/AppDelegate.h"
#include "app/ProgramAssembly.h"
#include "bus/UiParamXmpp.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "delegates/XmppUiDelegate.h"
#include "platform/DesktopIdleTime.h"
#include "platform/IdleTime.h"

// The desktop's idle time as a test sets it.
class SetIdleTime : public IdleTime
{
public:
    explicit SetIdleTime(unsigned long& milliseconds) : milliseconds_(milliseconds) {}
    unsigned long Milliseconds() override { return milliseconds_; }

private:
    unsigned long& milliseconds_;
};

// A chat message shown to the chat window, as it looked there.
struct ShownMessage
{
    wxString uid;
    wxString from;
    bool hasWebAddress = false;
};

// The program's three delegates on the real engine, signed in to an in-process test platform
// with the demo account the way the login window does it, every module id answered by a
// recording module, and every wait in milliseconds.
class LoggedInDelegates : public ::testing::Test
{
protected:
    static constexpr const char* Seller = "demo@im.korvex.test";
    static constexpr const char* Buyer = "buyer@im.korvex.test";
    static constexpr const char* Colleague = "helper@im.korvex.test";
    static constexpr const char* OtherShop = "othershop@im.korvex.test";
    static constexpr const char* Blacklisted = "spammer@im.korvex.test";

    static TestDataSet Data()
    {
        TestDataSet data = TestDataSet::Demo();
        data.contacts.push_back(TestContact{OtherShop, "隔壁小店", 0});
        data.users.push_back(TestUserDetails{OtherShop, "隔壁小店", "", 2, 1});
        data.contacts.push_back(TestContact{Blacklisted, "广告号", 1});
        data.users.push_back(TestUserDetails{Blacklisted, "广告号", "", 1, 1});
        if (ExtraData())
            ExtraData()(data);
        return data;
    }

    // A suite that needs more of the platform sets this in its SetUpTestSuite, before the
    // platform is built, and leaves it in its TearDownTestSuite.
    static std::function<void(TestDataSet&)>& ExtraData()
    {
        static std::function<void(TestDataSet&)> extra;
        return extra;
    }

    void SetUp() override
    {
        PrepareEngineFor(platform);
        ui = MainUi::Instance();
        for (int id = 1; id <= 9; ++id)
            RecordingModule::Install(id, log, true, -1, [this](RecordingModule* module, UiParam* param) {
                Look(param);
                if (param->GetCommand() == UI_CMD_CLOSE)
                    module->Close();  // as the program's modules do
            });
        // The windows exist from start-up; the background modules are made by the login and the
        // push module by the first notice.
        for (int id : {1, 2, 3, 4, 5, 8})
        {
            UiParam create({id, UI_CMD_CREATE});
            ui->Dispatch(&create);
        }
        log.updates.clear();
        ui->GetXmppDelegate().SetKeepAlivePeriod(std::chrono::milliseconds(30));
        ui->GetHttpDelegate().SetKeepAlivePeriod(std::chrono::milliseconds(30));
        AppDelegatePeriods periods;
        periods.awayCheck = std::chrono::milliseconds(20);
        periods.reconnectTipHide = std::chrono::milliseconds(40);
        periods.reconnectTipDots = std::chrono::milliseconds(10);
        App().SetPeriods(periods);
        App().SetIdleTime(std::make_unique<SetIdleTime>(idleMilliseconds));
    }

    // The delegates and the session live as long as the process: the next case meets the
    // program's own waits and the desktop's idle time, not this case's.
    void TearDown() override
    {
        EndSession();
        // Answers the stopped engine handed over go to no module now, not to the next case's.
        wxTheApp->ProcessPendingEvents();
        ui->GetXmppDelegate().SetKeepAlivePeriod(XmppUiDelegate::DefaultKeepAlivePeriod);
        ui->GetHttpDelegate().SetKeepAlivePeriod(HttpUiDelegate::DefaultKeepAlivePeriod);
        App().SetPeriods(AppDelegatePeriods());
        App().SetIdleTime(std::make_unique<DesktopIdleTime>());
    }

    AppDelegate& App() { return ProgramAssembly::Session(); }

    // Signs in as the login window does and hands the success to the delegate.
    void LogIn(int loginStatus = 1) { LogInAs("demo", "demo1234", loginStatus); }

    // Another account of the data set, also after a logout in the same process.
    void LogInAs(const std::string& userName, const std::string& password, int loginStatus = 1)
    {
        const std::pair<int, int> loggedIn(UI_MISCELLANEOUS, UI_CMD_LOGGED_IN);
        const auto loginsBefore = std::count(log.updates.begin(), log.updates.end(), loggedIn);
        App().GetLoginUser().SetLoginStatus(loginStatus);
        ASSERT_TRUE(client->Start());
        ASSERT_TRUE(DemoSignIn(userName, password).Run());
        App().MakeLoginCallback()(LOGIN_CONNECTED);
        ASSERT_TRUE(PumpUntil([&] {
            return std::count(log.updates.begin(), log.updates.end(), loggedIn) > loginsBefore;
        }, std::chrono::seconds(30)));
    }

    bool Saw(int module, int command) const
    {
        return std::find(log.updates.begin(), log.updates.end(), std::make_pair(module, command)) != log.updates.end();
    }

    // The dispatches of the given commands, in order.
    std::vector<std::pair<int, int>> Only(std::initializer_list<int> commands) const
    {
        std::vector<std::pair<int, int>> kept;
        for (const auto& update : log.updates)
            if (std::find(commands.begin(), commands.end(), update.second) != commands.end())
                kept.push_back(update);
        return kept;
    }

    // Pushes a stanza to the signed-in merchant.
    void Push(const std::string& stanza) { ASSERT_TRUE(platform.GetXmppServer().Push(Seller, ParseStanza(stanza))); }

    static std::string Chat(const std::string& id, const std::string& from, const std::string& body,
                            const std::string& extra = "", const std::string& attributes = "")
    {
        const std::string idAttribute = id.empty() ? "" : " id='" + id + "'";
        return "<message" + idAttribute + " type='chat' from='" + from + "/pc' to='" + Seller + "'" + attributes + ">" +
               extra + "<body>" + body + "</body></message>";
    }

    // Everything pushed before has been handled once this message from the buyer is shown.
    void Sync()
    {
        const std::string id = "sync-" + std::to_string(++syncs_);
        Push(Chat(id, Buyer, "sync"));
        ASSERT_TRUE(PumpUntil([&] { return ShownCount(id) == 1; }, std::chrono::seconds(20)));
    }

    int ShownCount(const std::string& uid) const
    {
        return static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const ShownMessage& message) {
            return message.uid == wxString::FromUTF8(uid);
        }));
    }

    // The user's details arrive after the login; until then the id type is guessed.
    static bool WaitForIdType(const char* jid, int idType)
    {
        return PumpUntil([&] {
            const std::shared_ptr<UserInfo> user = UserManager::Instance()->GetUser(jid);
            return user && user->GetGuessedIdType() == idType;
        }, std::chrono::seconds(20));
    }

    static bool Stored(const std::string& uid, const std::string& peer)
    {
        return IMClient::Instance()->GetMultiTerminalSyncDatabase().IsMsgIdExist(wxString::FromUTF8(uid),
                                                                                wxString::FromUTF8(peer));
    }

    // Answers the next modal dialog with `answer` once it runs its loop.
    void AnswerNextModal(int answer)
    {
        modalAnswer_ = answer;
        modalTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = wxDynamicCast(window, wxDialog);
                if (dialog && dialog->IsModal())
                {
                    ++modalsAnswered;
                    dialog->EndModal(modalAnswer_);
                }
            }
        });
        modalTimer_.Start(10);
    }

    TestPlatform platform{Data()};
    IMClient* client = IMClient::Instance();
    MainUi* ui = nullptr;
    BusLog log;
    std::vector<ShownMessage> shown;
    std::vector<wxString> sendStates;  // "<sendstate> <uid>"
    std::vector<std::string> noticeTypes;
    unsigned long idleMilliseconds = 0;
    int modalsAnswered = 0;

private:
    void Look(UiParam* param)
    {
        if (auto* chat = dynamic_cast<UiParamXmpp*>(param))
        {
            Message* message = chat->GetMessage();
            bool web = false;
            for (const auto& part : message->GetParts())
                web = web || dynamic_cast<MessageWebAddressPartBase*>(part.get()) != nullptr;
            shown.push_back({message->GetUid(), message->GetFrom(), web});
        }
        if (param->GetCommand() == UI_CMD_SEND_STATE)
            sendStates.push_back(param->GetParam("sendstate") + " " + param->GetParam("messageuid"));
    }

    int syncs_ = 0;
    int modalAnswer_ = 0;
    wxTimer modalTimer_;
};
