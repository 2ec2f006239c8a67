#include "UserDatabaseWriter.h"

#include <algorithm>
#include <future>
#include <iterator>

#include <sqlcipher/sqlite3.h>

#include "DatabaseManager.h"
#include "EncryptedLogger.h"
#include "SqlDatabase.h"
#include "SqlException.h"

namespace
{
const EncryptedLogger& WriterLog()
{
    static const EncryptedLogger log("UserDatabaseWriter");
    return log;
}

// Only SQLite's code: the statement's values may hold a buyer's words.
void LogWriteFailure(const char* what, const std::exception_ptr& failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const SqlException& error)
    {
        WriterLog().Warn(wxString::Format("%s failed, code=%d", what, error.GetErrorCode()));
    }
    catch (...)
    {
        WriterLog().Warn(wxString::Format("%s failed", what));
    }
}

const char* const BeginWrites = "BEGIN IMMEDIATE TRANSACTION";

std::exception_ptr UserDatabaseWriterRefusal()
{
    return std::make_exception_ptr(SqlException(SQLITE_MISUSE, "the user database session has ended"));
}
}

UserDatabaseWriter& UserDatabaseWriter::Instance()
{
    // Never destroyed: a thread still writing at exit must not meet a destroyed writer.
    static UserDatabaseWriter* const writer = new UserDatabaseWriter();
    return *writer;
}

UserDatabaseWriter::~UserDatabaseWriter()
{
    Stop();
}

void UserDatabaseWriter::Enqueue(Write write, Done done)
{
    auto report = [done = std::move(done)](std::exception_ptr failure) {
        if (!done)
            return;
        // A completion that throws fails alone: the writer goes on with the next write, and
        // the exception never ends the thread, and with it the program.
        try
        {
            done(!failure);
        }
        catch (...)
        {
            LogWriteFailure("Completion", std::current_exception());
        }
    };
    bool queued;
    {
        std::lock_guard<std::mutex> lock(lock_);
        queued = QueueLocked(Item{std::move(write), report});
    }
    if (!queued)
    {
        LogWriteFailure("Write", UserDatabaseWriterRefusal());
        report(UserDatabaseWriterRefusal());
        return;
    }
    queued_.notify_one();
}

void UserDatabaseWriter::Run(Write write)
{
    if (IsWriterThread())
    {
        DatabaseManager* manager = DatabaseManager::Instance();
        manager->CheckUserDatabase();
        write(*manager->GetUserDatabase());
        return;
    }
    std::promise<std::exception_ptr> outcome;
    std::future<std::exception_ptr> failure = outcome.get_future();
    bool queued;
    {
        std::lock_guard<std::mutex> lock(lock_);
        queued = QueueLocked(Item{std::move(write), [&outcome](std::exception_ptr ended) { outcome.set_value(std::move(ended)); }});
    }
    if (!queued)
        std::rethrow_exception(UserDatabaseWriterRefusal());
    queued_.notify_one();
    if (const std::exception_ptr ended = failure.get())
        std::rethrow_exception(ended);
}

bool UserDatabaseWriter::QueueLocked(Item item)
{
    if (refusing_)
        return false;
    StartLocked();
    queue_.push_back(std::move(item));
    ++enqueuedCount_;
    return true;
}

void UserDatabaseWriter::Sync()
{
    std::unique_lock<std::mutex> lock(lock_);
    if (std::this_thread::get_id() == threadId_)
        return;
    ++syncCount_;
    const std::uint64_t target = enqueuedCount_;
    ended_.wait(lock, [this, target] { return endedCount_ >= target; });
}

std::uint64_t UserDatabaseWriter::GetSyncCount() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return syncCount_;
}

void UserDatabaseWriter::Stop()
{
    std::thread ended;
    {
        std::unique_lock<std::mutex> lock(lock_);
        if (std::this_thread::get_id() == threadId_)
            return;
        if (running_)
        {
            stopping_ = true;
            queued_.notify_all();
            ended_.wait(lock, [this] { return !running_; });
            stopping_ = false;
        }
        ended = std::move(thread_);
        threadId_ = std::thread::id();
    }
    if (ended.joinable())
        ended.join();
}

void UserDatabaseWriter::EndSession()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        refusing_ = true;
    }
    Stop();
}

void UserDatabaseWriter::BeginSession()
{
    std::lock_guard<std::mutex> lock(lock_);
    refusing_ = false;
}

bool UserDatabaseWriter::IsWriterThread() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return std::this_thread::get_id() == threadId_;
}

void UserDatabaseWriter::SetLimits(const Limits& limits)
{
    std::lock_guard<std::mutex> lock(lock_);
    limits_ = limits;
}

UserDatabaseWriter::Limits UserDatabaseWriter::GetLimits() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return limits_;
}

void UserDatabaseWriter::StartLocked()
{
    if (running_)
        return;
    // A thread that ended on its own has left its loop and needs the lock no more.
    if (thread_.joinable())
        thread_.join();
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
    threadId_ = thread_.get_id();
}

void UserDatabaseWriter::Loop()
{
    std::deque<Item> batch;
    while (WaitForWork(batch))
    {
        const std::chrono::milliseconds period = GetLimits().period;
        while (!batch.empty())
            Report(batch, RunTransaction(batch, period));
    }
}

void UserDatabaseWriter::Report(std::deque<Item>& batch, std::vector<std::exception_ptr> failures)
{
    // Each failure is handed over, not copied: the waiting caller holds the last reference and
    // frees the exception, which the writer no longer touches once the caller may go on.
    for (std::exception_ptr& failure : failures)
    {
        batch.front().done(std::move(failure));
        batch.pop_front();
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        endedCount_ += failures.size();
    }
    ended_.notify_all();
}

bool UserDatabaseWriter::WaitForWork(std::deque<Item>& batch)
{
    std::unique_lock<std::mutex> lock(lock_);
    for (;;)
    {
        queued_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (!queue_.empty())
        {
            const std::size_t taken = std::min(queue_.size(), std::max<std::size_t>(limits_.rows, 1));
            std::move(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken), std::back_inserter(batch));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
            return true;
        }
        // Closed before the stop returns, so that the user database may change right after.
        lock.unlock();
        DatabaseManager::CloseUserDatabase();
        lock.lock();
        if (queue_.empty())
        {
            running_ = false;
            ended_.notify_all();
            return false;
        }
    }
}

std::vector<std::exception_ptr> UserDatabaseWriter::RunTransaction(const std::deque<Item>& batch,
                                                                   std::chrono::milliseconds period)
{
    const auto deadline = std::chrono::steady_clock::now() + period;
    std::vector<std::exception_ptr> failures;
    size_t first = 0;
    SqlDatabase* db = nullptr;
    try
    {
        DatabaseManager* manager = DatabaseManager::Instance();
        manager->CheckUserDatabase();
        db = manager->GetUserDatabase();
        db->ExecuteUpdate(BeginWrites);
        // At least one write, so that a slow disk still makes progress.
        for (size_t i = 0; i < batch.size() && (i == 0 || std::chrono::steady_clock::now() < deadline); ++i)
        {
            failures.emplace_back();
            try
            {
                batch[i].write(*db);
            }
            catch (...)
            {
                failures[i] = std::current_exception();
                LogWriteFailure("Write", failures[i]);
                if (db->IsInTransaction())
                    continue;
                // SQLite rolled the whole transaction back: the writes before it are gone too.
                for (size_t j = first; j < i; ++j)
                    failures[j] = failures[i];
                first = i + 1;
                db->ExecuteUpdate(BeginWrites);
            }
        }
        db->ExecuteUpdate("COMMIT TRANSACTION");
    }
    catch (...)
    {
        const std::exception_ptr failure = std::current_exception();
        LogWriteFailure("Commit", failure);
        // Nothing ran when the database would not open or begin: the whole batch fails with
        // it, rather than trying a damaged file again for every write.
        if (failures.empty())
            failures.resize(batch.size());
        for (size_t j = first; j < failures.size(); ++j)
            if (!failures[j])
                failures[j] = failure;
        if (db != nullptr && db->IsInTransaction())
        {
            try
            {
                db->ExecuteUpdate("ROLLBACK TRANSACTION");
            }
            catch (const SqlException&)
            {
                // Nothing more to undo.
            }
        }
    }
    return failures;
}
