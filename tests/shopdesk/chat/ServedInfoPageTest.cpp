/*
 * Checks how the details of a buyer's earlier service become an HTML page. Values turns a record
 * and the chat peer into a fixed number of strings, and Fill puts such strings into the template's
 * placeholders purely by position. The order of the values is therefore a contract with the
 * template. SourceLink makes the link that ends up among those values. Text from outside has to be
 * escaped before Fill, which inserts values unchanged.
 */
#include <gtest/gtest.h>

#include "ServiceServeInfo.h"
#include "UserInfo.h"
#include "chat/info/ServedInfoPage.h"

namespace
{
// The nick name holds an ampersand so that escaping shows in the values made from it.
ServiceServeInfo ServedRecord(const wxString& source)
{
    ServiceServeInfo info;
    info.SetOk(true);
    info.SetUserJid("buyer@im.korvex.test");
    info.SetPhoneNumber("139****5678");
    info.SetClient("ANDROID");
    info.SetLastServiceNickName("a&b");
    info.SetLastServiceTime("2天前");
    info.SetIsRedLastServerTime(1);
    info.SetServiceSource(source);
    return info;
}
}

TEST(ServedInfoPageTest, StaffPeersHideTheBuyerRowsAndEveryOutsideTextIsEscaped)
{
    struct Case
    {
        const char* jid;
        const char* staffOnly;
    };
    // One buyer and two staff addresses, told apart by the prefixes 2_ and 3_.
    for (const Case& row : {Case{"buyer@im.korvex.test", ""}, Case{"2_shop@im.korvex.test", "hidden"},
                            Case{"3_staff@im.korvex.test", "hidden"}})
    {
        UserInfo peer(row.jid);
        peer.SetNickName("<b>x</b>");
        const std::vector<wxString> values = ServedInfoPage::Values(ServedRecord("https://a.test/?q=1"), peer);
        ASSERT_EQ(values.size(), ServedInfoPage::ValueCount);
        // Indexes count from zero while the failure text counts from one. These five are hidden
        // for this record whoever the peer is; the next three depend on the peer.
        for (size_t index : {2u, 5u, 9u, 13u, 18u})
            EXPECT_EQ(values[index], "hidden") << row.jid << " value " << index + 1;
        for (size_t index : {7u, 11u, 16u})
            EXPECT_EQ(values[index], row.staffOnly) << row.jid << " value " << index + 1;
        EXPECT_EQ(values[1], "&lt;b&gt;x&lt;/b&gt;") << row.jid;
        EXPECT_EQ(values[10], "a&amp;b");
        EXPECT_EQ(values[12], "a&amp;b");
        EXPECT_EQ(values[14], "red");
        EXPECT_EQ(values[17], "<a href='https://a.test/?q=1' target='_blank'>https://a.test/?q=1</a>");
    }
}

TEST(ServedInfoPageTest, ASourceWithMarkupGivesNoLink)
{
    // An angle bracket anywhere, or an empty source, gives no link at all; a quote is merely
    // escaped, so it cannot end the href attribute early.
    for (const char* source : {"<script>x</script>", "a>b", "", "<"})
        EXPECT_EQ(ServedInfoPage::SourceLink(wxString::FromUTF8(source)), "") << source;
    EXPECT_EQ(ServedInfoPage::SourceLink("it's"), "<a href='it&apos;s' target='_blank'>it&apos;s</a>");
}

TEST(ServedInfoPageTest, TheTemplateTakesValuesInOrderAndKeepsEveryOtherCharacter)
{
    struct Case
    {
        const char* pageTemplate;
        std::vector<wxString> values;
        const char* page;
    };
    // Missing values become empty text, so three placeholders with one value leave two trailing
    // blanks. Only %s and %% are special; %d and a lone % at the end stay.
    const std::vector<Case> cases = {
        {"<p>%s|%s</p>", {"a", "b"}, "<p>a|b</p>"},
        {"100%% %s", {"x"}, "100% x"},
        {"%s %s %s", {"only"}, "only  "},
        {"%d %", {"x"}, "%d %"},
        // A value that looks like a placeholder stays as it is.
        {"%s and %s", {"%s", "%%"}, "%s and %%"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(ServedInfoPage::Fill(row.pageTemplate, row.values), row.page) << row.pageTemplate;
}
