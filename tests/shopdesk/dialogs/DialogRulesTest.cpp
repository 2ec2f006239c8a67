/*
 * Checks the fixed rules behind several dialogs without opening a window: notice and timer
 * periods, the height of a prompt, the shortening of a long path, and the script and address
 * helpers of WebPage. Every call goes straight to a class and not to a dialog object, so the cases
 * share no state and need no order.
 */
#include <gtest/gtest.h>

#include "dialogs/OptimizeDirDialog.h"
#include "dialogs/UserInputTitleDialogGui.h"
#include "dialogs/UserProgressDialog.h"
#include "dialogs/UserTipDialog.h"
#include "dialogs/UserTipTitleDialog.h"
#include "dialogs/WebPage.h"

namespace
{
} // namespace

TEST(DialogPeriods, AreTheOnesTheCallersOfTheBoxesRelyOn)
{
    EXPECT_EQ(UserTipDialog::BriefNoticeMs, 1000);
    EXPECT_EQ(UserTipDialog::NoticeMs, 3000);
    EXPECT_EQ(UserTipTitleDialog::DotPeriodMs, 1000);
    EXPECT_EQ(UserTipTitleDialog::ReconnectedHideMs, 3000);
    EXPECT_EQ(UserProgressDialog::PulsePeriodMs, 10);
}

TEST(PromptHeight, GivesSixteenPixelsPerStartedLineOfThirtyShownCharacters)
{
    // The heights fit 16 * (length / 30 + 1) in whole-number division: 29 gives 16, 30 already
    // gives 32 and 61 gives 48. A line that is exactly full therefore counts as starting the next
    // one.
    const struct
    {
        int length;
        int height;
    } cases[] = {{0, 16}, {29, 16}, {30, 32}, {59, 32}, {61, 48}};
    for (const auto& c : cases)
        EXPECT_EQ(UserInputTitleDialogGui::PromptHeight(wxString('x', c.length)), c.height) << c.length;
    // Markup and entities count as what they show.
    EXPECT_EQ(UserInputTitleDialogGui::PromptHeight("<font color='#ff0000'>" + wxString('x', 29) + "</font>"), 16);
    // The entity is one shown character and brings 29 up to 30, hence two lines. If it counted as
    // nothing, the height would stay 16.
    EXPECT_EQ(UserInputTitleDialogGui::PromptHeight(wxString('x', 29) + "&lt;"), 32);
    // Eleven characters but 33 bytes in UTF-8; counting bytes would give 32.
    EXPECT_EQ(UserInputTitleDialogGui::PromptHeight(wxString::FromUTF8("将买家「小明」转接给您")), 16);
    // Each line break of the page starts a line, whatever the length before it.
    EXPECT_EQ(UserInputTitleDialogGui::PromptHeight("a</br><font>b<br />c</font>"), 48);
    // The 30 characters before the break take two lines on their own and the break starts a third:
    // 3 * 16 = 48.
    EXPECT_EQ(UserInputTitleDialogGui::PromptHeight(wxString('x', 30) + "<BR>y"), 48);
}

TEST(ShortenedPath, KeepsTheLastThirtySevenCharactersOfALongerPath)
{
    const wxString forty = "/home/merchant/exports/phrases/2026-12-1";
    ASSERT_EQ(forty.length(), 40u);
    // The first three characters, "/ho", give way to the three dots, so the result is 40 long
    // again.
    EXPECT_EQ(OptimizeDirDialog::ShortenedPath(forty), "..." + forty.Right(37));
    const wxString thirtySeven = forty.Right(37);
    EXPECT_EQ(OptimizeDirDialog::ShortenedPath(thirtySeven), thirtySeven);
    EXPECT_EQ(OptimizeDirDialog::ShortenedPath(""), "");
}

TEST(WebPageJsonString, EncodesTextSoAScriptCallGetsItWhole)
{
    EXPECT_EQ(WebPage::JsonString("plain"), "\"plain\"");
    EXPECT_EQ(WebPage::JsonString("'\"\\"), "\"'\\\"\\\\\"");
    EXPECT_EQ(WebPage::JsonString("a\nb\r\t"), "\"a\\nb\\r\\t\"");
    // With < written as an escape, an HTML parser finds no closing script tag inside the literal,
    // while JavaScript still reads the same character.
    EXPECT_EQ(WebPage::JsonString("</script>"), "\"\\u003c/script>\"");
    // Older JavaScript engines treat these two separators as line ends, which would break a string
    // literal.
    EXPECT_EQ(WebPage::JsonString(wxString(wxUniChar(0x2028)) + wxUniChar(0x2029)), "\"\\u2028\\u2029\"");
    EXPECT_EQ(WebPage::JsonString(wxString(wxUniChar(1))), "\"\\u0001\"");
    EXPECT_EQ(WebPage::JsonString(wxString::FromUTF8("买家")), wxString::FromUTF8("\"买家\""));
    EXPECT_EQ(WebPage::ScriptCall("Tip.init", {"a", "b'c"}), "Tip.init(\"a\", \"b'c\");");
    EXPECT_EQ(WebPage::ScriptCall("MsgCenter.ready", {}), "MsgCenter.ready();");
}

TEST(WebPageSamePage, ComparesSchemeHostPortAndPathOnly)
{
    // Query and fragment do not count, and a missing port means the scheme's default, 80 or 443.
    // Hosts are compared as names, so localhost differs from 127.0.0.1. Two empty addresses are
    // not the same page.
    const struct
    {
        const char* address;
        const char* other;
        bool same;
    } cases[] = {
        {"http://127.0.0.1:8080/tip.html", "http://127.0.0.1:8080/tip.html?id=1#top", true},
        {"HTTP://Example.com/msg.html", "http://example.com:80/msg.html", true},
        {"https://example.com/msg.html", "https://example.com:443/msg.html", true},
        {"http://127.0.0.1:8080/tip.html", "http://127.0.0.1:8081/tip.html", false},
        {"http://127.0.0.1:8080/tip.html", "https://127.0.0.1:8080/tip.html", false},
        {"http://127.0.0.1:8080/tip.html", "http://127.0.0.1:8080/other.html", false},
        {"http://127.0.0.1:8080/tip.html", "http://localhost:8080/tip.html", false},
        {"file:///opt/shopdesk/resources/a.html", "file:///opt/shopdesk/resources/a.html", true},
        {"file:///opt/shopdesk/resources/a.html", "file:///opt/shopdesk/resources/b.html", false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebPage::SamePage(c.address, c.other), c.same) << c.address << " vs " << c.other;
}
