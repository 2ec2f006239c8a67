#include <string>

#include <gtest/gtest.h>

#include "Hasher.h"
#include "TestFolders.h"

TEST(HasherTest, DigestsMatchSha1sum)
{
    struct Case { const char* name; std::string content; const char* sha1; };
    const Case cases[] = {
        {"empty.bin", "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc.txt", "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        // Longer than one 10240-byte chunk, not a multiple of it.
        {"large.bin", std::string(25000, 'a'), "E6A4F6DF4F691F86EF14E14C6264E3A5C1B84684"},
    };
    for (const Case& c : cases)
    {
        TestFolders::WriteFile(c.name, c.content);
        EXPECT_EQ(Hasher::CalculateFileSHA1(c.name), c.sha1) << c.name;
    }
}

TEST(HasherTest, CompareFileSHA1)
{
    TestFolders::WriteFile("abc.txt", "abc");
    EXPECT_TRUE(Hasher::CompareFileSHA1("abc.txt", "a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_TRUE(Hasher::CompareFileSHA1("abc.txt", "A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_FALSE(Hasher::CompareFileSHA1("abc.txt", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    EXPECT_EQ(Hasher::CalculateFileSHA1("missing.bin"), "");
    EXPECT_FALSE(Hasher::CompareFileSHA1("missing.bin", ""));
}
