/*
 * Checks how answers travel from the engine through the HTTP delegate to the module that asked,
 * and how often they are delivered and freed. A typical case binds a request or file to a
 * recorder, hands it to the delegate, then pumps the event loop until the recorder's list or the
 * count of freed parsers shows the outcome. Replies come from the test platform, where a gate or a
 * promise sets their timing; some cases skip the network and call the delegate's callbacks
 * directly. The delegate belongs to the process, so a setting changed on it outlives the case
 * unless it is put back.
 */
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "AnswerRecorder.h"
#include "HttpFileUploadResult.h"
#include "IMClient.h"
#include "RecordedChatWindowTest.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/UiModuleId.h"
#include "delegates/HttpUiDelegate.h"

namespace
{
const MSG_TYPE DelegateTestType = static_cast<MSG_TYPE>(20);

// A reply parser that counts its deletions, so a test sees that an answer was freed once.
class CountingParser : public IMsgResult
{
public:
    explicit CountingParser(std::atomic<int>& freed) : freed_(freed) {}
    ~CountingParser() override { ++freed_; }
    void ParseInternalResult(const web::json::value&) override {}

private:
    // Held by reference, so the counter must outlive the parser; atomic, so the test can poll it
    // whichever thread does the deleting.
    std::atomic<int>& freed_;
};

// The delegate of the process's bus against the real engine and a test platform, with a
// signed-in user whose IM token the requests carry.
class HttpUiDelegateTest : public RecordedChatWindowTest
{
protected:
    HttpUiDelegateTest() : RecordedChatWindowTest(TestDataSet::Small()) {}

    void SetUp() override
    {
        client->SetHttpTimeout(std::chrono::seconds(10));
        RecordedChatWindowTest::SetUp();
    }

    // The result is a raw pointer that nothing frees until it is posted. Its parser adds one to
    // freed when deleted, so a case that posts two requests expects freed to reach 2.
    HttpMessage* Request(const std::string& path, UiUpdateBase* sender)
    {
        HttpMessage* message = delegate.CreateHttpMessage(sender, DelegateTestType);
        message->SetAddress(wxString::FromUTF8(path));
        message->SetMsgResult(new CountingParser(freed));
        return message;
    }

    HttpUiDelegate& delegate = MainUi::Instance()->GetHttpDelegate();
    std::atomic<int> freed{0};
};
}

TEST_F(HttpUiDelegateTest, ARequestIsBoundToItsSenderAndNotUniqueToTheUi)
{
    // These objects are never posted, so the test owns them and frees them itself.
    const std::unique_ptr<HttpMessage> bound(delegate.CreateHttpMessage(recorder, DelegateTestType));
    EXPECT_EQ(bound->GetUiId(), UI_CHAT_WINDOW);
    EXPECT_EQ(bound->GetMsgType(), DelegateTestType);
    EXPECT_FALSE(bound->GetUniqueToUi());
    // Without a sender there is no module to answer, which shows as id 0.
    const std::unique_ptr<HttpMessage> unbound(delegate.CreateHttpMessage(nullptr, DelegateTestType));
    EXPECT_EQ(unbound->GetUiId(), 0);
    const std::unique_ptr<HttpFile> file(delegate.CreateHttpFile(recorder, 36));
    EXPECT_EQ(file->GetUiId(), UI_CHAT_WINDOW);
    EXPECT_EQ(file->GetHttpFileType(), 36);
}

TEST_F(HttpUiDelegateTest, TwoRequestsOfOneTypeAreBothAnsweredInTheOrderTheyFinish)
{
    // The first reply is held back until the second answer arrived: the order they finish in
    // is the test's, not the machine's. A promise dropped by a failing case releases it too.
    auto secondArrived = std::make_shared<std::promise<void>>();
    // The handler is copyable and a plain future is not, hence the shared one.
    const std::shared_future<void> released = secondArrived->get_future().share();
    // Shared with the handler, which stays in the server after this function's locals are gone.
    auto calls = std::make_shared<std::atomic<int>>(0);
    platform.GetIMServer().SetDefaultHandler("im/test/slowThenFast", [released, calls](const RecordedRequest&) {
        // fetch_add returns the value before the increment: the first request sees 0 and is held,
        // the second sees 1 and is answered at once.
        if (calls->fetch_add(1) == 0)
        {
            released.wait_for(std::chrono::seconds(60));
            return CannedReply::Envelope(200, web::json::value::string("first"));
        }
        return CannedReply::Envelope(200, web::json::value::string("second"));
    });
    std::vector<wxString> order;
    // The fixture's recorder makes way for one that also notes each answer's uuid, since the seen
    // list alone would not tell the two requests apart.
    recorder->Close();
    recorder = AnswerRecorder::Install(UI_CHAT_WINDOW, seen, [&order](IMsg* message) {
        order.push_back(message->GetUuid());
    });

    HttpMessage* first = Request("im/test/slowThenFast", recorder);
    first->SetUuid("first");
    delegate.PostHttpMessage(first);
    // The first request must be at the server before the second is posted; otherwise the second
    // could draw call 0 and be the one held back.
    ASSERT_TRUE(platform.GetIMServer().WaitForRequest("im/test/slowThenFast").has_value());
    HttpMessage* second = Request("im/test/slowThenFast", recorder);
    second->SetUuid("second");
    delegate.PostHttpMessage(second);

    // One answer while the first reply is still held proves that the second request did not have
    // to queue behind it.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 1; }));
    secondArrived->set_value();
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(order, (std::vector<wxString>{"second", "first"}));
    for (const SeenAnswer& answer : seen)
    {
        EXPECT_EQ(answer.command, UI_CMD_HTTP_ANSWER);
        EXPECT_EQ(answer.msgType, DelegateTestType);
        EXPECT_TRUE(answer.httpOk);
    }
    EXPECT_EQ(freed, 2);
}

TEST_F(HttpUiDelegateTest, AnAnswerForAClosedWindowIsDroppedAndFreed)
{
    auto late = std::make_shared<ReplyGate>();
    platform.GetIMServer().AnswerOnce("im/test/late", CannedReply::Envelope(200).HeldBy(late));
    delegate.PostHttpMessage(Request("im/test/late", recorder));
    // The window closes before the gate opens, so the answer is certain to find its module gone.
    recorder->Close();
    late->Open();
    int built = 0;
    // Counts any attempt to build the window anew for the late answer.
    MainUi::Instance()->GetFactory().SetCreator(UI_CHAT_WINDOW, [&built](wxWindow*) -> UiUpdateBase* {
        ++built;
        return nullptr;
    });

    // No recorder is left to see the answer, so the freed parser is the only sign that it was
    // handled.
    ASSERT_TRUE(PumpUntil([&] { return freed == 1; }));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_CHAT_WINDOW));
}

TEST_F(HttpUiDelegateTest, AnExpiredLoginReplyComesBackOnceAndIsFreed)
{
    std::atomic<int> expired{0};
    client->SetResponseCodeCallback([&expired](ErrorStatus, wxAny) { ++expired; });
    platform.GetIMServer().AnswerOnce("im/test/expired",
                                      CannedReply::Envelope(505, web::json::value::object(), "登录已过期"));
    delegate.PostHttpMessage(Request("im/test/expired", recorder));

    ASSERT_TRUE(PumpUntil([&] { return freed == 1; }));
    // With the engine stopped and the pending events run, a second delivery would already be in
    // the list when its size is checked.
    client->Stop();
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].httpOk);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(expired, 1);
    // The callback refers to a local counter, so it must be off the client before that counter
    // goes.
    client->SetResponseCodeCallback(nullptr);
}

TEST_F(HttpUiDelegateTest, AnUploadReportingBeginProgressAndEndGivesOneFileAnswer)
{
    HttpFile* file = delegate.CreateHttpFile(recorder, 36);
    // The test sets the statuses the engine would report.
    auto result = std::make_shared<HttpFileUploadResult>();
    file->SetResult(result);
    // Reports come from a thread other than the one that pumps events. All four share one result
    // object, whose status is overwritten each time and ends as Ended.
    std::thread engine([&] {
        for (IHttpFileResult::Status status :
             {IHttpFileResult::Begun, IHttpFileResult::Moving, IHttpFileResult::Moving, IHttpFileResult::Ended})
        {
            result->SetStatus(status);
            delegate.HttpFileCallback(file);
        }
    });
    engine.join();

    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    // The wait above ends at the first answer; this extra pass would bring out a surplus one.
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].command, UI_CMD_FILE_ANSWER);
    EXPECT_EQ(seen[0].fileStatus, IHttpFileResult::Ended);
}

TEST_F(HttpUiDelegateTest, AnUploadToTheFileServerComesBackAsOneFileAnswer)
{
    TestFolders::WriteFile("picture.png", std::string(300 * 1024, 'p'));
    HttpFile* file = delegate.CreateHttpFile(recorder, 36);
    file->SetFileUrl("im/upload/uploadSingleFile");
    file->SetFilePath(wxString::FromUTF8(TestFolders::Root() + "/picture.png"));
    file->AddParam("userJid", "buyer1@im.korvex.test", true);
    file->SetResult(std::make_shared<HttpFileUploadResult>());
    delegate.UploadHttpFile(file);

    ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
    ASSERT_TRUE(platform.GetFileServer().WaitForUploads(1));
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].command, UI_CMD_FILE_ANSWER);
    EXPECT_EQ(seen[0].fileStatus, IHttpFileResult::Ended);
}

TEST_F(HttpUiDelegateTest, AUserInfoReportReachesTheChatWindowTwiceAndTheMainBarOnce)
{
    std::vector<SeenAnswer> mainBar;
    AnswerRecorder::Install(UI_MAIN_BAR, mainBar);
    // One report is expected to give three dispatches: changed and then info to the chat window,
    // and changed alone to the main bar.
    std::thread engine([this] { delegate.UserInfoCallback("buyer1@im.korvex.test"); });
    engine.join();

    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2 && mainBar.size() == 1; }));
    EXPECT_EQ(seen[0].command, UI_CMD_USER_CHANGED);
    EXPECT_EQ(seen[1].command, UI_CMD_USER_INFO);
    EXPECT_EQ(mainBar[0].command, UI_CMD_USER_CHANGED);
    for (const SeenAnswer& answer : {seen[0], seen[1], mainBar[0]})
        EXPECT_EQ(answer.userJid, "buyer1@im.korvex.test");
}

TEST_F(HttpUiDelegateTest, TheKeepAliveRunsEveryPeriodUntilStopped)
{
    EXPECT_EQ(HttpUiDelegate::DefaultKeepAlivePeriod, std::chrono::milliseconds(50000));
    // Holds only if earlier cases restored the period, as this one does at its end.
    EXPECT_EQ(delegate.GetKeepAlivePeriod(), HttpUiDelegate::DefaultKeepAlivePeriod);
    delegate.SetKeepAlivePeriod(std::chrono::milliseconds(20));
    delegate.StartKeepAlive();
    EXPECT_TRUE(delegate.IsKeepingAlive());
    const auto probes = [this] {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path == "check.json" ? 1 : 0;
        return count;
    };

    // Two probes are needed because a single one would not show that the timer repeats.
    ASSERT_TRUE(PumpUntil([&] { return probes() >= 2; }));
    delegate.StopKeepAlive();
    EXPECT_FALSE(delegate.IsKeepingAlive());
    delegate.SetKeepAlivePeriod(HttpUiDelegate::DefaultKeepAlivePeriod);
}

// Requests still queued in the engine at exit are handed back after the bus is gone: the
// answer is freed once and nothing reaches the destroyed delegate.
TEST_F(HttpUiDelegateTest, AnAnswerHandedBackAfterTheDelegateWentIsFreedOnce)
{
    // A second delegate on the same bus can be destroyed while the process's own lives on.
    auto gone = std::make_unique<HttpUiDelegate>(MainUi::Instance());
    // Taken before the delegate is destroyed, as the engine would still hold it.
    const IMClient::HttpMsgCallback late = gone->BoundMessageCallback();
    HttpMessage* message = gone->CreateHttpMessage(nullptr, DelegateTestType);
    message->SetMsgResult(new CountingParser(freed));
    gone.reset();
    // The going delegate took the engine's answers along; the process's own takes them back,
    // as the program's one delegate holds them.
    IMClient::Instance()->SetHttpMsgCallback(delegate.BoundMessageCallback());

    late(message);

    // No events are pumped in between, so the message has to be freed within the call itself.
    EXPECT_EQ(freed.load(), 1);
}
