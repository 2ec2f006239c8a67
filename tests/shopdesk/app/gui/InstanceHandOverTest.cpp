#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../delegates/gui/LoggedInDelegates.h"
#include "ProcessWindows.h"
#include "SecondStart.h"
#include "app/AppInstanceManager.h"
#include "app/QuickStartChat.h"
#include "bus/QuickStartCommand.h"
#include "bus/UiModuleId.h"
#include "platform/InstanceChannel.h"

namespace
{
// The demo seller's id, as the test platform's login gives it.
const char* const DemoSellerId = "10086";

struct QuickStartCall
{
    int command = 0;
    wxString userId;
    wxString sellerId;
};

// Module 6 as the program builds it, with what reached it written down.
class RecordedQuickStart : public QuickStartChat
{
public:
    RecordedQuickStart(AppInstanceManager* instances, std::vector<QuickStartCall>& calls)
        : QuickStartChat(instances), calls_(calls)
    {
    }

    bool Update(UiParam* param) override
    {
        calls_.push_back({param->GetCommand(), param->GetParam("userid"), param->GetParam("sellerid")});
        return QuickStartChat::Update(param);
    }

private:
    std::vector<QuickStartCall>& calls_;
};

// This test process is the merchant's logged-in program; the real program is started beside it.
class InstanceHandOverTest : public LoggedInDelegates
{
protected:
    void SetUp() override
    {
        LoggedInDelegates::SetUp();
        instances.SetBusyNotice([this] { ++busyBoxes; });
        ui->GetFactory().SetCreator(UI_QUICK_START, [this](wxWindow*) {
            return new RecordedQuickStart(&instances, calls);
        });
    }

    void TearDown() override
    {
        instances.Drop();
        LoggedInDelegates::TearDown();
    }

    static std::string LinkFor(const std::string& sellerId)
    {
        return "korveximseller://?sellerid=" + sellerId + "&userid=10001";
    }

    std::vector<int> CommandsAfterLogin() const
    {
        std::vector<int> commands;
        for (const QuickStartCall& call : calls)
            // The answers to the module's own lookups are not links.
            if (call.command != UI_CMD_CREATE && call.command != UI_CMD_LOGGED_IN && call.command != UI_CMD_HTTP_ANSWER)
                commands.push_back(call.command);
        return commands;
    }

    AppInstanceManager instances;
    std::vector<QuickStartCall> calls;
    int busyBoxes = 0;
};
} // namespace

TEST_F(InstanceHandOverTest, ALinkForTheLoggedInSellerIsHandedOverAndTheSecondStartEnds)
{
    LogIn();
    ASSERT_TRUE(instances.IsRegistered()) << "module 6 takes the seller's instance at login";
    calls.clear();

    SecondStart second({LinkFor(DemoSellerId)});
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForEnd()) << "the second start did not end";
    EXPECT_FALSE(second.OpenedItsDatabase()) << "it ended at the instance check";
    // The link is handled after the socket event that brought it.
    EXPECT_TRUE(PumpUntil([this] { return !CommandsAfterLogin().empty(); }));
    // The module exists since the login, so the bus drops the create that would build it.
    ASSERT_EQ(CommandsAfterLogin(), std::vector<int>{QUICK_START_CMD_BUYER_LINK});
    const auto link = std::find_if(calls.rbegin(), calls.rend(), [](const QuickStartCall& call) { return call.command == QUICK_START_CMD_BUYER_LINK; });
    EXPECT_EQ(link->userId, "10001");
    EXPECT_EQ(link->sellerId, DemoSellerId);
}

TEST_F(InstanceHandOverTest, OtherSellersAndStartsWithoutALinkRunAsInstancesOfTheirOwn)
{
    LogIn();
    ASSERT_TRUE(instances.IsRegistered());
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{LinkFor("555")}, std::vector<std::string>{}})
    {
        SecondStart second(arguments);
        ASSERT_TRUE(second.Started());
        EXPECT_TRUE(second.WaitUntilRunningAsItsOwnInstance())
            << (arguments.empty() ? "no link" : arguments[0]) << ": " << second.Outcome();
    }
    EXPECT_TRUE(CommandsAfterLogin().empty());
    EXPECT_EQ(busyBoxes, 0);
}

TEST_F(InstanceHandOverTest, AfterLogoutTheSellersSocketAndLockAreGoneAndALinkStartsAnInstance)
{
    LogIn();
    ASSERT_TRUE(instances.IsRegistered());
    App().Logout();
    // The program's logout gives the instance up through the application object, which a test
    // process does not have: the step itself is what is left to check.
    instances.Drop();
    EXPECT_FALSE(wxFileExists(InstanceChannel::ServiceName("MainAppSeller-10086")));
    EXPECT_FALSE(wxFileExists(InstanceChannel::LockPath("MainAppSeller-10086")));

    SecondStart second({LinkFor(DemoSellerId)});
    EXPECT_TRUE(second.WaitUntilRunningAsItsOwnInstance()) << second.Outcome();
    EXPECT_TRUE(CommandsAfterLogin().empty());
}

TEST_F(InstanceHandOverTest, WhileAModalDialogIsOpenTheSecondStartIsRefusedAndTellsItsMerchant)
{
    LogIn();
    ASSERT_TRUE(instances.IsRegistered());
    calls.clear();
    wxDialog dialog(nullptr, wxID_ANY, "busy");
    bool boxShown = false;
    bool openedDatabase = true;
    dialog.CallAfter([&] {
        SecondStart second({LinkFor(DemoSellerId)});
        // The refused start shows its box (a window of that process) and waits in it before its
        // start-up goes any further; what the box's OK does is the toolkit's.
        boxShown = PumpUntil([&] { return ProcessShowsAWindow(second.Pid()) || second.Ended(); },
                             std::chrono::seconds(60))
            && !second.Ended();
        openedDatabase = second.OpenedItsDatabase();
        dialog.EndModal(0);
    });
    dialog.ShowModal();
    EXPECT_TRUE(boxShown) << "the refused start showed no box";
    EXPECT_FALSE(openedDatabase);
    EXPECT_TRUE(CommandsAfterLogin().empty()) << "a refused link was handled";
}
