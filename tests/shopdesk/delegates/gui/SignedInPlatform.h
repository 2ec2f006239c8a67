#pragma once

#include <gtest/gtest.h>

#include "DemoSignIn.h"
#include "SessionEnd.h"

// The real engine signed in to an in-process test platform with the demo account, so
// requests carry the IM token and the login cookie as in the program. The engine stops
// before the test ends; the modules the case put on the bus close and its stores go, so the
// next case in the process signs in as a fresh start would.
class SignedInPlatform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareEngineFor(platform);
        client->SetResponseCodeCallback(nullptr);
        ASSERT_TRUE(client->Start());
        ASSERT_TRUE(DemoSignIn().Run());
    }

    void TearDown() override
    {
        CloseEveryModule();
        RestoreProgramModules();
        ForgetEngineData();
        // Answers the stopped engine handed over go to no module now, not to the next case's.
        wxTheApp->ProcessPendingEvents();
    }

    const TestAccount& Account() const { return platform.GetData().accounts.front(); }

    TestPlatform platform{TestDataSet::Demo()};
    IMClient* client = IMClient::Instance();
};
