/*
 * Pins the text encryption by fixed results, round trips and edge cases. Text is turned into
 * UTF-8, encrypted and written as Base64, with one key for stored text and another for log text.
 * Data already saved can be read only while these results stay the same.
 */
#include <gtest/gtest.h>

#include "Encryptor.h"

TEST(EncryptorTest, KnownAnswersWithTheShippedKeys)
{
    EXPECT_EQ(Encryptor::EncryptText("abc"), "exye");
    EXPECT_EQ(Encryptor::EncryptText(wxString::FromUTF8("你好")), "/sNdBw6h");
    EXPECT_EQ(Encryptor::EncryptLogText("abc"), "EY5K");
}

TEST(EncryptorTest, RoundTrips)
{
    const char* texts[] = {"abc", "你好，买家", "a longer text that spans several AES blocks of sixteen bytes each", "x"};
    for (const char* utf8 : texts)
    {
        const wxString text = wxString::FromUTF8(utf8);
        EXPECT_EQ(Encryptor::DecryptText(Encryptor::EncryptText(text)), text) << utf8;
        EXPECT_EQ(Encryptor::DecryptLogText(Encryptor::EncryptLogText(text)), text) << utf8;
        EXPECT_EQ(Encryptor::EncryptText(text), Encryptor::EncryptText(text)) << "CTR restarts from the IV";
        EXPECT_NE(Encryptor::EncryptText(text), Encryptor::EncryptLogText(text)) << "different keys";
    }
}

TEST(EncryptorTest, Base64HasNoLineBreaks)
{
    const wxString cipher = Encryptor::EncryptText(wxString('x', 500));
    EXPECT_EQ(cipher.find('\n'), wxString::npos);
    // CTR adds no padding, so 500 bytes stay 500. Base64 turns each started group of three into
    // four characters: 167 groups give 668.
    EXPECT_EQ(cipher.length(), 668u);
}

TEST(EncryptorTest, EdgeInputs)
{
    EXPECT_EQ(Encryptor::EncryptText(""), "");
    EXPECT_EQ(Encryptor::DecryptText(""), "");
    // Characters outside the Base64 alphabet are skipped.
    EXPECT_EQ(Encryptor::DecryptText("ex\nye"), "abc");
    // With every character skipped, nothing is left to decrypt.
    EXPECT_EQ(Encryptor::DecryptText("!!!"), "");
    // "////" decrypts to bytes that are not UTF-8: strict conversion answers empty.
    EXPECT_EQ(Encryptor::DecryptText("////"), "");
}

TEST(EncryptorTest, EncryptionKeyIsTheSixteenByteTextKey)
{
    const wxMemoryBuffer key = Encryptor::GetEncryptionKey();
    ASSERT_EQ(key.GetDataLen(), 16u);
    // Checking both ends of the key catches shifted or reversed bytes.
    EXPECT_EQ(static_cast<const unsigned char*>(key.GetData())[0], 0xa7);
    EXPECT_EQ(static_cast<const unsigned char*>(key.GetData())[15], 0x1f);
}
