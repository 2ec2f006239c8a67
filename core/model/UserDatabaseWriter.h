#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class SqlDatabase;

// The one thread that writes the logged-in user's database, so that no caller waits for the
// disk. Writes queued from any thread run in the order queued; what is queued together runs
// in one transaction, which commits as soon as the queue runs empty, or once it holds the most
// rows or has run the longest a transaction may (see Limits): in a steady burst the queue never
// runs empty, and the writes of its first seconds would otherwise wait for its end. A committed
// write survives a crash of the process; what is still queued then is lost, so a caller that
// must know its write is durable waits for its completion.
class UserDatabaseWriter
{
public:
    // Runs on the writer's own connection; a SqlException fails this write only.
    using Write = std::function<void(SqlDatabase& db)>;
    // Called on the writer thread after the transaction ended: true when the write ran and
    // committed.
    using Done = std::function<void(bool committed)>;

    struct Limits
    {
        // The most writes of one transaction.
        std::size_t rows = 1000;
        // How long a transaction may take writes before it commits.
        std::chrono::milliseconds period{50};
    };

    static UserDatabaseWriter& Instance();

    UserDatabaseWriter() = default;
    ~UserDatabaseWriter();
    UserDatabaseWriter(const UserDatabaseWriter&) = delete;
    UserDatabaseWriter& operator=(const UserDatabaseWriter&) = delete;

    // Starts the thread when it is not running.
    void Enqueue(Write write, Done done = {});
    // Runs the write after everything queued before it and waits for its commit; its
    // SqlException, or the commit's, reaches the caller.
    void Run(Write write);
    // Waits until everything queued before the call has ended. Does nothing on the writer
    // thread, which has nothing of its own to wait for.
    void Sync();
    // How many times a thread other than the writer's waited with Sync (each read of the store
    // does): tests bound what one batch may cost with it.
    std::uint64_t GetSyncCount() const;
    // Drains the queue, ends the thread and closes its connection, so that the user database
    // can close or change; the next write starts the thread again.
    void Stop();
    // Stops as Stop does, and refuses every write queued after the call (its completion
    // reports false, Run throws) until BeginSession: a session's writes either land before
    // it ends or are reported failed, never lost while a later thread might run them.
    void EndSession();
    void BeginSession();
    bool IsWriterThread() const;
    // Tests make them smaller.
    void SetLimits(const Limits& limits);
    Limits GetLimits() const;

private:
    struct Item
    {
        Write write;
        std::function<void(std::exception_ptr failure)> done;
    };

    // False, with nothing queued, when writes are refused.
    bool QueueLocked(Item item);
    void StartLocked();
    void Loop();
    bool WaitForWork(std::deque<Item>& batch);
    // Runs writes from the front of the batch in one transaction until the batch or the period
    // ends; answers the outcome of each write it ran.
    static std::vector<std::exception_ptr> RunTransaction(const std::deque<Item>& batch,
                                                          std::chrono::milliseconds period);
    void Report(std::deque<Item>& batch, std::vector<std::exception_ptr> failures);

    mutable std::mutex lock_;
    std::condition_variable queued_;
    std::condition_variable ended_;
    std::deque<Item> queue_;
    Limits limits_;
    std::uint64_t enqueuedCount_ = 0;
    std::uint64_t endedCount_ = 0;
    std::uint64_t syncCount_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    bool refusing_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};
