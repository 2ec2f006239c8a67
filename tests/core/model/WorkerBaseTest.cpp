/*
 * Runs WorkerBase with real threads and checks what its callers rely on: job order, parallel
 * running, survival of throwing jobs, and what Stop and a later Start do with the queue. Jobs
 * report back through atomics or data under a mutex, and the test thread polls these with
 * WaitUntil, so a failure shows as a timeout and not as a hang. Where timing matters, a Gate holds
 * jobs inside their threads until the test has set the scene. ConsumerLog sends the threads' log
 * to a file and reads it back.
 */
#include "Log4cplus.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Encryptor.h"
#include "WaitUntil.h"
#include "WorkerBase.h"

namespace
{
class TestWorker : public WorkerBase
{
public:
    explicit TestWorker(int threads) : WorkerBase(threads) {}
    // Stopping here ends the threads while the overrides of this class can still be called; from a
    // base destructor, virtual calls no longer reach them.
    ~TestWorker() override { Stop(); }

    int preStarts = 0;

protected:
    void OnPreStart() override { ++preStarts; }
};

// Holds a job until the test releases it.
class Gate
{
public:
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The gate stays open once opened, so a job that arrives late passes without waiting. The
        // condition also guards against spurious wake-ups.
        opened_.wait(lock, [this] { return open_; });
    }
    void Open()
    {
        // The flag changes under the waiters' mutex; otherwise a job could find it false and miss
        // the notification just before it falls asleep.
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Counts the consumer threads that have really ended: a job leaves one of these in its
// thread's storage, and the thread destroys it only on its way out.
std::atomic<int> workerBaseThreadsEnded{0};
struct WorkerBaseThreadExitMarker
{
    ~WorkerBaseThreadExitMarker() { ++workerBaseThreadsEnded; }
};

// The consumer threads' log, as "LEVEL text" lines with the text decrypted.
class ConsumerLog
{
public:
    ConsumerLog()
    {
        // The space in "%p %m%n" is what Lines splits on. With no Append property the appender
        // truncates the file, so the first line found belongs to the present test.
        std::istringstream properties(
            "log4cplus.logger.ConsumerThread=INFO, FILE\n"
            "log4cplus.appender.FILE=log4cplus::FileAppender\n"
            "log4cplus.appender.FILE.File=consumer.log\n"
            "log4cplus.appender.FILE.layout=log4cplus::PatternLayout\n"
            "log4cplus.appender.FILE.layout.ConversionPattern=%p %m%n\n");
        log4cplus::PropertyConfigurator(properties).configure();
    }

    std::vector<wxString> Lines() const
    {
        std::vector<wxString> lines;
        std::ifstream file("consumer.log");
        for (std::string line; std::getline(file, line);)
        {
            // Splits at the first space, since only the text is encrypted: "WARN abc" gives the
            // level "WARN" and "abc" to decrypt. Without a space, npos + 1 wraps to 0 and the
            // whole line serves as both parts.
            const size_t space = line.find(' ');
            lines.push_back(wxString::FromUTF8(line.substr(0, space)) + " " +
                            Encryptor::DecryptLogText(wxString::FromUTF8(line.substr(space + 1))));
        }
        return lines;
    }

    bool Contains(const wxString& line) const
    {
        const std::vector<wxString> lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};
}

TEST(WorkerBaseTest, ZeroThreadsStartsNothing)
{
    TestWorker worker(0);
    std::atomic<int> ran{0};
    worker.EnqueueWork([&] { ++ran; });
    // Start answers false because no thread came up, yet OnPreStart has run once.
    EXPECT_FALSE(worker.Start());
    EXPECT_EQ(worker.preStarts, 1);
    // Gives a thread that should not exist the time to run the job.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ran, 0);
}

TEST(WorkerBaseTest, OneThreadRunsJobsInOrder)
{
    TestWorker worker(1);
    std::vector<int> order;
    std::mutex lock;
    // Queued before Start, so the job has to be kept until a thread comes and still run ahead of
    // the others.
    worker.EnqueueWork([&] { std::lock_guard<std::mutex> l(lock); order.push_back(1); });
    ASSERT_TRUE(worker.Start());
    // The number is captured by copy, as the loop has moved on by the time the job runs.
    for (int i = 2; i <= 50; ++i)
        worker.EnqueueWork([&, i] { std::lock_guard<std::mutex> l(lock); order.push_back(i); });
    ASSERT_TRUE(WaitUntil([&] { std::lock_guard<std::mutex> l(lock); return order.size() == 50; }));
    // All 50 jobs are done, so nothing writes to the vector any more and it is read without the
    // lock.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i + 1);
}

TEST(WorkerBaseTest, SeveralThreadsRunJobsInParallel)
{
    // Each job keeps its thread at the gate, so the count gets to 4 only with four threads at
    // work; with three it would stay at 3 until the wait times out.
    TestWorker worker(4);
    ASSERT_TRUE(worker.Start());
    Gate gate;
    std::atomic<int> running{0};
    for (int i = 0; i < 4; ++i)
        worker.EnqueueWork([&] { ++running; gate.Wait(); });
    EXPECT_TRUE(WaitUntil([&] { return running == 4; })) << "four jobs must be held at once";
    gate.Open();
}

TEST(WorkerBaseTest, ThrowingJobsAreLoggedAndTheThreadGoesOn)
{
    const ConsumerLog log;
    TestWorker worker(1);
    ASSERT_TRUE(worker.Start());
    std::atomic<bool> ranAfter{false};
    worker.EnqueueWork([] { throw std::runtime_error("job failed"); });
    // An int is no std::exception, so this job takes the other way of catching and gives the
    // message without a text.
    worker.EnqueueWork([] { throw 42; });
    worker.EnqueueWork([&] { ranAfter = true; });
    ASSERT_TRUE(WaitUntil([&] { return ranAfter.load(); }));
    // The one thread logs both failures before it takes the third job, so both lines are written
    // once ranAfter is true.
    EXPECT_TRUE(log.Contains("WARN Caught exception: job failed"));
    EXPECT_TRUE(log.Contains("WARN Caught unknown exception."));
    const std::vector<wxString> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.front().utf8_string(), std::regex("INFO Worker thread started, id=[0-9]+\\.")))
        << lines.front();
}

TEST(WorkerBaseTest, StopDropsQueuedJobsAndWaitsForRunningOnes)
{
    TestWorker worker(2);
    ASSERT_TRUE(worker.Start());
    Gate gate;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> dropped{0};
    for (int i = 0; i < 2; ++i)
        worker.EnqueueWork([&] {
            // Made when a job first runs on a thread and destroyed as that thread ends. The two
            // jobs are held at the same time, hence on two threads, which gives a count of 2.
            thread_local WorkerBaseThreadExitMarker marker;
            ++started;
            gate.Wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
    // Both threads must be busy before the next ten jobs are queued, or a free one would run some
    // of them.
    ASSERT_TRUE(WaitUntil([&] { return started == 2; }));
    for (int i = 0; i < 10; ++i)
        worker.EnqueueWork([&] { ++dropped; });

    // Stop blocks the test thread until the held jobs end, so the gate has to be opened from
    // another thread.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gate.Open();
    });
    worker.Stop();
    EXPECT_EQ(finished, 2) << "Stop returned before its jobs ended";
    EXPECT_EQ(workerBaseThreadsEnded, 2) << "Stop returned before its threads ended";
    EXPECT_EQ(dropped, 0);
    opener.join();
}

TEST(WorkerBaseTest, JobsQueuedAfterStopRunAfterTheNextStart)
{
    TestWorker worker(1);
    ASSERT_TRUE(worker.Start());
    worker.Stop();
    std::atomic<bool> ran{false};
    worker.EnqueueWork([&] { ran = true; });
    // A job queued while stopped is only stored; the pause would show a thread that had outlived
    // Stop and ran it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(WaitUntil([&] { return ran.load(); }));
}

namespace
{
// Lets a job see that Stop has begun: the stop flag is raised under the queue lock, when the
// queued jobs are taken out to be dropped.
class StopWatchingWorker : public WorkerBase
{
public:
    StopWatchingWorker() : WorkerBase(1) {}
    ~StopWatchingWorker() override { Stop(); }

    bool StopRequested() const
    {
        // The pointer is read once, so that the null check and the load use the same value. It is
        // null until a consumer thread has first waited for work.
        const std::atomic<bool>* flag = stopFlag_;
        return flag != nullptr && flag->load();
    }

protected:
    WorkJob WaitForWork(const std::atomic<bool>& stopRequested) override
    {
        // A job runs only after its thread has come through here, so the flag is known by the time
        // the job asks for it.
        stopFlag_ = &stopRequested;
        return WorkerBase::WaitForWork(stopRequested);
    }

private:
    std::atomic<const std::atomic<bool>*> stopFlag_{nullptr};
};
}

// A job queued by a running job while Stop waits for it belongs to the stopped session: it
// is dropped with the rest, not kept for the next Start or for the worker's destruction.
TEST(WorkerBaseTest, JobsQueuedWhileStoppingAreDroppedByThatStop)
{
    StopWatchingWorker worker;
    ASSERT_TRUE(worker.Start());
    std::atomic<bool> started{false};
    std::atomic<bool> lateRan{false};
    auto lateCapture = std::make_shared<int>(0);
    // Follows the late job's closure without keeping it alive. The first job copies the shared
    // pointer into the late job and then resets its own, so the late job is the last owner, and
    // expiry means that its closure has been destroyed.
    std::weak_ptr<int> lateJobAlive = lateCapture;
    worker.EnqueueWork([&worker, &started, &lateRan, capture = std::move(lateCapture)]() mutable {
        started = true;
        // Holds the job until Stop has raised the flag, so that the next job is certain to be
        // queued during the stop.
        EXPECT_TRUE(WaitUntil([&] { return worker.StopRequested(); }));
        worker.EnqueueWork([&lateRan, capture] { lateRan = true; });
        capture.reset();
    });
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));

    worker.Stop();

    EXPECT_TRUE(lateJobAlive.expired()) << "the late job is still queued";
    ASSERT_TRUE(worker.Start());
    // With a single thread taking jobs in order, a late job left in the queue would run before
    // this one; once marker is set, lateRan is settled.
    std::atomic<bool> marker{false};
    worker.EnqueueWork([&] { marker = true; });
    ASSERT_TRUE(WaitUntil([&] { return marker.load(); }));
    EXPECT_FALSE(lateRan);
}

TEST(WorkerBaseTest, JobsMayQueueFurtherJobs)
{
    TestWorker worker(1);
    ASSERT_TRUE(worker.Start());
    std::atomic<bool> inner{false};
    // The outer job queues the inner one from the only consumer thread, which would deadlock if
    // EnqueueWork needed a lock that is held while a job runs.
    worker.EnqueueWork([&] { worker.EnqueueWork([&] { inner = true; }); });
    EXPECT_TRUE(WaitUntil([&] { return inner.load(); }));
}
