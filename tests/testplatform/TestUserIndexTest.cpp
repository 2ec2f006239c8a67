/*
 * Looks users up by JID through an index while the list behind it is being changed directly. The
 * index is built once and never told of a change, so each lookup must notice by itself what was
 * added, renamed or removed since the last one.
 */
#include <gtest/gtest.h>

#include "TestUserIndex.h"

namespace
{
TestUserDetails DetailsOf(const std::string& jid, const std::string& nickName)
{
    TestUserDetails user;
    user.jid = jid;
    user.nickName = nickName;
    return user;
}

// Returns a copy of the name, so no pointer from the index is kept across the list changes between
// calls.
std::string NickOf(TestUserIndex& index, const std::string& jid)
{
    const TestUserDetails* user = index.Find(jid);
    return user == nullptr ? "(none)" : user->nickName;
}
}

// Tests change the data set after the platform started: the index must answer as a search of
// the list at that moment would.
TEST(TestUserIndexTest, AnswersLikeASearchOfTheListAsItIsNow)
{
    TestDataSet data;
    data.users = {DetailsOf("a@im", "A"), DetailsOf("b@im", "B"), DetailsOf("a@im", "second A")};
    TestUserIndex index(data);
    EXPECT_EQ(NickOf(index, "a@im"), "A") << "the first entry of a JID wins";
    EXPECT_EQ(NickOf(index, "b@im"), "B");
    EXPECT_EQ(NickOf(index, "c@im"), "(none)");

    data.users.push_back(DetailsOf("c@im", "C"));
    EXPECT_EQ(NickOf(index, "c@im"), "C") << "added after the first query";

    // A rename in place leaves the length of the list as it was, so comparing lengths would not
    // reveal it.
    data.users[1].jid = "renamed@im";
    EXPECT_EQ(NickOf(index, "b@im"), "(none)") << "renamed in place";
    EXPECT_EQ(NickOf(index, "renamed@im"), "B");

    // Every later entry moves down one place: "second A" goes from position 2 to 1 and becomes the
    // first match.
    data.users.erase(data.users.begin());
    EXPECT_EQ(NickOf(index, "a@im"), "second A") << "the first entry went";
    data.users.clear();
    EXPECT_EQ(NickOf(index, "c@im"), "(none)") << "the list emptied";
}
