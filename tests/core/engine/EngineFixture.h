#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClientConfig.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "IMsgResult.h"
#include "TestPlatform.h"

// A reply parser that tells when it is freed.
class FlaggingParser : public IMsgResult
{
public:
    explicit FlaggingParser(bool* destroyed) : destroyed_(destroyed) {}
    ~FlaggingParser() override { *destroyed_ = true; }
    void ParseInternalResult(const web::json::value&) override {}

private:
    bool* destroyed_;
};

// What one completion saw of the message it was handed, before it freed it.
struct HandedBack
{
    wxString errorText;
    bool httpOk = false;
    int responseCode = 0;
    std::thread::id thread;
};

// The engine against a test platform, with short waits; the engine is stopped before the
// test ends, so no engine thread outlives it.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
        client->SetStopPause(std::chrono::milliseconds(0));
        client->SetHttpTimeout(std::chrono::seconds(10));
    }

    void TearDown() override { client->Stop(); }

    // A message to the IM server whose completion records what it saw and frees it.
    IMsg* NewMessage(const wxString& address, bool withParser = true)
    {
        auto* message = new HttpMessage(MSG_GET_SERVER_IPS);
        message->SetAddress(address);
        if (withParser)
            message->SetMsgResult(new FlaggingParser(&parserFreed));
        return message;
    }

    IMClient::HttpMsgCallback Recorder()
    {
        return [this](IMsg* message) {
            HandedBack seen;
            if (IMsgResult* parser = message->GetMsgResult())
            {
                seen.errorText = parser->GetErrorInfo();
                seen.httpOk = parser->IsHttpOk();
                seen.responseCode = parser->GetResponseCode();
            }
            seen.thread = std::this_thread::get_id();
            delete message;
            std::lock_guard<std::mutex> lock(mutex);
            handedBack.push_back(seen);
        };
    }

    size_t HandedBackCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return handedBack.size();
    }

    TestPlatform platform;
    IMClient* client = IMClient::Instance();
    std::mutex mutex;
    std::vector<HandedBack> handedBack;
    bool parserFreed = false;
};
