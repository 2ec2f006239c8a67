#pragma once

#include <memory>

#include "ChatWindowFixture.h"
#include "delegates/HttpTranscationDelegate.h"

// One part of the conversation panel on the real chat window: the merchant logged in, the
// buyer known, and the window's own request builder for the part to send through.
class ChatPanelPartTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        Know(Buyer);
        requests = std::make_unique<HttpTranscationDelegate>();
        requests->SetOwner(chat);
    }

    void TearDown() override
    {
        requests.reset();
        ChatWindowTest::TearDown();
    }

    std::unique_ptr<HttpTranscationDelegate> requests;
};
