/*
 * Checks the request addresses for importing and exporting phrase sheets, and the size limits on a
 * file to import. The addresses are compared as whole strings, so the order of the parameters and
 * the encoding of their values count too.
 */
#include <gtest/gtest.h>

#include "UserInfo.h"
#include "phrases/PhraseImportDialog.h"
#include "phrases/PhraseSheetAddress.h"

namespace
{
// The group id and the token hold a space, "&", "/" and "=", which would break the query if they
// weren't encoded.
std::shared_ptr<UserInfo> SheetUser(bool admin)
{
    auto user = std::make_shared<UserInfo>("demo@im.korvex.test");
    user->SetTypePersonal("0");
    user->SetForeignPersonal("10086");
    user->SetTypeGroup("1");
    user->SetForeignGroup("7 & 8");
    user->SetIsAdmin(admin);
    user->SetIMToken("tok/en=1");
    return user;
}
} // namespace

TEST(PhraseSheetAddressTest, TheImportGoesToTheTeamOnlyForAnAdministratorWhoChoseIt)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<UserInfo> user;
        bool team;
        bool override;
        const char* query;
    };
    // The team choice counts only together with the administrator flag; otherwise the personal
    // type and id are sent. With no user, type and id are both 1 and the token is left blank.
    const Case cases[] = {
        {"personal, replace", SheetUser(false), false, true,
         "phraseType=0&phraseForeign=10086&isOverride=1&api-version=2&im_token=tok%2Fen%3D1"},
        {"team chosen by someone who is no administrator", SheetUser(false), true, false,
         "phraseType=0&phraseForeign=10086&isOverride=0&api-version=2&im_token=tok%2Fen%3D1"},
        {"team chosen by an administrator", SheetUser(true), true, false,
         "phraseType=1&phraseForeign=7%20%26%208&isOverride=0&api-version=2&im_token=tok%2Fen%3D1"},
        {"nobody signed in", nullptr, true, true, "phraseType=1&phraseForeign=1&isOverride=1&api-version=2&im_token="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PhraseSheetAddress::Import(c.user, c.team, c.override),
                  wxString("im/phrasegroup/importExcelPhrase?") + c.query);
    }
}

TEST(PhraseSheetAddressTest, TheExportNamesItsSourceAndEncodesEveryValue)
{
    // Characters outside ASCII are encoded byte by byte in UTF-8, so "令" becomes %E4%BB%A4.
    EXPECT_EQ(PhraseSheetAddress::Export("1", "a b", wxString::FromUTF8("令牌&")),
              "im/phrasegroup/exportExcelPhrase?phraseType=1&phraseForeign=a%20b&api-version=2&im_token=%E4%BB%A4%E7%89%8C%26");
}

TEST(PhraseSheetAddressTest, OnlyAFileOfOneByteToOneMebibyteCanBeImported)
{
    struct Case
    {
        wxULongLong size;
        const char* refusal;
    };
    // Both sides of each limit: 0 and 1, then 1048576 (1024 * 1024) and one more. wxULongLong(1,
    // 0) has a high word of 1 and a low word of 0, 4294967296 bytes; cut to 32 bits it would pass
    // for an empty file and get the wrong message.
    const Case cases[] = {
        {0, "文件内容不能为空!"},
        {1, ""},
        {1048576, ""},
        {1048577, "文件大小不能超出1MB!"},
        {wxULongLong(1, 0), "文件大小不能超出1MB!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size.ToString());
        EXPECT_EQ(PhraseImportDialog::RefusalOf(c.size), wxString::FromUTF8(c.refusal));
    }
}
