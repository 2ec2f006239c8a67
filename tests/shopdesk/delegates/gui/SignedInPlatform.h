#pragma once

#include <gtest/gtest.h>

#include "DemoSignIn.h"

// The real engine signed in to an in-process test platform with the demo account, so
// requests carry the IM token and the login cookie as in the program. The engine stops
// before the test ends.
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
        client->Stop();
        DatabaseManager::Finalize();
    }

    const TestAccount& Account() const { return platform.GetData().accounts.front(); }

    TestPlatform platform{TestDataSet::Demo()};
    IMClient* client = IMClient::Instance();
};
