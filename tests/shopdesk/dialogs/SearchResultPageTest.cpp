/*
 * Checks how search hits become the HTML of the results page. JSON goes through the same result
 * class that parses a search reply, the users it yields go to Render, and templates with visible
 * markers show which value landed in which slot. Fill, AvatarAddress and SelectedJidOf, the
 * smaller rules around the page, are also checked directly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../delegates/ReplyFeeder.h"
#include "SearchContactMessageResult.h"
#include "UserInfo.h"
#include "dialogs/SearchResultPage.h"

namespace
{

// Templates that show every value between markers, so a case reads what went where.
const SearchResultPage::Templates MarkedTemplates{"[%s|%d|%s]", "<%s;%s;%s;%s;%s;%s>", ""};

// Hits as the search reply's parser makes them: (JID, nickname, id type, has order).
std::vector<std::shared_ptr<UserInfo>> Hits(const std::string& hitsJson)
{
    SearchContactMessageResult result;
    ReplyFeeder::Im(result, hitsJson);
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros only work in functions that return
    // void.
    EXPECT_TRUE(result.IsHttpOk()) << hitsJson;
    return result.GetUsers();
}

// The values are pasted into the JSON as they are, so a caller must already have escaped quotes
// and backslashes in them.
std::string Hit(const std::string& jid, const std::string& nickname, int idType, bool hasOrder)
{
    return R"({"userJid":")" + jid + R"(","userNickname":")" + nickname + R"(","userName":"u","userIdtype":)" +
           std::to_string(idType) + R"(,"hasOrder":)" + (hasOrder ? "true" : "false") + "}";
}
} // namespace

TEST(SearchResultPageTest, FillPutsEachValueInOnceAndInOrder)
{
    struct Case
    {
        const char* format;
        std::vector<wxString> values;
        const char* filled;
    };
    // %s and %d both take the next value as text, and %% gives one percent sign. A missing value
    // leaves its slot empty, a surplus one is ignored, and any other % stays. An inserted value is
    // not scanned again, so "%s%d%%" comes out unchanged.
    const Case cases[] = {
        {"a%sb%dc%s", {"1", "2", "3"}, "a1b2c3"},
        {"width:100%%;%s", {"x"}, "width:100%;x"},
        {"%s and %s", {"only"}, "only and "},
        {"%s", {"%s%d%%"}, "%s%d%%"},
        {"50%x %", {}, "50%x %"},
        {"", {"unused"}, ""},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(SearchResultPage::Fill(entry.format, entry.values), entry.filled) << entry.format;
}

TEST(SearchResultPageTest, AtMostThreeHitsDoNotScroll)
{
    // The same hit is repeated on purpose: equal hits are counted one by one and not merged.
    const std::string one = Hit("a@im.korvex.test", "A", 1, false);
    const std::vector<std::shared_ptr<UserInfo>> three = Hits("[" + one + "," + one + "," + one + "]");
    const std::vector<std::shared_ptr<UserInfo>> four = Hits("[" + one + "," + one + "," + one + "," + one + "]");
    EXPECT_TRUE(SearchResultPage::Render(MarkedTemplates, three, "").StartsWith("[scroll='no'|3|"));
    EXPECT_TRUE(SearchResultPage::Render(MarkedTemplates, four, "").StartsWith("[|4|"));
}

TEST(SearchResultPageTest, EachContactShowsItsNameJidAvatarAndOrderAndTheSelectedOneIsOn)
{
    const std::vector<std::shared_ptr<UserInfo>> hits =
        Hits("[" + Hit("buyer@im.korvex.test", "演示买家", 1, true) + "," + Hit("x_4@im.korvex.test", "其他", 4, false) + "]");
    const wxString page = SearchResultPage::Render(MarkedTemplates, hits, "buyer@im.korvex.test");
    // The address depends on the installation folder, so the expected page takes it from the
    // function itself, and the two checks below pin down its start and end.
    const wxString buyerAvatar = SearchResultPage::AvatarAddress(1);
    EXPECT_TRUE(buyerAvatar.StartsWith("file:///")) << buyerAvatar;
    EXPECT_TRUE(buyerAvatar.EndsWith("/images/head_buyer.jpg")) << buyerAvatar;
    // The slots are the selection mark, name, JID, avatar, name again and order note. The second
    // contact is not selected, has id type 4 and no order, so its first, fourth and last slots are
    // empty.
    EXPECT_EQ(page, "[scroll='no'|2|<on;" + wxString::FromUTF8("演示买家") + ";buyer@im.korvex.test;" + buyerAvatar + ";" +
                        wxString::FromUTF8("演示买家") + ";" + wxString::FromUTF8("有订单") + "><;" + wxString::FromUTF8("其他") +
                        ";x_4@im.korvex.test;;" + wxString::FromUTF8("其他") + ";>]");
}

TEST(SearchResultPageTest, MarkupInNamesAndJidsIsEscaped)
{
    // After C++ and JSON unescaping the JID reads o'neil"<b>@im.korvex.test, with both kinds of
    // quote and a tag in it.
    const std::vector<std::shared_ptr<UserInfo>> hits =
        Hits("[" + Hit("o'neil\\\"<b>@im.korvex.test", "<img src=x onerror=alert(1)>", 1, false) + "]");
    const wxString page = SearchResultPage::Render(MarkedTemplates, hits, "");
    EXPECT_FALSE(page.Contains("<img")) << page;
    EXPECT_FALSE(page.Contains("o'neil")) << page;
    EXPECT_FALSE(page.Contains("\"<b>")) << page;
    EXPECT_TRUE(page.Contains("&lt;img")) << page;
}

TEST(SearchResultPageTest, AnAvatarOnlyForBuyersSellersAndService)
{
    for (int idType : {1, 2, 3})
        EXPECT_TRUE(SearchResultPage::AvatarAddress(idType).StartsWith("file:///")) << idType;
    for (int idType : {0, 4, -1})
        EXPECT_TRUE(SearchResultPage::AvatarAddress(idType).empty()) << idType;
}

TEST(SearchResultPageTest, ASelectionNamesTheJidAfterTheFirstColon)
{
    // Without a colon the whole text is the JID; later colons belong to it.
    EXPECT_EQ(SearchResultPage::SelectedJidOf("contact:buyer@im.korvex.test"), "buyer@im.korvex.test");
    EXPECT_EQ(SearchResultPage::SelectedJidOf("buyer@im.korvex.test"), "buyer@im.korvex.test");
    EXPECT_EQ(SearchResultPage::SelectedJidOf("a:b:c"), "b:c");
}
