/*
 * Tests the message store of MultiTerminalSyncDatabase on a real user database supplied by the
 * fixture. Tests mostly fill it through Save, with times counted back from now, and then ask the
 * store or read the table through a second, direct connection. They cover what is stored and what
 * is skipped, sequence numbers, pruning, the merge of contact data and the form of the file on
 * disk. Rows written by the store go through a writer, so a direct read has to wait for that
 * writer first, as Ids does.
 */
#include <future>
#include <iterator>
#include <string>

#include "DatabaseTestFixture.h"
#include "Message.h"
#include "MultiTerminalSyncDatabase.h"
#include "ScopedTimeZone.h"
#include "SqlTransaction.h"
#include "UserDatabaseWriter.h"
#include "UserInfo.h"

namespace
{
class MultiTerminalSyncDatabaseTest : public DatabaseTestFixture
{
protected:
    // Stores a message as received from the peer, who is therefore both sender and thatPerson. An
    // empty subject counts as an ordinary message.
    void Save(const wxString& id, const wxString& peer, const wxString& seqId, const wxDateTime& time,
              const wxString& subject = wxString())
    {
        MultiTerminalSyncDatabase::StoredMessage message;
        message.id = id;
        message.from = peer;
        message.to = "me@im";
        message.thatPerson = peer;
        message.content = "hello";
        message.seqId = seqId;
        message.time = time;
        message.subject = subject;
        store.SaveMessage(message);
    }

    // Works in whole seconds, so fractions of a day are possible: 0.5 gives 43200 seconds. The
    // longest span used here, 350 days, is 30240000 seconds and fits a 32-bit long.
    static wxDateTime DaysAgo(double days) { return wxDateTime::Now() - wxTimeSpan::Seconds(static_cast<long>(days * 86400)); }

    std::vector<wxString> Ids(const wxString& peer)
    {
        // Waits for writes still queued; without it the direct connection could read the table
        // before they arrive.
        UserDatabaseWriter::Instance().Sync();
        SqlDatabase direct;
        OpenDirect(direct, UserPath());
        SqlStatement query = direct.PrepareStatement("SELECT id FROM Message WHERE thatPerson = ? ORDER BY time");
        query.Bind(1, peer);
        SqlResultSet rows = query.ExecuteQuery();
        std::vector<wxString> ids;
        while (rows.NextRow())
            ids.push_back(rows.GetString(0));
        return ids;
    }

    MultiTerminalSyncDatabase store;
};
}

// The subject "writing" alone keeps a row out: the same peer and number are stored under another
// subject. A message is looked up by id and peer together, so m1 is unknown for c@im.
TEST_F(MultiTerminalSyncDatabaseTest, TypingNoticesAreNotStored)
{
    Save("t1", "b@im", "1", DaysAgo(0), "writing");
    EXPECT_EQ(store.GetMessageCount(), wxLongLong(0));
    Save("m1", "b@im", "1", DaysAgo(0), "OrderInfo");
    EXPECT_EQ(store.GetMessageCount(), wxLongLong(1));
    EXPECT_TRUE(store.IsMsgIdExist("m1", "b@im"));
    EXPECT_FALSE(store.IsMsgIdExist("m1", "c@im"));
    EXPECT_FALSE(store.IsMsgIdExist("t1", "b@im"));
}

// The other party is the receiver of a sent message and the sender of a received one. The emoji
// token must reach the table as written, not turned into something for display.
TEST_F(MultiTerminalSyncDatabaseTest, ChatMessagesAreStoredUnderTheOtherParty)
{
    Message sent = Message::Create(Message::Sent, "me@im", "buyer@im", "hi [emo:0101]", DaysAgo(0), false);
    sent.SetSeqId("42");
    store.SaveMessage(sent);
    Message typing = Message::Create(Message::Received, "buyer@im", "me@im", "", DaysAgo(0), false);
    typing.SetSubject(Message::subjectWriting);
    store.SaveMessage(typing);

    EXPECT_EQ(store.GetMessageCount(), wxLongLong(1));
    EXPECT_TRUE(store.IsMsgIdExist(sent.GetUid(), "buyer@im"));
    EXPECT_EQ(store.GetLastSeqId("buyer@im"), "42");
    SqlDatabase direct;
    OpenDirect(direct, UserPath());
    SqlResultSet row = direct.ExecuteQuery("SELECT content FROM Message");
    ASSERT_TRUE(row.NextRow());
    EXPECT_EQ(row.GetString(0), "hi [emo:0101]");
}

// A batch is checked and stored in one write on the writer: a row the store had and a repeat
// within the batch count as there before and are not stored again; the same id from another
// party is a message of its own.
TEST_F(MultiTerminalSyncDatabaseTest, ABatchStoresEachNewMessageOnceAndTellsWhichWereThere)
{
    Save("old", "b@im", "1", DaysAgo(1));
    const auto from = [](const char* id, const char* peer) {
        Message message = Message::Create(Message::Received, peer, "me@im", "hello", wxDateTime::Now(), false);
        message.SetUid(id);
        return message;
    };
    // The answer arrives through a callback, so a promise hands it to the test. The limited wait
    // turns a callback that never comes into a failure instead of a hang.
    std::promise<std::vector<bool>> told;
    std::future<std::vector<bool>> answer = told.get_future();
    store.SaveMessagesOnce({from("old", "b@im"), from("new", "b@im"), from("new", "b@im"), from("old", "c@im")},
                           [&told](const std::vector<bool>& storedBefore) { told.set_value(storedBefore); });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // One flag for each message, in the order given: "old" was in the store, the first "new" was
    // not, its repeat was, and "old" from c@im is a different message.
    EXPECT_EQ(answer.get(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Ids("b@im"), (std::vector<wxString>{"old", "new"}));
    EXPECT_EQ(Ids("c@im"), std::vector<wxString>{"old"});
}

TEST_F(MultiTerminalSyncDatabaseTest, SequenceQueries)
{
    EXPECT_EQ(store.GetLastSeqId("b@im"), "");
    // Numbers of different length show that they are compared as numbers: as text, "9" would be
    // the greatest of 12, 9 and 10.
    Save("m12", "b@im", "12", DaysAgo(1));
    Save("m9", "b@im", "9", DaysAgo(2));
    Save("m10", "b@im", "10", DaysAgo(3));
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would bring
    // back a number ending in 992.
    Save("big", "c@im", "9007199254740993", DaysAgo(1));
    EXPECT_EQ(store.GetLastSeqId("b@im"), "12");
    EXPECT_EQ(store.GetLastSeqId("c@im"), "9007199254740993");

    struct Case { const char* preSeq; const char* expected; };
    // The limit itself counts, so 10 finds 10. For 100 a comparison as text would miss 12, because
    // "12" sorts after "100". With nothing at or below the limit, or with an empty limit, the
    // answer is empty.
    const Case cases[] = {{"10", "10"}, {"11", "10"}, {"100", "12"}, {"8", ""}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(store.GetMaxSeqLessPreseq("b@im", c.preSeq), c.expected) << c.preSeq;

    EXPECT_TRUE(store.IsSeqIdExist("9", "b@im"));
    EXPECT_FALSE(store.IsSeqIdExist("11", "b@im"));
    EXPECT_FALSE(store.IsSeqIdExist("9", "c@im"));

    Save("none", "d@im", "-1", DaysAgo(1));
    EXPECT_EQ(store.GetLastSeqId("d@im"), "") << "-1 stands for no number";

    // Live messages often come without a number: they leave the newest number as it was.
    Save("live", "b@im", "", DaysAgo(0));
    EXPECT_EQ(store.GetLastSeqId("b@im"), "12");
    Save("live-only", "e@im", "", DaysAgo(0));
    EXPECT_EQ(store.GetLastSeqId("e@im"), "") << "no number known, not number 0";
    EXPECT_FALSE(store.IsSeqIdExist("0", "e@im"));
}

// A number can be given to a row after it was saved. An unknown id neither adds a row nor touches
// the number of another message.
TEST_F(MultiTerminalSyncDatabaseTest, SetSeqId)
{
    Save("m1", "b@im", "", DaysAgo(0));
    store.SetSeqId("77", "m1");
    store.SetSeqId("88", "unknown");
    EXPECT_EQ(store.GetLastSeqId("b@im"), "77");
    EXPECT_EQ(store.GetMessageCount(), wxLongLong(1));
}

// Asking is what marks the login as done, so the first call for a user gives true and later ones
// false. The same store object serves both users: it follows the user name set in DatabaseManager,
// and the open database is closed before each change of name.
TEST_F(MultiTerminalSyncDatabaseTest, FirstLoginOncePerUserDatabase)
{
    EXPECT_TRUE(store.IsMultiTerminalSyncFirstLogin());
    EXPECT_FALSE(store.IsMultiTerminalSyncFirstLogin());
    // Another user's database has a first login of its own; the first user's is remembered.
    DatabaseManager::CloseUserDatabase();
    // SQLite creates a missing database file but not the folder it belongs in.
    AppFolders::Ensure(AppFolders::UserFolder("other"));
    DatabaseManager::SetUserName("other");
    EXPECT_TRUE(store.IsMultiTerminalSyncFirstLogin());
    DatabaseManager::CloseUserDatabase();
    DatabaseManager::SetUserName(userName);
    EXPECT_FALSE(store.IsMultiTerminalSyncFirstLogin());
}

TEST_F(MultiTerminalSyncDatabaseTest, DeleteMessagesKeepsTheNewestThreeHundred)
{
    struct Case { int rows; int expected; };
    for (const Case& c : {Case{250, 250}, Case{350, 300}})
    {
        // Opens the database before the direct connection uses its Message table; in the first
        // round nothing in this test has touched the store yet.
        DatabaseManager::Instance()->OpenUserDatabase();
        SqlDatabase direct;
        OpenDirect(direct, UserPath());
        // One transaction for all inserts, as SQLite would otherwise commit each row on its own,
        // which is slow.
        SqlTransaction seeding(direct);
        // Removes what the round before left, which would spoil the count and repeat the ids.
        direct.ExecuteUpdate("DELETE FROM Message");
        SqlStatement insert = direct.PrepareStatement("INSERT INTO Message (id, thatPerson, seqId, time) VALUES (?, ?, 1, ?)");
        for (int i = 0; i < c.rows; ++i)
        {
            insert.Bind(1, wxString::Format("m%d", i));
            // Spreads the rows over seven peers. With 350 rows each peer has only 50, so the limit
            // of 300 must apply to the whole table and not to each contact.
            insert.Bind(2, wxString::Format("p%d@im", i % 7));
            // Row 0 is the oldest and the last row is one day old. Of 350 rows, m50 to m349 are
            // the 300 that stay.
            insert.BindJulianDay(3, DaysAgo(c.rows - i));
            insert.ExecuteUpdate();
        }
        // Must come before DeleteMessages: the store works through another connection, which does
        // not see uncommitted rows and could not write while this transaction holds the lock.
        seeding.Commit();

        store.DeleteMessages();
        EXPECT_EQ(store.GetMessageCount(), wxLongLong(c.expected));
        EXPECT_TRUE(store.IsMsgIdExist(wxString::Format("m%d", c.rows - 1), wxString::Format("p%d@im", (c.rows - 1) % 7)));
        // The oldest row survives only when the table was within the limit.
        EXPECT_EQ(store.IsMsgIdExist("m0", "p0@im"), c.rows <= 300);
    }
    EXPECT_EQ(store.GetThatPersonGroup().size(), 7u);
}

TEST_F(MultiTerminalSyncDatabaseTest, FifteenDayPruningKeepsEachContactsNewestRow)
{
    // a@im has only a row past the cut, and it stays. b@im has two past the cut and keeps the
    // newer one.
    Save("only", "a@im", "1", DaysAgo(20));
    Save("older", "b@im", "1", DaysAgo(25));
    Save("old", "b@im", "2", DaysAgo(20));
    // The numbers run against the times here: the row of 16 days has the higher number and still
    // goes, so the cut follows time.
    Save("recent", "c@im", "1", DaysAgo(14));
    Save("stale", "c@im", "2", DaysAgo(16));
    Save("newest", "c@im", "3", DaysAgo(1));
    for (const wxString& peer : store.GetThatPersonGroup())
        store.Delete15DaysMultiTerminalSyncData(peer);
    EXPECT_EQ(Ids("a@im"), std::vector<wxString>{"only"});
    EXPECT_EQ(Ids("b@im"), std::vector<wxString>{"old"});
    EXPECT_EQ(Ids("c@im"), (std::vector<wxString>{"recent", "newest"}));
}

TEST_F(MultiTerminalSyncDatabaseTest, FifteenDayCutIgnoresTheTimeZone)
{
    // Eight hours east of UTC: a cut taken in local time would reach 8 hours too far.
    const ScopedTimeZone eastOfUtc("CST-8");
    // This row is 14 days and 20 hours old, so it must stay. A cut 8 hours too late would fall at
    // 14 days and 16 hours and delete it.
    Save("inside", "b@im", "1", DaysAgo(15) + wxTimeSpan::Hours(4));
    // Without a newer row, "inside" would stay merely as the contact's newest and the test would
    // prove nothing.
    Save("newest", "b@im", "2", DaysAgo(0));
    store.Delete15DaysMultiTerminalSyncData("b@im");
    EXPECT_EQ(Ids("b@im"), (std::vector<wxString>{"inside", "newest"}));
}

TEST_F(MultiTerminalSyncDatabaseTest, ContactMergeTellsUnreadFromTheStore)
{
    Save("seen", "b@im", "10", DaysAgo(1));
    struct Case { const char* lastMessageId; long long seqId; bool unread; };
    const Case cases[] = {
        {"seen", 15, false},   // the last message is stored, whatever its number
        {"unseen", 11, true},  // newer than what is stored
        {"unseen", 10, false},
    };
    for (const Case& c : cases)
    {
        ContactUserInfo contact;
        contact.SetUserJid("b@im");
        contact.SetMessageId(c.lastMessageId);
        contact.SetSeqId(c.seqId);
        contact.SetNickName("Buyer");
        contact.SetStarMark(1);
        UserInfo user("b@im");
        // The store is asked for a whole list of contacts at once; with one contact in the list,
        // its state is the first. Update then merges that state with the contact's own data.
        user.Update(contact, store.GetContactStoreStates({contact}).front());
        EXPECT_EQ(user.GetHasUnReadMsg(), c.unread) << c.lastMessageId << " " << c.seqId;
        // The last number comes from the stored row, not from the contact, whose own number is 15
        // in the first case.
        EXPECT_EQ(user.GetLastSeq(), "10");
        EXPECT_EQ(user.GetNickName(), "Buyer");
        EXPECT_EQ(user.GetStarMark(), 1);
        EXPECT_TRUE(user.RecentContacted());
    }

    // A contact with no stored row and no message id: its number 5 alone makes it unread, and the
    // last number stays empty.
    ContactUserInfo staff;
    staff.SetUserJid("3_staff@im");
    staff.SetIdType(3);
    staff.SetSeqId(5);
    UserInfo colleague("3_staff@im");
    colleague.Update(staff, store.GetContactStoreStates({staff}).front());
    EXPECT_FALSE(colleague.RecentContacted());
    EXPECT_TRUE(colleague.GetHasUnReadMsg()) << "nothing stored for this contact";
    EXPECT_EQ(colleague.GetLastSeq(), "");
}

TEST_F(MultiTerminalSyncDatabaseTest, StoredTextComesBackAsSaved)
{
    struct Case { const char* id; wxString content; const char* seqId; };
    // Covers empty text, characters of several UTF-8 bytes, an emoji of four bytes, and long text
    // both in plain ASCII and with a Chinese ending.
    const Case cases[] = {
        {"ascii", "plain words", "1"},
        {"empty", "", "2"},
        {"chinese", wxString::FromUTF8("您好，请问几号发货？"), "3"},
        {"long-ascii", wxString('x', 300), "9007199254740993"},
        {"long-mixed", wxString('a', 200) + wxString::FromUTF8("尾巴"), "5"},
        {"emoji", wxString::FromUTF8("[微笑] 😀"), "6"},
    };
    int age = 10;
    for (const Case& c : cases)
    {
        MultiTerminalSyncDatabase::StoredMessage message;
        message.id = c.id;
        message.from = wxString::FromUTF8("买家@im");
        message.thatPerson = "t@im";
        message.content = c.content;
        message.seqId = c.seqId;
        // Ages run from 10 down to 5 days, so the last case is the newest and rows come back in
        // reverse order of the table.
        message.time = DaysAgo(age--);
        store.SaveMessage(message);
    }
    const auto newest = store.GetNewestMessages("t@im", 10);
    // Must hold before the loop: with more rows than cases, the index computed there would run
    // below zero and wrap around.
    ASSERT_EQ(newest.size(), std::size(cases));
    for (size_t i = 0; i < newest.size(); ++i)
    {
        // With six cases, row 0 belongs to case 5 and row 5 to case 0.
        const Case& c = cases[std::size(cases) - 1 - i];
        EXPECT_EQ(newest[i].id, c.id);
        EXPECT_EQ(newest[i].content, c.content.utf8_string()) << c.id;
        EXPECT_EQ(newest[i].seqId, c.seqId) << c.id;
        EXPECT_EQ(newest[i].from, "买家@im") << c.id;
    }
}

TEST_F(MultiTerminalSyncDatabaseTest, StoredMessagesAreNotReadableInTheFile)
{
    MultiTerminalSyncDatabase::StoredMessage message;
    message.id = "m1";
    message.thatPerson = "b@im";
    message.content = "my address is 12 Secret Street";
    message.time = DaysAgo(0);
    store.SaveMessage(message);
    // Closing comes before the bytes are read, so that the files on disk hold what was saved.
    DatabaseManager::CloseUserDatabase();
    const std::string bytes = ReadBytes(UserPath());
    // An empty or cut-off file would pass the searches below without proving anything.
    ASSERT_GE(bytes.size(), 16u);
    // A plain SQLite file starts with this text and a zero byte. The length 16 is given so that
    // the zero becomes part of the string.
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("Secret Street"), std::string::npos);
    EXPECT_EQ(bytes.find("b@im"), std::string::npos);
    // In write-ahead mode, new pages stay in this side file until they are moved to the main one,
    // so it is searched too.
    const std::string journal = ReadBytes(UserPath() + "-wal");
    EXPECT_EQ(journal.find("Secret Street"), std::string::npos);
}

TEST_F(MultiTerminalSyncDatabaseTest, NewestMessagesOfAContactComeNewestFirst)
{
    // Saved out of time order, so returning rows as inserted would fail. c-1 is the newest row of
    // all but belongs to another contact.
    Save("b-old", "b@im", "1", DaysAgo(3));
    Save("b-new", "b@im", "3", DaysAgo(1));
    Save("c-1", "c@im", "1", DaysAgo(0));
    Save("b-mid", "b@im", "2", DaysAgo(2));
    struct Case { int count; std::vector<std::string> ids; };
    // A count of 2 cuts the list, 10 exceeds the three rows and gives them all, and 0 gives none.
    const Case cases[] = {{2, {"b-new", "b-mid"}}, {10, {"b-new", "b-mid", "b-old"}}, {0, {}}};
    for (const Case& c : cases)
    {
        std::vector<std::string> ids;
        for (const auto& message : store.GetNewestMessages("b@im", c.count))
            ids.push_back(message.id);
        EXPECT_EQ(ids, c.ids) << c.count;
    }
    const auto newest = store.GetNewestMessages("b@im", 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].seqId, "3");
    EXPECT_EQ(newest[0].from, "b@im");
    EXPECT_EQ(newest[0].content, "hello");
}
