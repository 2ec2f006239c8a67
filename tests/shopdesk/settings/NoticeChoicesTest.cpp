/*
 * Compares ticked boxes with the stored notices and writes them out as JSON. Boxes and notices are
 * matched by position, so both lists have to be given in the same order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "settings/NoticeChoices.h"

namespace
{
NoticeMessage NoticeOf(const char* id, bool on)
{
    NoticeMessage notice;
    notice.SetId(wxString::FromUTF8(id));
    notice.SetOn(on);
    return notice;
}
} // namespace

TEST(NoticeChoicesTest, ChoicesDifferWhenAnyBoxLeftItsStoredFlag)
{
    const std::vector<NoticeMessage> store = {NoticeOf("N-1", true), NoticeOf("N-2", false)};
    EXPECT_FALSE(NoticeChoices(store, {true, false}).DifferFromStore());
    EXPECT_TRUE(NoticeChoices(store, {true, true}).DifferFromStore());
    EXPECT_TRUE(NoticeChoices(store, {false, false}).DifferFromStore());
    EXPECT_FALSE(NoticeChoices({}, {}).DifferFromStore());
}

TEST(NoticeChoicesTest, SavedFormNamesEveryKindWithItsChoice)
{
    // The quotes in the second id check that ids are escaped. Each choice is written as the text
    // "1" or "0", not as a JSON boolean.
    const std::vector<NoticeMessage> store = {NoticeOf("N-1", true), NoticeOf("id \"2\"", false)};
    EXPECT_EQ(NoticeChoices(store, {false, true}).SavedForm(),
              R"([{"noticeId":"N-1","noticeResult":"0"},{"noticeId":"id \"2\"","noticeResult":"1"}])");
    EXPECT_EQ(NoticeChoices({}, {}).SavedForm(), "[]");
}
