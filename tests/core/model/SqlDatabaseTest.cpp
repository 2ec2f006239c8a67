/*
 * Runs the SQLite wrapper against real SQLCipher files: binding and reading values, kept
 * statements, errors, transactions, encryption, key reuse, file permissions and locking. The
 * fixture opens a fresh encrypted file with a table t before each test, and tests that need other
 * conditions close it and make their own. Several tests go round the wrapper with the sqlite3
 * calls or read the file's bytes, to check what is really on disk. SQLCipher's default rounds and
 * the key cache are shared by the process, so a test that changes the rounds must put them back.
 */
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include "Encryptor.h"
#include "SqlDatabase.h"
#include "SqlException.h"
#include "SqlKeyCache.h"
#include "SqlTransaction.h"
#include "TestFolders.h"
#include "WaitUntil.h"

namespace
{
// Copies exactly 16 bytes, so the text passed in must have at least 16 characters.
wxMemoryBuffer KeyOf(const char* bytes)
{
    wxMemoryBuffer key;
    key.AppendData(bytes, 16);
    return key;
}

class SqlDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is the same for all tests of the fixture, so a file left by the one before has
        // to go before CREATE TABLE.
        std::remove(path.c_str());
        db.Open(path, Encryptor::GetEncryptionKey());
        db.ExecuteUpdate("CREATE TABLE t (s varchar, i integer, d, n)");
    }

    int Count()
    {
        // Answers -1 when no row comes back, which cannot be mistaken for an empty table's 0.
        SqlResultSet rows = db.ExecuteQuery("SELECT count(*) FROM t");
        return rows.NextRow() ? rows.GetInt(0) : -1;
    }

    const std::string path = TestFolders::Temp() + "/test.db";
    SqlDatabase db;
};

// SQLCipher's key derivation rounds for files created from now on, in this process.
void SetDefaultDerivationRounds(int rounds)
{
    sqlite3* any = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &any), SQLITE_OK);
    const std::string pragma = "PRAGMA cipher_default_kdf_iter = " + std::to_string(rounds);
    EXPECT_EQ(sqlite3_exec(any, pragma.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(any);
}
}

TEST_F(SqlDatabaseTest, BindsAndReadsBackEveryKind)
{
    SqlStatement insert = db.PrepareStatement("INSERT INTO t (s, i, d, n) VALUES (?, ?, ?, ?)");
    // Quotes, a semicolon and a comment mark would change the statement if the text were pasted
    // into it; bound, it must come back unchanged.
    const wxString text = wxString::FromUTF8("买家 'quoted'; DROP TABLE t; --");
    insert.Bind(1, text);
    // 2^53 + 1 would lose its last digit on a way through a double.
    insert.Bind(2, wxLongLong(9007199254740993LL));
    insert.Bind(3, 2.5);
    insert.BindNull(4);
    EXPECT_EQ(insert.ExecuteUpdate(), 1);
    // The same statement runs again with new bindings.
    insert.Bind(1, wxString("second"));
    insert.Bind(2, 7);
    EXPECT_EQ(insert.ExecuteUpdate(), 1);

    SqlStatement query = db.PrepareStatement("SELECT * FROM t WHERE s = ?");
    query.Bind(1, text);
    SqlResultSet rows = query.ExecuteQuery();
    ASSERT_TRUE(rows.NextRow());
    EXPECT_EQ(rows.GetString("s"), text);
    // Columns are counted from 0 when reading, while parameters are counted from 1 when binding.
    EXPECT_EQ(rows.GetInt64(1), wxLongLong(9007199254740993LL));
    EXPECT_DOUBLE_EQ(rows.GetDouble(2), 2.5);
    EXPECT_TRUE(rows.IsNull("n"));
    EXPECT_FALSE(rows.NextRow());
    EXPECT_EQ(Count(), 2);
    EXPECT_THROW(rows.GetInt("nosuchcolumn"), SqlException);
}

// A kept statement is found by its text, not by where the text lies: a caller's buffer reused for
// another statement gets that statement, and a copy of a text gets the one kept for it.
TEST_F(SqlDatabaseTest, KeptStatementsGoByTheirText)
{
    db.ExecuteUpdate("INSERT INTO t (s, i) VALUES ('a', 1)");
    // The buffer keeps its address while its text changes, so statements kept by address would
    // answer the second query with column i instead of s.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", "SELECT i FROM t");
    {
        // The inner block ends this result set before the buffer is rewritten and the next
        // statement is fetched.
        SqlResultSet rows = db.CachedStatement(buffer).ExecuteQuery();
        ASSERT_TRUE(rows.NextRow());
        EXPECT_EQ(rows.GetInt(0), 1);
    }
    std::snprintf(buffer, sizeof buffer, "%s", "SELECT s FROM t");
    {
        SqlResultSet rows = db.CachedStatement(buffer).ExecuteQuery();
        ASSERT_TRUE(rows.NextRow());
        EXPECT_EQ(rows.GetString(0), "a");
    }
    // The same text at another address, asked for after the first result set has gone.
    const std::string copy = "SELECT i FROM t";
    SqlResultSet rows = db.CachedStatement(copy.c_str()).ExecuteQuery();
    ASSERT_TRUE(rows.NextRow());
    EXPECT_EQ(rows.GetInt(0), 1);
}

TEST_F(SqlDatabaseTest, JulianDaysRoundTripToTheMillisecond)
{
    SqlStatement insert = db.PrepareStatement("INSERT INTO t (s, d) VALUES (?, ?)");
    const wxDateTime when(13, wxDateTime::Dec, 2026, 18, 54, 12, 345);
    insert.Bind(1, wxString("valid"));
    insert.BindJulianDay(2, when);
    insert.ExecuteUpdate();
    insert.Bind(1, wxString("invalid"));
    // An invalid date can be bound too and must read back as invalid, not as some real day.
    insert.BindJulianDay(2, wxDateTime());
    insert.ExecuteUpdate();

    // Descending order puts "valid" before "invalid", so the first row holds the real date.
    SqlResultSet rows = db.ExecuteQuery("SELECT d FROM t ORDER BY s DESC");
    ASSERT_TRUE(rows.NextRow());
    EXPECT_EQ(rows.GetJulianDay(0), when);
    // The tolerance of 1e-9 days is about 0.09 ms, finer than the millisecond the date carries.
    EXPECT_NEAR(rows.GetDouble(0), when.GetJDN(), 1e-9);
    ASSERT_TRUE(rows.NextRow());
    EXPECT_FALSE(rows.GetJulianDay(0).IsValid());
}

TEST_F(SqlDatabaseTest, ErrorsRaiseTheWrappersException)
{
    EXPECT_THROW(db.ExecuteUpdate("SELECT * FROM missing"), SqlException);
    try
    {
        db.ExecuteUpdate("INSERT INTO nowhere VALUES (1)");
        FAIL();
    }
    catch (const SqlException& error)
    {
        EXPECT_EQ(error.GetErrorCode(), SQLITE_ERROR);
    }
    // A database that was not opened raises the same exception type instead of passing a null
    // connection on.
    SqlDatabase closed;
    EXPECT_THROW(closed.PrepareStatement("SELECT 1"), SqlException);
}

TEST_F(SqlDatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        // Leaving the block without Commit runs the destructor, which has to undo the insert.
        SqlTransaction transaction(db);
        db.ExecuteUpdate("INSERT INTO t (s) VALUES ('dropped')");
    }
    EXPECT_EQ(Count(), 0);
    {
        SqlTransaction transaction(db);
        db.ExecuteUpdate("INSERT INTO t (s) VALUES ('kept')");
        transaction.Commit();
    }
    EXPECT_EQ(Count(), 1);
}

TEST_F(SqlDatabaseTest, FileIsEncryptedAndNeedsItsKey)
{
    db.ExecuteUpdate("INSERT INTO t (s) VALUES ('plain words of a buyer')");
    // Closed first, so the bytes read below are those of a finished file.
    db.Close();

    const std::string bytes = [this] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    ASSERT_GE(bytes.size(), 16u);
    // A plain SQLite file starts with these 16 bytes, the closing zero included; the explicit
    // length keeps that zero in the string.
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("plain words of a buyer"), std::string::npos);

    SqlDatabase other;
    EXPECT_THROW(other.Open(path, wxMemoryBuffer()), SqlException) << "no key, no database";
    EXPECT_THROW(other.Open(path, KeyOf("0123456789abcdef")), SqlException) << "wrong key";
    // A refused Open must not leave a half-open connection behind.
    EXPECT_FALSE(other.IsOpen());

    // Plain SQLite (no key at all) cannot read it either.
    sqlite3* raw = nullptr;
    // SQLite reads the file lazily: opening succeeds, and the mismatch shows at the first query as
    // SQLITE_NOTADB.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(raw);

    EXPECT_EQ(bytes, [this] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }()) << "failed opens leave the file as it was";
    // After the refusals the right key must still open the file and find its row.
    db.Open(path, Encryptor::GetEncryptionKey());
    EXPECT_EQ(Count(), 1);
}

// Connections after the first hand SQLCipher the key derived once: it must be the very key
// SQLCipher derives from the passphrase, or they would find the file unreadable.
TEST_F(SqlDatabaseTest, DerivedKeyReadsTheFileLikeThePassphrase)
{
    db.ExecuteUpdate("INSERT INTO t (s) VALUES ('kept')");
    db.Close();
    // The derived key depends on the file's salt as well as the passphrase, so the salt is read
    // from this very file.
    const std::string rawKey =
        SqlKeyCache::Instance().RawKeyFor(Encryptor::GetEncryptionKey(), SqlKeyCache::ReadSalt(path));
    sqlite3* bare = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The key goes straight to SQLCipher on a bare connection, so no fallback of the wrapper can
    // hide a wrong derivation.
    ASSERT_EQ(sqlite3_key(bare, rawKey.data(), static_cast<int>(rawKey.size())), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // Preparing reads the schema, the first step that needs a key that fits.
    ASSERT_EQ(sqlite3_prepare_v2(bare, "SELECT s FROM t", -1, &query, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "kept");
    sqlite3_finalize(query);
    sqlite3_close(bare);
}

// A file whose key was derived otherwise (another library version's rounds) still opens with
// its passphrase, every time, and the key that did not fit is not offered again.
TEST_F(SqlDatabaseTest, PassphraseOpensAFileTheDerivedKeyDoesNotFit)
{
    db.Close();
    // The rounds take effect when a file is created, so the fixture's file has to be replaced
    // after they change.
    std::remove(path.c_str());
    SetDefaultDerivationRounds(4000);
    struct Restore
    {
        // A destructor restores the rounds even when an ASSERT leaves the test early; otherwise
        // later tests would create their files with 4000.
        ~Restore() { SetDefaultDerivationRounds(64000); }
    } restore;
    db.Open(path, Encryptor::GetEncryptionKey());
    db.ExecuteUpdate("CREATE TABLE t (s varchar, i integer, d, n)");
    db.ExecuteUpdate("INSERT INTO t (s) VALUES ('kept')");
    db.Close();
    // Two openings, because the first one's failed try with the derived key must not spoil the
    // second.
    for (int open = 0; open < 2; ++open)
    {
        SqlDatabase other;
        other.Open(path, Encryptor::GetEncryptionKey());
        SqlResultSet rows = other.ExecuteQuery("SELECT s FROM t");
        ASSERT_TRUE(rows.NextRow()) << open;
        EXPECT_EQ(rows.GetString(0), "kept") << open;
    }
    SqlDatabase wrong;
    // The way back to the passphrase must still refuse a wrong one.
    EXPECT_THROW(wrong.Open(path, KeyOf("0123456789abcdef")), SqlException);
}

// The start-up derives the global database's key while it does other things; the opening then
// takes that key, or, when it does not fit the file, the passphrase's way as before.
TEST_F(SqlDatabaseTest, AKeyDerivedAheadOpensTheFileItWasDerivedFor)
{
    for (const int rounds : {64000, 4000})
    {
        db.Close();
        std::remove(path.c_str());
        SetDefaultDerivationRounds(rounds);
        // A passphrase of its own per file, so that no key of it is known yet.
        const wxMemoryBuffer passphrase = KeyOf(rounds == 64000 ? "ahead-64000-key!" : "ahead-4000-key!!");
        db.Open(path, passphrase);
        db.ExecuteUpdate("CREATE TABLE t (s varchar, i integer, d, n)");
        db.ExecuteUpdate("INSERT INTO t (s) VALUES ('kept')");
        db.Close();
        // The file must exist by now, since its salt goes into the key.
        SqlKeyCache::Instance().DeriveAhead(passphrase, path);
        SqlDatabase other;
        other.Open(path, passphrase);
        // Reset before the first ASSERT, which could leave the test with 4000 rounds still set.
        SetDefaultDerivationRounds(64000);
        SqlResultSet rows = other.ExecuteQuery("SELECT s FROM t");
        ASSERT_TRUE(rows.NextRow()) << rounds;
        EXPECT_EQ(rows.GetString(0), "kept") << rounds;
    }
}

// A store holds what buyers wrote: readable by its owner alone, its write-ahead log too, also
// when an earlier version left it readable by everyone.
TEST_F(SqlDatabaseTest, TheStoreAndItsLogAreTheOwnersAlone)
{
    // Keeps the permission bits alone and gives -1 for a file that is not there, so a missing log
    // fails the comparison.
    const auto mode = [](const std::string& file) {
        struct stat info;
        return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    };
    // With this mask a new file would normally become 0644, so 0600 below has to come from the
    // wrapper.
    const mode_t earlier = ::umask(022);
    const std::string fresh = TestFolders::Temp() + "/private.db";
    SqlDatabase made;
    made.Open(fresh, Encryptor::GetEncryptionKey());
    made.ExecuteQuery("PRAGMA journal_mode=WAL").NextRow();
    made.ExecuteUpdate("CREATE TABLE m (content varchar)");
    made.ExecuteUpdate("INSERT INTO m VALUES ('a buyer wrote this')");
    EXPECT_EQ(mode(fresh), 0600);
    EXPECT_EQ(mode(fresh + "-wal"), 0600);
    EXPECT_EQ(mode(fresh + "-shm"), 0600);

    ::chmod(fresh.c_str(), 0644);
    ::chmod((fresh + "-wal").c_str(), 0644);
    // The first connection stays open on purpose: SQLite removes the log when the last connection
    // closes, and there would be no file left to check.
    SqlDatabase reopened;
    reopened.Open(fresh, Encryptor::GetEncryptionKey());
    EXPECT_EQ(mode(fresh), 0600);
    EXPECT_EQ(mode(fresh + "-wal"), 0600);
    ::umask(earlier);
}

TEST_F(SqlDatabaseTest, NoKeyCreatesNoFile)
{
    SqlDatabase other;
    const std::string fresh = TestFolders::Temp() + "/fresh.db";
    EXPECT_THROW(other.Open(fresh, wxMemoryBuffer()), SqlException);
    // Refusing the empty key after creating the file would leave an empty store behind.
    EXPECT_FALSE(std::ifstream(fresh).good());
}

TEST_F(SqlDatabaseTest, SecondConnectionWaitsForTheFirstOnesLock)
{
    // The insert inside this transaction takes the write lock, which is held until Commit below.
    SqlTransaction holding(db);
    db.ExecuteUpdate("INSERT INTO t (s) VALUES ('first')");

    SqlDatabase impatient;
    // A wait of 0 makes the insert fail at once with SQLITE_BUSY; the writer further down leaves
    // the argument out and gets the default wait.
    impatient.Open(path, Encryptor::GetEncryptionKey(), 0);
    try
    {
        impatient.ExecuteUpdate("INSERT INTO t (s) VALUES ('impatient')");
        FAIL() << "the lock is held";
    }
    catch (const SqlException& error)
    {
        EXPECT_EQ(error.GetErrorCode(), SQLITE_BUSY);
    }

    std::atomic<bool> started{false}, done{false}, failed{false};
    std::thread writer([&] {
        SqlDatabase patient;
        patient.Open(path, Encryptor::GetEncryptionKey());
        // Set after the opening, so the time measured below belongs to the insert and not to the
        // key derivation.
        started = true;
        try
        {
            patient.ExecuteUpdate("INSERT INTO t (s) VALUES ('second')");
        }
        catch (const SqlException&)
        {
            failed = true;
        }
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    // Not being done after 200 ms shows that the insert is blocked; the commit then has to let it
    // through.
    EXPECT_FALSE(WaitUntil([&] { return done.load(); }, std::chrono::milliseconds(200))) << "it waits";
    holding.Commit();
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
    writer.join();
    EXPECT_FALSE(failed);
    // The rows are "first" and "second"; the impatient insert left none.
    EXPECT_EQ(Count(), 2);
}
