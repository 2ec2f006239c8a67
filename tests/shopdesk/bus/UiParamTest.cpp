/*
 * Pins how a bus message stores its texts, and how the chat variant fixes its target and carries a
 * typed value.
 */
#include <gtest/gtest.h>

#include "bus/ChatCommand.h"
#include "bus/ChatUiParam.h"
#include "bus/UiParam.h"

TEST(UiParam, FirstValueOfAKeyStays)
{
    UiParam param({UI_CHAT_WINDOW, UI_CMD_USER_CHANGED});
    param.AddParam("userjid", "first@im.test");
    // A second value under the same key is ignored, not appended or swapped in.
    param.AddParam("userjid", "second@im.test");
    EXPECT_EQ(param.GetParam("userjid"), "first@im.test");
    EXPECT_EQ(param.GetParam("missing"), "");
    EXPECT_EQ(param.GetReserved(), 0);
}

TEST(UiParam, ChatParamGoesToTheChatWindowAndCarriesItsValue)
{
    // The L suffix makes the variant hold a long, which the type name below reports.
    ChatUiParam param(CHAT_CMD_OPEN, wxVariant(42L));
    EXPECT_EQ(param.GetTarget(), 1);
    EXPECT_EQ(param.GetCommand(), 41);
    EXPECT_EQ(param.GetValueType(), "long");
    EXPECT_EQ(param.GetValueString(), "42");
    EXPECT_FALSE(param.GetUserInfo());
}
