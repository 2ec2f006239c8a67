/*
 * Tests the single writer that runs queued writes on the user database, groups them into
 * transactions and reports the outcome of each to its completion. Writes are queued with Enqueue
 * or run with Run, which waits and raises a failure; Sync waits for the queue, and Stop and
 * EndSession finish it. The tests mostly insert into UnOrderMap, whose unique userJid makes a
 * repeated insert fail, then read the file over a second connection. The writer is shared by the
 * whole process, so changed limits must be restored and outcomes read only once the queue is done.
 */
#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlcipher/sqlite3.h>

#include "DatabaseTestFixture.h"
#include "MultiTerminalSyncDatabase.h"
#include "SqlException.h"
#include "UserDatabaseWriter.h"
#include "WaitUntil.h"

namespace
{
class UserDatabaseWriterTest : public DatabaseTestFixture
{
protected:
    static UserDatabaseWriter::Write Insert(const wxString& jid)
    {
        // The jid is captured by value because the write runs later on the writer's thread, when
        // the caller's string may be gone.
        return [jid](SqlDatabase& db) {
            SqlStatement statement = db.PrepareStatement("INSERT INTO UnOrderMap (userJid) VALUES (?)");
            statement.Bind(1, jid);
            statement.ExecuteUpdate();
        };
    }

    UserDatabaseWriter::Done Record(const wxString& name)
    {
        return [this, name](bool committed) {
            // Completions run on another thread than the test, so the list is guarded.
            std::lock_guard<std::mutex> lock(mutex);
            outcomes.emplace_back(name, committed);
        };
    }

    std::vector<wxString> StoredJids()
    {
        // Queued writes must be committed before a second connection can see them.
        UserDatabaseWriter::Instance().Sync();
        SqlDatabase direct;
        OpenDirect(direct, UserPath());
        // The rowid follows the order of insertion, so the result shows the order in which the
        // writes ran.
        SqlResultSet rows = direct.ExecuteQuery("SELECT userJid FROM UnOrderMap ORDER BY rowid");
        std::vector<wxString> jids;
        while (rows.NextRow())
            jids.push_back(rows.GetString(0));
        return jids;
    }

    UserDatabaseWriter& writer = UserDatabaseWriter::Instance();
    std::mutex mutex;
    std::vector<std::pair<wxString, bool>> outcomes;
};
}

TEST_F(UserDatabaseWriterTest, WritesLandInQueueOrderAndAFailingOneFailsAlone)
{
    writer.Enqueue(Insert("a"), Record("a"));
    writer.Enqueue([](SqlDatabase& db) { db.ExecuteUpdate("INSERT INTO NoSuchTable VALUES (1)"); }, Record("broken"));
    // A duplicate: the unique column refuses it, the rest of the batch stays.
    writer.Enqueue(Insert("a"), Record("again"));
    writer.Enqueue(Insert("b"), Record("b"));
    EXPECT_EQ(StoredJids(), (std::vector<wxString>{"a", "b"}));
    const std::vector<std::pair<wxString, bool>> expected{{"a", true}, {"broken", false}, {"again", false}, {"b", true}};
    // Outcomes arrive in queue order too, the failed ones in their places between the committed
    // ones.
    EXPECT_EQ(outcomes, expected);
}

// A completion that throws (a store's caller that reads a damaged page, say) fails alone: the
// writer thread goes on with the writes after it instead of ending the program.
TEST_F(UserDatabaseWriterTest, ACompletionThatThrowsEndsAloneAndTheWritesAfterItLand)
{
    writer.Enqueue(Insert("a"), [](bool) { throw SqlException(SQLITE_CORRUPT, "database disk image is malformed"); });
    // Throws an int, which a handler for std::exception alone would let through.
    writer.Enqueue(Insert("b"), [](bool) { throw 7; });
    writer.Enqueue(Insert("c"), Record("c"));
    // The rows of "a" and "b" stay: a completion that throws does not undo its write.
    EXPECT_EQ(StoredJids(), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(outcomes, (std::vector<std::pair<wxString, bool>>{{"c", true}}));
}

TEST_F(UserDatabaseWriterTest, WritesFromManyThreadsAllLandEachInItsThreadsOrder)
{
    const int threads = 4;
    const int perThread = 50;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t)
        producers.emplace_back([this, t] {
            // The number is padded to three digits so that text order equals number order: "2-009"
            // sorts before "2-010".
            for (int i = 0; i < perThread; ++i)
                writer.Enqueue(Insert(wxString::Format("%d-%03d", t, i)));
        });
    for (std::thread& producer : producers)
        producer.join();
    const std::vector<wxString> jids = StoredJids();
    ASSERT_EQ(jids.size(), static_cast<size_t>(threads * perThread));
    // Holds the latest jid seen per thread; it starts empty, which sorts before any jid.
    std::vector<wxString> last(threads);
    for (const wxString& jid : jids)
    {
        // The thread is read from the first character, which works while there are at most ten
        // threads.
        const int thread = jid[0] - '0';
        EXPECT_LT(last[thread], jid);
        last[thread] = jid;
    }
}

TEST_F(UserDatabaseWriterTest, RunRaisesItsFailureAfterTheWritesQueuedBefore)
{
    writer.Enqueue(Insert("queued first"));
    writer.Run(Insert("run"));
    // The same jid again breaks the unique column, and Run raises that in the calling thread.
    EXPECT_THROW(writer.Run(Insert("run")), SqlException);
    // "queued first" comes before "run", so Run does not overtake the queue.
    EXPECT_EQ(StoredJids(), (std::vector<wxString>{"queued first", "run"}));
}

// In a burst the queue never runs empty: its writes must still commit, and be reported, a
// transaction at a time rather than at the burst's end.
TEST_F(UserDatabaseWriterTest, ABurstCommitsAtMostTheRowsOrThePeriodOfOneTransactionAtATime)
{
    struct Case
    {
        const char* name;
        UserDatabaseWriter::Limits limits;
        // The most writes that may have run when a write is reported, past its own.
        int runAhead;
    };
    // With ten rows to a transaction, a write may wait for at most nine others before it is
    // reported. With a period of 0 the transaction ends after each write, so none may run ahead.
    const Case cases[] = {
        {"ten rows", {10, std::chrono::hours(1)}, 9},
        {"a period already over after each write", {1000, std::chrono::milliseconds(0)}, 0},
    };
    const int burst = 25;
    for (const Case& c : cases)
    {
        writer.SetLimits(c.limits);
        // The first write blocks the writer until the whole burst is queued. Without this gate the
        // queue could run empty in between and commit early for that reason.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        writer.Enqueue([released](SqlDatabase&) { released.wait(); });
        std::atomic<int> ran{0};
        // Notes how many writes had run when each one was reported.
        std::vector<int> ranWhenReported(burst, -1);
        for (int i = 0; i < burst; ++i)
            writer.Enqueue(
                [&ran, i](SqlDatabase& db) {
                    Insert(wxString::Format("%s-%d", "burst", i))(db);
                    ++ran;
                },
                [&ran, &ranWhenReported, i](bool) { ranWhenReported[static_cast<size_t>(i)] = ran; });
        release.set_value();
        writer.Sync();
        // Write 3 is the fourth of the burst: with ten rows a transaction it must be reported by
        // the time 4 + 9 = 13 have run, while a commit at the burst's end would show 25.
        for (int i = 0; i < burst; ++i)
            EXPECT_LE(ranWhenReported[static_cast<size_t>(i)], i + 1 + c.runAhead) << c.name << " write " << i;
        // Both cases insert the same jids, so the rows must go before the next case.
        writer.Enqueue([](SqlDatabase& db) { db.ExecuteUpdate("DELETE FROM UnOrderMap"); });
    }
    // The shared writer would otherwise keep the last case's limits for later tests.
    writer.SetLimits(UserDatabaseWriter::Limits());
    EXPECT_EQ(CountRows(UserPath(), "SELECT count(*) FROM UnOrderMap"), 0);
}

TEST_F(UserDatabaseWriterTest, ATransactionTakesAtMostAThousandRowsOrFiftyMilliseconds)
{
    // Asks a new writer for its defaults, as the shared one may have had its limits set.
    const UserDatabaseWriter::Limits limits = UserDatabaseWriter().GetLimits();
    EXPECT_EQ(limits.rows, 1000u);
    EXPECT_EQ(limits.period, std::chrono::milliseconds(50));
}

TEST_F(UserDatabaseWriterTest, StopDrainsTheQueueSoTheUserDatabaseCanChange)
{
    for (int i = 0; i < 200; ++i)
        writer.Enqueue(Insert(wxString::Format("%03d", i)));
    writer.Stop();
    // All 200 rows are there as soon as Stop returns.
    EXPECT_EQ(CountRows(UserPath(), "SELECT count(*) FROM UnOrderMap"), 200);

    // Writes after a change of user go to the new user's file.
    AppFolders::Ensure(AppFolders::UserFolder("second"));
    // The folder was made just before, since the new user's file is to be created in it.
    DatabaseManager::SetUserName("second");
    // Enqueue works again after Stop without any call to restart the writer.
    writer.Enqueue(Insert("for the second user"));
    writer.Sync();
    EXPECT_EQ(CountRows(AppFolders::UserFolder("second") + "/data.db", "SELECT count(*) FROM UnOrderMap"), 1);
    EXPECT_EQ(CountRows(UserPath(), "SELECT count(*) FROM UnOrderMap"), 200);
}

// Writes racing the end of the session either land and say so, or are refused and say so:
// none is reported committed without its row, none stays unreported.
TEST_F(UserDatabaseWriterTest, WritesRacingTheEndOfTheSessionLandOrAreRefusedNeverLost)
{
    const int threads = 4;
    std::atomic<bool> ended{false};
    std::vector<std::thread> producers;
    std::atomic<int> queued{0};
    for (int t = 0; t < threads; ++t)
        producers.emplace_back([&, t] {
            // A few writes after the end too, each refused.
            for (int i = 0, afterEnd = 0; afterEnd < 5; ++i)
            {
                // Counts the writes queued once the end was seen. The flag is set after EndSession
                // has returned, so these five per thread must be refused.
                afterEnd += ended ? 1 : 0;
                const wxString jid = wxString::Format("%d-%05d", t, i);
                writer.Enqueue(Insert(jid), Record(jid));
                ++queued;
            }
        });
    // Lets the producers get well under way, so that the end falls among running writes.
    ASSERT_TRUE(WaitUntil([&] { return queued >= 200; }));
    writer.EndSession();
    ended = true;
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_THROW(writer.Run(Insert("after the end")), SqlException);

    std::lock_guard<std::mutex> lock(mutex);
    // One outcome per queued write: refused writes are reported as well.
    ASSERT_EQ(outcomes.size(), static_cast<size_t>(queued));
    std::vector<wxString> committed;
    size_t refused = 0;
    for (const auto& [jid, landed] : outcomes)
    {
        if (landed)
            committed.push_back(jid);
        refused += landed ? 0 : 1;
    }
    // At least 4 * 5 = 20 refusals; writes that lost the race add to them.
    EXPECT_GE(refused, static_cast<size_t>(threads * 5));
    // Commits from several threads are mixed, so they are sorted to match the query's order.
    std::sort(committed.begin(), committed.end());
    SqlDatabase direct;
    OpenDirect(direct, UserPath());
    SqlResultSet rows = direct.ExecuteQuery("SELECT userJid FROM UnOrderMap ORDER BY userJid");
    std::vector<wxString> stored;
    while (rows.NextRow())
        stored.push_back(rows.GetString(0));
    // Compares both ways: a row without a report fails as much as a report without its row.
    EXPECT_EQ(stored, committed);

    // The next session writes again.
    DatabaseManager::SetUserName(userName);
    EXPECT_NO_THROW(writer.Run(Insert("next session")));
}

TEST_F(UserDatabaseWriterTest, UserDatabaseRunsInWalWithTheConversationIndexes)
{
    MultiTerminalSyncDatabase store;
    // The count is not used; the call makes the store open the user database and set it up.
    store.GetMessageCount();
    SqlDatabase direct;
    OpenDirect(direct, UserPath());
    // WAL mode is recorded in the file, so a second connection sees what the first one set.
    SqlResultSet mode = direct.ExecuteQuery("PRAGMA journal_mode");
    ASSERT_TRUE(mode.NextRow());
    EXPECT_EQ(mode.GetString(0), "wal");
    // The newest page of a conversation must not sort the whole conversation.
    SqlResultSet plan = direct.ExecuteQuery(
        "EXPLAIN QUERY PLAN select id from Message where thatPerson = 'b@im' order by time desc limit 300");
    wxString steps;
    while (plan.NextRow())
        steps += plan.GetString(3) + ";";
    // Column 3 of the plan is the text of the step; it must name the index on person and time.
    EXPECT_NE(steps.Find("idx_Message_thatPerson_time"), wxNOT_FOUND) << steps;
    // SQLite reports a separate sort as a temporary B-tree; without one, the limit can stop the
    // read after 300 rows.
    EXPECT_EQ(steps.Find("TEMP B-TREE"), wxNOT_FOUND) << steps;
}
