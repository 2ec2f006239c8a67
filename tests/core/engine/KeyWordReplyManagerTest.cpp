/*
 * Tests two in-memory lists kept for the user: keyword replies with an on/off switch, and notice
 * settings with a flag that tells whether they were ever set.
 */
#include <gtest/gtest.h>

#include "KeyWordReplyManager.h"
#include "MessageNoticeManager.h"

TEST(KeyWordReplyManagerTest, KeywordsReplaceInPlaceAndMatchExactly)
{
    KeyWordReplyManager replies;
    EXPECT_TRUE(replies.IsAutoReply());
    replies.InserKeyWordVec(L"发货", "first");
    replies.InserKeyWordVec("price", "10");
    // Adding a known keyword again replaces its reply and keeps its place, so this keyword still
    // has index 0 and price index 1.
    replies.InserKeyWordVec(L"发货", "second");
    const std::vector<std::vector<wxString>> expected = {{L"发货", "second"}, {"price", "10"}};
    EXPECT_EQ(replies.GetKeyWordVec(), expected);

    struct Case { const wchar_t* text; int index; };
    // The lookup gives the keyword's index, or -1 when nothing matches. A different case, a space
    // at either end or an empty text is no match.
    const Case cases[] = {{L"发货", 0}, {L"price", 1}, {L"Price", -1}, {L" price", -1}, {L"price ", -1}, {L"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(replies.FindKeyWord(c.text), c.index) << wxString(c.text).utf8_string();

    // Copied before the switch and the list change, so the checks at the end show that the copy
    // holds its own state.
    const KeyWordReplyManager copy(replies);
    replies.SetAutoReply(false);
    replies.Clear();
    EXPECT_TRUE(replies.GetKeyWordVec().empty());
    EXPECT_FALSE(replies.IsAutoReply()) << "Clear keeps the switch";
    EXPECT_EQ(copy.GetKeyWordVec(), expected);
    EXPECT_TRUE(copy.IsAutoReply());
}

TEST(MessageNoticeManagerTest, ListAndLoadedFlag)
{
    MessageNoticeManager notices;
    EXPECT_FALSE(notices.GetHasData());
    EXPECT_TRUE(notices.GetNoticeMsg().empty());
    // Setting an empty list counts as loaded, which the list's emptiness alone could not show.
    notices.SetNoticeMsg({});
    EXPECT_TRUE(notices.GetHasData());

    NoticeMessage order;
    order.SetId("1");
    order.SetDescription("orders");
    order.SetOn(true);
    NoticeMessage refund = order;
    refund.SetId("2");
    notices.SetNoticeMsg({order, refund});
    // The number is a position counted from 0, not an id: 1 switches off the entry with id 2.
    // Position 2 lies past the end and changes nothing.
    notices.UpdateNoticeMsg(1, false);
    notices.UpdateNoticeMsg(2, false);
    const std::vector<NoticeMessage> list = notices.GetNoticeMsg();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].GetOn());
    EXPECT_FALSE(list[1].GetOn());
    EXPECT_EQ(list[1].GetId(), "2");
}
