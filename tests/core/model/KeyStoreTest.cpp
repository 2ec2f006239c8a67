#include <unistd.h>

#include <gtest/gtest.h>

#include "Encryptor.h"
#include "KeyStore.h"
#include "TestFolders.h"

namespace
{
const char* const ValidKeys = R"({"textKey": "a73c19e250d48b6e02f9c5713a8d641f",
  "textIv": "5e0b93a1c48f4d269b71e3a0f52d8c64",
  "logKey": "c19e075b2d8a7e5ce610bd974c853fd2",
  "logIv": "9f2c6e04b7d14a388e5f0d49b1c7a356"})";
}

TEST(KeyStoreTest, ReadsTheFourValues)
{
    TestFolders::WriteFile("valid.cfg", ValidKeys);
    const KeyStore keys("valid.cfg");
    ASSERT_TRUE(keys.IsValid()) << keys.GetError();
    EXPECT_EQ(keys.TextKey()[0], 0xa7);
    EXPECT_EQ(keys.TextIv()[15], 0x64);
    EXPECT_EQ(keys.LogKey()[1], 0x9e);
    EXPECT_EQ(keys.LogIv()[0], 0x9f);
}

TEST(KeyStoreTest, UnusableFilesGiveAClearError)
{
    struct Case { const char* name; const char* content; const char* mentions; };
    const Case cases[] = {
        {"missing.cfg", nullptr, "cannot be opened"},
        {"garbage.cfg", "not json", "missing"},
        {"array.cfg", "[1,2]", "not a JSON object"},
        {"short.cfg", R"({"textKey":"a73c","textIv":"","logKey":"","logIv":""})", "textKey"},
        {"nothex.cfg", R"({"textKey":"z73c19e250d48b6e02f9c5713a8d641f"})", "textKey"},
        {"nolog.cfg", R"({"textKey":"a73c19e250d48b6e02f9c5713a8d641f","textIv":"5e0b93a1c48f4d269b71e3a0f52d8c64"})", "logKey"},
    };
    for (const Case& c : cases)
    {
        if (c.content)
            TestFolders::WriteFile(c.name, c.content);
        const KeyStore keys(c.name);
        EXPECT_FALSE(keys.IsValid()) << c.name;
        EXPECT_NE(keys.GetError().find(c.name), std::string::npos) << keys.GetError();
        if (std::string(c.name) != "garbage.cfg")
        {
            EXPECT_NE(keys.GetError().find(c.mentions), std::string::npos) << keys.GetError();
        }
        EXPECT_EQ(keys.TextKey(), KeyStore::Block{}) << "no half-loaded key is left";
    }
}

// Each test runs in a fresh process, so the process-wide keys are loaded here for the first
// time, from a working directory without "keys.cfg".
TEST(KeyStoreDeathTest, WithoutKeysNothingIsEncrypted)
{
    EXPECT_EXIT(
        {
            ::unlink("keys.cfg");
            const bool answersEmpty = !KeyStore::Instance().IsValid() && Encryptor::EncryptText("abc").empty() &&
                                      Encryptor::DecryptText("exye").empty() &&
                                      Encryptor::EncryptLogText("abc").empty() &&
                                      Encryptor::GetEncryptionKey().GetDataLen() == 0;
            std::exit(answersEmpty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
