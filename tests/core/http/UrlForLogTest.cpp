/*
 * Checks that the values of token and im_token are masked in a URL while its other text is kept as
 * it was.
 */
#include <gtest/gtest.h>

#include "UrlForLog.h"

TEST(UrlForLogTest, TokenValuesAreMasked)
{
    EXPECT_EQ(UrlForLog::WithoutTokens("/im/user?a=1&im_token=abc%20d&api-version=2"),
              "/im/user?a=1&im_token=***&api-version=2");
    // The key has to match as a whole: my_token ends in "token" but keeps its value.
    EXPECT_EQ(UrlForLog::WithoutTokens("/x?token=t&my_token=keep"), "/x?token=***&my_token=keep");
    EXPECT_EQ(UrlForLog::WithoutTokens("/x?a=&&b"), "/x?a=&&b");
    EXPECT_EQ(UrlForLog::WithoutTokens("/im/proxy/post"), "/im/proxy/post");
}
