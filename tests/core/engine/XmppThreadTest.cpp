// The XMPP thread runs every handler of the session; one that throws, as a store that cannot be
// read or written does, ends its own step only.
#include <atomic>

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include "SqlException.h"
#include "WaitUntil.h"
#include "XmppThread.h"

TEST(XmppThreadTest, AStepThatThrowsEndsAloneAndTheThreadGoesOn)
{
    CoreXmpp::XmppThread thread;
    std::atomic<int> ranAfter{0};
    thread.PostWork([] { throw SqlException(SQLITE_CORRUPT, "database disk image is malformed"); });
    thread.PostWork([] { throw 7; });
    thread.PostWork([&ranAfter] { ++ranAfter; });

    EXPECT_TRUE(WaitUntil([&ranAfter] { return ranAfter == 1; }));
    thread.Stop();
}
