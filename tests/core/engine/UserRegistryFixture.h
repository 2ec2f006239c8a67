/*
 * Runs the user registry's queries against a test platform and records what comes out of them. The
 * registry hands its requests to Post, which finishes each on a thread of its own and passes the
 * reply back through the completion. Tests call StartPlatform before any query, then Settle, and
 * only then read the recorded jids and codes. The lists are written from several threads, so the
 * accessors return copies made under the lock.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ClientConfig.h"
#include "DatabaseTestFixture.h"
#include "HttpRequestTask.h"
#include "IMHttpUserTaskResultBase.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "UserQueryDispatch.h"
#include "UserSettings.h"
#include "WaitUntil.h"

// The user registry against a test platform: requests posted by the registry run on threads
// of the fixture in place of the engine facade's workers, the login-ending codes 505 to 511
// are recorded, and the user-query worker runs.
class UserRegistryFixture : public DatabaseTestFixture
{
protected:
    void SetUp() override
    {
        DatabaseTestFixture::SetUp();
        UserQueryDispatch::Connect({
            [this](IMsg* message, UserQueryDispatch::Completion completion) { Post(message, std::move(completion)); },
            [this](IMHttpUserTaskResultBase* result) { return EndsLogin(result); },
            [this](const wxString& jid) {
                std::lock_guard<std::mutex> lock(mutex_);
                detailQueries_.push_back(jid);
            },
        });
        UserManager::Instance()->Start();
    }

    void TearDown() override
    {
        // The order matters: the worker stops before the threads are joined, and the functions,
        // which capture this fixture, are disconnected only when no thread can call them any more.
        // The registry is emptied last because it outlives the test.
        UserManager::Instance()->Stop();
        for (std::thread& thread : dispatchThreads_)
            thread.join();
        UserQueryDispatch::Connect({});
        UserManager::Instance()->ClearUsers();
        UserManager::Instance()->SetCurrentUser(nullptr);
        UserSettings::Instance()->SaveAndClear();
        DatabaseTestFixture::TearDown();
    }

    // The configuration is written for the new platform and parsed again here, so a test has to
    // call this before it sends its first request.
    void StartPlatform(TestDataSet data)
    {
        platform = std::make_unique<TestPlatform>(std::move(data));
        platform->WriteClientConfig();
        ClientConfig::Instance()->ParseFile("im.cfg");
    }

    static UserManager& Users() { return *UserManager::Instance(); }

    UserManager::UserInfoCallback Callback()
    {
        return [this](const wxString& jid) {
            std::lock_guard<std::mutex> lock(mutex_);
            told_.push_back(jid);
        };
    }

    // Waits until every posted request was handed back and every job the registry queued,
    // and the jobs those queued, has run.
    void Settle()
    {
        ASSERT_TRUE(WaitUntil([this] { return completed_ == posted_; }));
        DrainWorker();
        DrainWorker();
    }

    std::vector<wxString> Told()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return told_;
    }

    std::vector<wxString> DetailQueries()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return detailQueries_;
    }

    std::vector<int> LoginEndingCodes()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return loginEndingCodes_;
    }

    std::vector<RecordedRequest> RequestsTo(const std::string& path) const
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : platform->GetIMServer().GetRequests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    std::unique_ptr<TestPlatform> platform;

private:
    // Run is called on the posting thread, End and the completion on a new one. The posted count
    // goes up first and the completed count last, so when the two are equal, every completion has
    // returned and the jobs it queued are already with the worker. Settle relies on this.
    void Post(IMsg* message, UserQueryDispatch::Completion completion)
    {
        ++posted_;
        auto task = std::make_shared<HttpRequestTask>(message, wxString());
        task->Run();
        std::lock_guard<std::mutex> lock(mutex_);
        dispatchThreads_.emplace_back([this, task, message, completion] {
            task->End();
            completion(message);
            ++completed_;
        });
    }

    bool EndsLogin(IMHttpUserTaskResultBase* result)
    {
        // Both ends belong to the range: 505 and 511 are recorded and end the login, 504 and 512
        // are not.
        const int code = result->GetResponseCode();
        if (code < 505 || code > 511)
            return false;
        std::lock_guard<std::mutex> lock(mutex_);
        loginEndingCodes_.push_back(code);
        return true;
    }

    static void DrainWorker()
    {
        // Shared with the job, so the promise still exists if the wait times out and the job runs
        // later.
        auto done = std::make_shared<std::promise<void>>();
        auto ran = done->get_future();
        Users().EnqueueWork([done] { done->set_value(); });
        ASSERT_EQ(ran.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }

    // Guards the three lists below and the adding of threads. The two counters are atomic and need
    // no lock.
    std::mutex mutex_;
    std::vector<wxString> told_;
    std::vector<wxString> detailQueries_;
    std::vector<int> loginEndingCodes_;
    std::atomic<int> posted_{0};
    std::atomic<int> completed_{0};
    // Joined after the user-query worker stopped, when nothing posts any more.
    std::vector<std::thread> dispatchThreads_;
};
