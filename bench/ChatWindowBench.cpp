/*
 * Runs a benchmark inside the wx app: OnRun prepares the database, platform and configuration,
 * signs in, opens the chat window and hands it to the subclass's Measure. Closing the window,
 * stopping the client and finalizing the database follow in that order, even when sign-in or
 * measuring failed.
 */
#include "ChatWindowBench.h"

#include "AppFolders.h"
#include "ClientConfig.h"
#include "DatabaseManager.h"
#include "GuiBench.h"
#include "IMClient.h"
#include "UserManager.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "chat/window/ChatDialog.h"
#include "delegates/MainUi.h"

ChatWindowBench::ChatWindowBench(std::string home) : home_(std::move(home)) {}

bool ChatWindowBench::OnInit()
{
    wxInitAllImageHandlers();
    return true;
}

int ChatWindowBench::OnRun()
{
    DatabaseManager::Initialize(AppFolders::DataFolder(), home_);
    AppFolders::Ensure(AppFolders::MiscFolder());
    TestPlatform platform(Data());
    platform.WriteClientConfig(home_);
    ClientConfig::Instance()->ParseFile(home_ + "/im.cfg");
    const int failures = SignInAndMeasure(platform);
    UiParam close({UI_CHAT_WINDOW, UI_CMD_CLOSE});
    MainUi::Instance()->Dispatch(&close);
    IMClient::Instance()->Stop();
    DatabaseManager::Finalize();
    return failures == 0 ? 0 : 1;
}

TestDataSet ChatWindowBench::Data() const
{
    return TestDataSet::Demo();
}

void ChatWindowBench::AfterSignIn() {}

int ChatWindowBench::SignInAndMeasure(TestPlatform& platform)
{
    // A failed sign-in counts as one failure, and Measure is not called.
    if (!SignIn(platform))
        return 1;
    UiParam create({UI_CHAT_WINDOW, UI_CMD_CREATE});
    MainUi::Instance()->Dispatch(&create);
    ChatDialog* chat = Window();
    if (!chat)
        return 1;
    chat->Show();
    return Measure(*chat);
}

bool ChatWindowBench::SignIn(TestPlatform& platform)
{
    if (!GuiBench::SignIn(platform))
        return false;
    AfterSignIn();
    UserManager::Instance()->AddUser(Buyer);
    // The buyer need not be known when AddUser returns, so this waits until GetUser finds it.
    return GuiBench::LoopFor([] { return UserManager::Instance()->GetUser(Buyer) != nullptr; });
}

ChatDialog* ChatWindowBench::Window()
{
    // Dispatch hands back no window here, so it is looked up by type; null when none exists.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* chat = dynamic_cast<ChatDialog*>(window))
            return chat;
    return nullptr;
}
