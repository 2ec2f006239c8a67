/*
 * Checks how the bus behind MainUi::Instance() builds modules, passes messages to them, defers
 * them and forgets them. Send dispatches one message, and the RecordingModules installed as
 * creators write their builds, updates and filter calls into a BusLog that the tests compare. The
 * bus is one shared instance, so the fixture clears creators and deferrals before a test and sends
 * a close to the ids after it. The MainUiAssembly tests do without the fixture, because its SetUp
 * would already use the bus that Assemble has to come before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <wx/app.h>
#include <wx/event.h>

#include "PumpUntil.h"

#include "RecordingModule.h"
#include "app/AppDelegate.h"
#include "bus/ChatCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "delegates/MainUi.h"

namespace
{
// Passes on Dispatch's answer. False can mean that the message was dropped, that a create was
// refused or that the module itself answered false, so tests that need the difference also ask
// IsRegistered or read the log.
bool Send(UiAddress address)
{
    UiParam param(address);
    return MainUi::Instance()->Dispatch(&param);
}

// Every id of the bus starts without a creator, so a test sees only its own modules.
class MainUiDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int id = 0; id <= 10; ++id)
            MainUi::Instance()->GetFactory().SetCreator(id, nullptr);
        // With nothing deferred, a message other than a create builds no module unless the test
        // defers some itself.
        MainUi::Instance()->DeferModules({});
    }

    // Runs before the fixture's members are destroyed, so a module that records this close still
    // writes to a living log.
    void TearDown() override
    {
        for (int id = 0; id <= 10; ++id)
            Send({id, UI_CMD_CLOSE});
    }

    BusLog log;
};

using Expected = std::vector<std::pair<int, int>>;
}

TEST_F(MainUiDispatch, OnlyCreateBuildsAndOnlyOnce)
{
    // After the log come the answer Update gives, the answer to FilterEvent and the code to run
    // inside the update. This module closes itself when told to, which is what takes it off the
    // register below.
    RecordingModule::Install(UI_MAIN_BAR, log, true, -1, [](RecordingModule* module, UiParam* param) {
        if (param->GetCommand() == UI_CMD_CLOSE)
            module->Close();
    });
    RecordingModule::Install(UI_MISCELLANEOUS, log);

    EXPECT_FALSE(Send({UI_MISCELLANEOUS, UI_CMD_CLOSE}));  // not registered: dropped, not built
    EXPECT_TRUE(Send({UI_MAIN_BAR, UI_CMD_CREATE}));
    EXPECT_FALSE(Send({UI_MAIN_BAR, UI_CMD_CREATE}));  // registered: a second create is refused
    EXPECT_TRUE(Send({UI_MAIN_BAR, UI_CMD_LOGGED_IN}));
    EXPECT_TRUE(Send({UI_MAIN_BAR, UI_CMD_CLOSE}));
    EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_MAIN_BAR));
    EXPECT_FALSE(Send({UI_MAIN_BAR, UI_CMD_LOGGED_IN}));  // closed: dropped
    EXPECT_TRUE(Send({UI_MAIN_BAR, UI_CMD_CREATE}));      // a new instance

    // The first create and the one after the close each build. The refused create and the two
    // dropped messages leave no trace, so the four updates are the four sends that answered true.
    EXPECT_EQ(log.built, 2);
    EXPECT_EQ(log.updates, (Expected{{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN}, {UI_MAIN_BAR, UI_CMD_CLOSE}, {UI_MAIN_BAR, UI_CMD_CREATE}}));
    EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_MISCELLANEOUS));
}

TEST_F(MainUiDispatch, IdsWithoutACreatorOrOutsideTheTableBuildNothing)
{
    // Ids 0 and 10 get a creator, so their refusal comes from lying outside the table. Id 5 is
    // refused because SetUp cleared its creator.
    RecordingModule::Install(0, log);
    RecordingModule::Install(10, log);
    for (int id : {0, 5, 10, -1})
    {
        EXPECT_FALSE(Send({id, UI_CMD_CREATE})) << id;
        EXPECT_FALSE(MainUi::Instance()->IsRegistered(id)) << id;
    }
    EXPECT_EQ(log.built, 0);
}

TEST_F(MainUiDispatch, TheModuleAnswersForTheDispatch)
{
    RecordingModule::Install(UI_LOGIN, log, false);
    EXPECT_FALSE(Send({UI_LOGIN, UI_CMD_CREATE}));
    EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_LOGIN));  // built, although its answer was false
}

TEST_F(MainUiDispatch, AModuleMayBuildAnotherAndCloseItselfInsideItsUpdate)
{
    // The registry grows and loses the running module's node while its Update runs.
    RecordingModule::Install(UI_CHAT_WINDOW, log, true, -1, [](RecordingModule* module, UiParam* param) {
        if (param->GetCommand() != CHAT_CMD_SHOW)
            return;
        Send({UI_SETTINGS, UI_CMD_CREATE});
        // None of these creates adds to the log expected below: an id in this range either has no
        // creator or already has its module registered.
        for (int id = 5; id <= 9; ++id)
            Send({id, UI_CMD_CREATE});
        // The callback and the Update around it still have to return after this, so the module
        // object must outlive its own removal from the registry.
        module->Close();
    });
    RecordingModule::Install(UI_SETTINGS, log);
    ASSERT_TRUE(Send({UI_CHAT_WINDOW, UI_CMD_CREATE}));

    // The answer is the one Update returned, although the module is no longer registered by then.
    EXPECT_TRUE(Send(CHAT_CMD_SHOW));

    EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_CHAT_WINDOW));
    EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_SETTINGS));
    // The show stands before the settings create because a module logs its message before it runs
    // its callback, and the nested Send is dispatched at once, not queued.
    EXPECT_EQ(log.updates, (Expected{{UI_CHAT_WINDOW, UI_CMD_CREATE}, {UI_CHAT_WINDOW, CHAT_CMD_SHOW}, {UI_SETTINGS, UI_CMD_CREATE}}));
}

TEST_F(MainUiDispatch, ADeferredModuleIsBuiltByItsFirstMessageAfterTheOnesDeferredBeforeIt)
{
    struct Case
    {
        UiCommand first;
        Expected updates;
    };
    // A login message for the chat window first builds the main bar, which was deferred ahead of
    // it, then the chat window, and only then is delivered. When the first message is itself the
    // create, the chat window gets that create once and not a second one.
    const Case cases[] = {
        {UI_CMD_LOGGED_IN, {{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_CHAT_WINDOW, UI_CMD_CREATE}, {UI_CHAT_WINDOW, UI_CMD_LOGGED_IN}}},
        {UI_CMD_CREATE, {{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_CHAT_WINDOW, UI_CMD_CREATE}}},
    };
    for (const Case& test : cases)
    {
        BusLog caseLog;
        for (int id : {UI_MAIN_BAR, UI_CHAT_WINDOW, UI_SETTINGS})
            RecordingModule::Install(id, caseLog, true, -1, [](RecordingModule* module, UiParam* param) {
                if (param->GetCommand() == UI_CMD_CLOSE)
                    module->Close();
            });
        MainUi::Instance()->DeferModules({UI_MAIN_BAR, UI_CHAT_WINDOW, UI_SETTINGS});
        EXPECT_EQ(caseLog.built, 0) << test.first;

        EXPECT_TRUE(Send({UI_CHAT_WINDOW, test.first})) << test.first;

        EXPECT_EQ(caseLog.updates, test.updates) << test.first;
        EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_MAIN_BAR)) << test.first;
        EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_SETTINGS)) << "deferred after it: " << test.first;
        EXPECT_FALSE(Send({UI_CHAT_WINDOW, UI_CMD_CREATE})) << "built once: " << test.first;
        // The modules hold a reference to caseLog, which ends with this pass, so they are closed
        // here and not left to TearDown. The updates were compared before, so these closes do not
        // count.
        for (int id : {UI_MAIN_BAR, UI_CHAT_WINDOW, UI_SETTINGS})
            Send({id, UI_CMD_CLOSE});
    }
}

TEST_F(MainUiDispatch, ACloseForADeferredModuleNotBuiltOnlyForgetsIt)
{
    // Both creators stay installed throughout, so a build that should not happen would show in
    // log.built.
    RecordingModule::Install(UI_MAIN_BAR, log);
    RecordingModule::Install(UI_CHAT_WINDOW, log);
    MainUi::Instance()->DeferModules({UI_MAIN_BAR, UI_CHAT_WINDOW});

    EXPECT_FALSE(Send({UI_CHAT_WINDOW, UI_CMD_CLOSE}));
    EXPECT_FALSE(Send({UI_CHAT_WINDOW, UI_CMD_LOGGED_IN}));  // forgotten: dropped like any unbuilt module
    EXPECT_EQ(log.built, 0);
    EXPECT_TRUE(Send({UI_MAIN_BAR, UI_CMD_LOGGED_IN}));  // still deferred
    // Forgetting the chat window leaves the main bar's deferral alone: its first message still
    // builds it, with the create ahead of the message.
    EXPECT_EQ(log.updates, (Expected{{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN}}));
}

// The login shows the main bar at once and leaves the hidden chat window for the idle loop; what
// the chat window is told meanwhile must still reach it, after the login's message.
TEST_F(MainUiDispatch, AMessagePostedWhenIdleBuildsItsDeferredModuleThenOrFirstAtAMessageThatCannotWait)
{
    struct Case
    {
        // Each case sends one message between the post and the idle loop. builtBeforeIdle tells
        // whether that message alone forces the build, and updates is the whole log once the loop
        // has been idle.
        const char* name;
        UiAddress beforeIdle;
        bool builtBeforeIdle;
        Expected updates;
    };
    // The notice queues behind the posted login, so the window gets create, login, notice when
    // idle. The show cannot wait: it builds the window inside Dispatch, the posted login is
    // delivered ahead of it, and the idle loop does not repeat that login. The close drops the
    // deferral and the posted login with it, so only the main bar's two updates remain.
    const Case cases[] = {
        {"a notice waits", {UI_CHAT_WINDOW, UI_CMD_USER_CHANGED}, false, {{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN}, {UI_CHAT_WINDOW, UI_CMD_CREATE}, {UI_CHAT_WINDOW, UI_CMD_LOGGED_IN}, {UI_CHAT_WINDOW, UI_CMD_USER_CHANGED}}},
        {"a request builds", CHAT_CMD_SHOW, true, {{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN}, {UI_CHAT_WINDOW, UI_CMD_CREATE}, {UI_CHAT_WINDOW, UI_CMD_LOGGED_IN}, {UI_CHAT_WINDOW, CHAT_CMD_SHOW}}},
        {"a close forgets", {UI_CHAT_WINDOW, UI_CMD_CLOSE}, false, {{UI_MAIN_BAR, UI_CMD_CREATE}, {UI_MAIN_BAR, UI_CMD_LOGGED_IN}}},
    };
    for (const Case& test : cases)
    {
        BusLog caseLog;
        wxString userSeen;
        for (int id : {UI_MAIN_BAR, UI_CHAT_WINDOW})
            RecordingModule::Install(id, caseLog, true, -1, [&userSeen](RecordingModule* module, UiParam* param) {
                if (param->GetCommand() == UI_CMD_USER_CHANGED)
                    userSeen = param->GetParam("user");
                if (param->GetCommand() == UI_CMD_CLOSE)
                    module->Close();
            });
        MainUi::Instance()->DeferModules({UI_MAIN_BAR, UI_CHAT_WINDOW});
        // The main bar is first in the deferred list, so its message builds it alone and the chat
        // window stays deferred.
        ASSERT_TRUE(Send({UI_MAIN_BAR, UI_CMD_LOGGED_IN})) << test.name;

        MainUi::Instance()->PostWhenIdle({UI_CHAT_WINDOW, UI_CMD_LOGGED_IN});
        EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_CHAT_WINDOW)) << "built at once: " << test.name;
        UiParam before(test.beforeIdle);
        before.AddParam("user", "buyer-1");
        MainUi::Instance()->Dispatch(&before);
        EXPECT_EQ(MainUi::Instance()->IsRegistered(UI_CHAT_WINDOW), test.builtBeforeIdle) << test.name;
        // Calls made after the post run after it.
        bool idle = false;
        wxTheApp->CallAfter([&idle] { idle = true; });
        ASSERT_TRUE(PumpUntil([&idle] { return idle; })) << test.name;

        EXPECT_EQ(caseLog.updates, test.updates) << test.name;
        if (test.beforeIdle.GetCommand() == UI_CMD_USER_CHANGED)
        {
            EXPECT_EQ(userSeen, "buyer-1") << "the notice waits with its texts";
        }
        // The modules refer to caseLog and userSeen, so they have to close before this pass ends.
        for (int id : {UI_MAIN_BAR, UI_CHAT_WINDOW})
            Send({id, UI_CMD_CLOSE});
    }
}

TEST_F(MainUiDispatch, FilterEventAsksMainBarLoginChatThenSettings)
{
    // The chat window is installed and created before the main bar, so the expected order shows
    // that the asking order is fixed and does not follow creation.
    for (int id : {UI_CHAT_WINDOW, UI_MAIN_BAR})
        RecordingModule::Install(id, log, true, /*filterAnswer*/ 1);
    Send({UI_CHAT_WINDOW, UI_CMD_CREATE});
    Send({UI_MAIN_BAR, UI_CMD_CREATE});
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);

    EXPECT_EQ(MainUi::Instance()->FilterEvent(wheel), -1);  // no settings window: not handled
    EXPECT_EQ(log.filtered, (std::vector<int>{UI_MAIN_BAR, UI_CHAT_WINDOW}));

    // The settings window answers 0 while the others answer 1, so the result shows whose answer is
    // returned. Without a settings window the two 1s above still gave -1.
    RecordingModule::Install(UI_SETTINGS, log, true, /*filterAnswer*/ 0);
    RecordingModule::Install(UI_LOGIN, log, true, /*filterAnswer*/ 1);
    Send({UI_SETTINGS, UI_CMD_CREATE});
    Send({UI_LOGIN, UI_CMD_CREATE});
    log.filtered.clear();

    EXPECT_EQ(MainUi::Instance()->FilterEvent(wheel), 0);  // the settings window's answer wins
    EXPECT_EQ(log.filtered, (std::vector<int>{UI_MAIN_BAR, UI_LOGIN, UI_CHAT_WINDOW, UI_SETTINGS}));
}

// Each case runs in a process of its own, so these hand the bus their parts before its first use,
// in place of the program's.
TEST(MainUiAssembly, BuildsFromTheCatalogueAndTheSessionItWasHanded)
{
    BusLog log;
    ISession* session = nullptr;
    // The catalogue maps an id to its creator, and the second argument makes the session. The bus
    // receives ownership of that session, so the test keeps only the bare pointer to compare with
    // GetSession.
    MainUi::Assemble({{UI_SETTINGS, [&log](wxWindow*) { return new RecordingModule(log, true, -1, nullptr); }}},
                     [&session](MainUi* mainUi) {
                         auto made = std::make_unique<AppDelegate>(mainUi);
                         session = made.get();
                         return made;
                     });

    EXPECT_TRUE(Send({UI_SETTINGS, UI_CMD_CREATE}));
    EXPECT_FALSE(Send({UI_CHAT_WINDOW, UI_CMD_CREATE}));  // the program's catalogue was not used
    EXPECT_EQ(log.built, 1);
    EXPECT_EQ(&MainUi::Instance()->GetSession(), session);
}

TEST(MainUiAssembly, RefusesToStartWithoutASession)
{
    // Assemble itself accepts an empty session maker. The refusal comes at the first Instance().
    MainUi::Assemble({}, nullptr);
    EXPECT_THROW(MainUi::Instance(), std::logic_error);
}
