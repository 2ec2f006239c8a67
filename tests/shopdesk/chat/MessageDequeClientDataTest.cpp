// The item data of a conversation row keeps every delivered message in arrival order.
#include <gtest/gtest.h>

#include "chat/model/MessageDequeClientData.h"

namespace
{
Message RowMessage(const char* body)
{
    return Message::Create(Message::Received, "buyer@im.korvex.test", "demo@im.korvex.test", body,
                           wxDateTime::Now(), false);
}
}

TEST(MessageDequeClientDataTest, BatchesAreKeptInArrivalOrder)
{
    MessageDequeClientData data("buyer@im.korvex.test");
    EXPECT_EQ(data.GetKey(), "buyer@im.korvex.test");
    EXPECT_TRUE(data.GetTime().IsValid());
    EXPECT_EQ(data.GetStarState(), 0);

    data.Append({RowMessage("one"), RowMessage("two")});
    data.Append({});
    data.Append({RowMessage("three")});
    const std::deque<Message> held = data.GetMessages();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].GetContent(), "one");
    EXPECT_EQ(held[1].GetContent(), "two");
    EXPECT_EQ(held[2].GetContent(), "three");
}
