// The messages button's badge: its text and where the text stands on the badge picture.
#include <gtest/gtest.h>

#include "chat/navigation/ChatNavButton.h"

TEST(ChatNavButton, TheBadgeCountsUpToNinetyNineThenShowsDots)
{
    const struct
    {
        int count;
        const char* text;
    } cases[] = {{-1, ""}, {0, ""}, {1, "1"}, {42, "42"}, {99, "99"}, {100, "..."}, {5000, "..."}};
    for (const auto& c : cases)
        EXPECT_EQ(ChatNavButton::BadgeText(c.count), wxString(c.text)) << c.count;
}

TEST(ChatNavButton, TheBadgeTextIsCentredOnThePictureAndDotsStandTwoPixelsHigher)
{
    const wxSize badge(18, 14);
    const wxSize text(8, 10);
    const wxPoint number = ChatNavButton::BadgeTextPosition(badge, text, false);
    EXPECT_EQ(number, wxPoint(5 + ChatNavButton::BadgeLeft, 2 + ChatNavButton::BadgeTop));
    const wxPoint dots = ChatNavButton::BadgeTextPosition(badge, text, true);
    EXPECT_EQ(dots, wxPoint(number.x, number.y - 2));
}
