/*
 * Looks up emoji by code, name and grid key through the one shared EmojiProvider, in a folder
 * where no picture can be loaded. Lookups answer from the table alone, so they must work without
 * bitmaps, and what is unknown gives an empty string, false or an invalid bitmap.
 */
#include "EmojiProvider.h"
#include "EmojiTable.h"

#include <gtest/gtest.h>
#include <wx/log.h>

// The test runs in a fresh folder without "images/emojis": every picture fails to load.
namespace
{
// The log is silenced only while this function runs, which keeps the failed picture loads of the
// first Instance call out of the test output.
EmojiProvider* EmojisWithoutPictures()
{
    wxLogNull quiet;
    return EmojiProvider::Instance();
}
}

TEST(EmojiProviderTest, NamesAndCodesMatchExactly)
{
    EmojiProvider* emojis = EmojisWithoutPictures();
    EXPECT_EQ(emojis->GetEmojiName("0309"), "ok");
    EXPECT_EQ(emojis->GetEmojiName("0101"), wxString::FromUTF8("微笑"));
    EXPECT_EQ(emojis->GetEmojiId("ok"), "0309");
    // Case matters and the whole name must match: "OK" finds nothing, although "ok" and a longer
    // name ending in "OK" both exist.
    EXPECT_EQ(emojis->GetEmojiId("OK"), "");
    EXPECT_EQ(emojis->GetEmojiId(wxString::FromUTF8("萌OK")), "0501");
    EXPECT_EQ(emojis->GetEmojiId(""), "");
    for (const char* unknown : {"0111", "101", "", "0607", "01010"})
    {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(emojis->IsValidCell(unknown));
        EXPECT_EQ(emojis->GetEmojiName(unknown), "");
        EXPECT_FALSE(emojis->GetEmojiBitmap(unknown, true).IsOk());
    }
}

TEST(EmojiProviderTest, GridKeysAreRowThenColumnWithoutPadding)
{
    EmojiProvider* emojis = EmojisWithoutPictures();
    // A key is one digit for the row and one for the column: "14" is row 1, column 4. "50" lies
    // past the last row, and "014" fails because of its padding.
    const std::pair<const char*, const char*> cases[] = {
        {"00", "0501"}, {"09", "0510"}, {"13", "0604"}, {"14", "0101"}, {"49", "0406"},
        {"50", ""},     {"5", ""},      {"", ""},       {"-1-1", ""},   {"014", ""}};
    for (const auto& [key, code] : cases)
        EXPECT_EQ(emojis->GetEmojiCodeByLoc(key), code) << key;
}

TEST(EmojiProviderTest, WithoutPicturesEveryEmojiIsStillValidAndNamedButHasNoBitmap)
{
    EmojiProvider* emojis = EmojisWithoutPictures();
    ASSERT_EQ(EmojiTable::Entries().size(), 50u);
    for (const EmojiTableEntry& entry : EmojiTable::Entries())
    {
        SCOPED_TRACE(entry.code);
        EXPECT_TRUE(emojis->IsValidCell(entry.code));
        // Each name leads back to its own code, so no two emoji share a name.
        EXPECT_EQ(emojis->GetEmojiId(emojis->GetEmojiName(entry.code)), entry.code);
        EXPECT_EQ(emojis->GetEmojiCodeByLoc(wxString::Format("%d%d", entry.row, entry.column)), entry.code);
        EXPECT_FALSE(emojis->GetEmojiBitmap(entry.code, true).IsOk());
        EXPECT_FALSE(emojis->GetEmojiBitmap(entry.code, false).IsOk());
    }
}
