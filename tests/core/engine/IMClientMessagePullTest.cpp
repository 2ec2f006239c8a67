/*
 * Posts pull requests to the engine's message puller and compares what the HTTP callback is handed
 * with what the test server received. The fixture starts the client, but each test starts the
 * message manager itself, because one of them posts a request before that start. The tests cover
 * retries after bad replies, a request posted too early, and replies that end the login and must
 * not be retried.
 */
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "MessageManager.h"
#include "WaitUntil.h"

namespace
{
using namespace std::chrono_literals;

const char* const PullAddress = "im/chatMessage/queryDiffMessage";

// What the HTTP message callback was handed back.
struct Pulled
{
    // The try count as text: "0" after a single send, "3" after four.
    wxString pullTimes;
    bool httpOk;
};

// The engine's workers and the puller running, with the GUI program's pull requests going to
// the test platform's IM server.
class IMClientMessagePullTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        MessagePuller::Waits waits;
        // A short idle sleep makes the puller notice new requests quickly, which keeps the tests
        // short.
        waits.idleSleep = 5ms;
        client->GetMessageManager()->SetWaits(MessageSender::Waits(), waits);
        client->SetHttpMsgCallback([this](IMsg* request) {
            std::lock_guard<std::mutex> lock(mutex);
            // The callback owns the request, so what the tests need is copied out before the
            // delete.
            pulled.push_back({request->GetParam(MessagePuller::PullTimesParam), request->GetMsgResult()->IsHttpOk()});
            delete request;
        });
        ASSERT_TRUE(client->Start());
    }

    IMsg* PullRequest()
    {
        IMsg* request = NewMessage(PullAddress);
        request->UsePost(false);
        return request;
    }

    std::vector<Pulled> Handed()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pulled;
    }

    // Counts every request at the IM server, not only pulls, so tests compare the difference
    // around a post.
    size_t PullsAtServer() { return platform.GetIMServer().GetRequests().size(); }

    std::vector<Pulled> pulled;
};
}

TEST_F(IMClientMessagePullTest, TriesUntilTheReplyIsGoodAtMostFourTimes)
{
    struct Case
    {
        const char* name;
        CannedReply reply;
        size_t sends;
        const char* pullTimes;
        bool httpOk;
    };
    const std::vector<Case> cases = {
        {"good reply", CannedReply::Envelope(200), 1, "0", true},
        {"server error every time", CannedReply::Envelope(500), 4, "3", false},
        {"page not found every time", CannedReply::Raw(404, "gone"), 4, "3", false},
    };
    client->GetMessageManager()->Start();
    for (const Case& test : cases)
    {
        const size_t sentBefore = PullsAtServer();
        const size_t handedBefore = Handed().size();
        platform.GetIMServer().Answer(PullAddress, test.reply);

        client->PostPuller(PullRequest());

        // The request is handed back once, after its last try, so the sends can be counted without
        // a further wait.
        ASSERT_TRUE(WaitUntil([&] { return Handed().size() == handedBefore + 1; })) << test.name;
        EXPECT_EQ(PullsAtServer() - sentBefore, test.sends) << test.name;
        EXPECT_EQ(Handed().back().pullTimes, test.pullTimes) << test.name;
        EXPECT_EQ(Handed().back().httpOk, test.httpOk) << test.name;
    }
    // The try count stays on the request: the server never sees it.
    for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
        EXPECT_EQ(request.query.find(MessagePuller::PullTimesParam), std::string::npos) << request.query;
}

TEST_F(IMClientMessagePullTest, RequestPostedBeforeTheFirstStartIsFreedUnsent)
{
    platform.GetIMServer().Answer(PullAddress, CannedReply::Envelope(200));
    client->PostPuller(PullRequest());

    // Read without waiting, so the request must already be freed when PostPuller returns.
    EXPECT_TRUE(parserFreed);
    client->GetMessageManager()->Start();
    client->PostPuller(PullRequest());
    ASSERT_TRUE(WaitUntil([&] { return Handed().size() == 1; }));
    // The one request is the second post; the early one was not kept for later.
    EXPECT_EQ(PullsAtServer(), 1u);
}

TEST_F(IMClientMessagePullTest, ALoginEndingReplyIsReportedOnceAndNotRetried)
{
    std::vector<ErrorStatus> reported;
    client->SetResponseCodeCallback([&](ErrorStatus status, wxAny) {
        std::lock_guard<std::mutex> lock(mutex);
        reported.push_back(status);
    });
    client->GetMessageManager()->Start();
    for (int code = 505; code <= 511; ++code)
    {
        SCOPED_TRACE(code);
        const size_t sentBefore = PullsAtServer();
        const size_t handedBefore = Handed().size();
        platform.GetIMServer().Answer(PullAddress, CannedReply::Envelope(code, web::json::value::object(), "过期"));

        client->PostPuller(PullRequest());

        ASSERT_TRUE(WaitUntil([&] { return Handed().size() == handedBefore + 1; }));
        // Handed() takes the same mutex, which is not recursive, so these checks come before the
        // lock below.
        EXPECT_EQ(PullsAtServer() - sentBefore, 1u);
        EXPECT_EQ(Handed().back().pullTimes, "0");
        EXPECT_FALSE(Handed().back().httpOk);
        std::lock_guard<std::mutex> lock(mutex);
        // The list is not cleared between rounds: it holds 1 entry after code 505 and 7 after 511,
        // one for each request.
        EXPECT_EQ(reported, std::vector<ErrorStatus>(static_cast<size_t>(code - 504), ERROR_LOGIN_EXPIRED));
    }
    // The callback refers to the local list, so it is removed before that list goes out of scope.
    client->SetResponseCodeCallback(nullptr);
}
