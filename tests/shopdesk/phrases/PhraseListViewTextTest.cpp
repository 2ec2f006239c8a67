/*
 * Checks what a phrase's row and its tooltip say for contents of ordinary, limit and extreme
 * length, through the static functions ShownText and ToolTipOf.
 */
#include <gtest/gtest.h>

#include "phrases/PhraseListView.h"

namespace
{
// Counts pieces, not bytes: 39 times "亲" is 39 characters though 117 bytes in UTF-8.
wxString Repeat(const char* piece, size_t times)
{
    wxString text;
    for (size_t i = 0; i < times; ++i)
        text += wxString::FromUTF8(piece);
    return text;
}
} // namespace

TEST(PhraseListViewTextTest, RowsShowAtMost39CharactersAndTooltipsFallBackToTheContent)
{
    struct Case
    {
        const char* name;
        wxString content;
        const char* remark;
        wxString shown;
        wxString toolTip;
    };
    const wxString long20000 = Repeat("长", 20000);
    // 39 characters pass unchanged and 40 become 39 plus "...". The tooltip is the remark where
    // there is one, otherwise the content uncut, as the 40-character case shows.
    const Case cases[] = {
        {"39 shows whole", Repeat("亲", 39), "问候", Repeat("亲", 39), wxString::FromUTF8("问候")},
        {"40 is cut", Repeat("亲", 40), "", Repeat("亲", 39) + "...", Repeat("亲", 40)},
        {"markup stays text", "<b>x</b>", "", "<b>x</b>", "<b>x</b>"},
        {"hostile length", long20000, "r", Repeat("长", 39) + "...", "r"},
        {"empty", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhraseContent phrase("PH-1");
        phrase.SetPhrasecontent(c.content);
        phrase.SetPhraseremark(wxString::FromUTF8(c.remark));
        EXPECT_EQ(PhraseListView::ShownText(c.content), c.shown);
        EXPECT_EQ(PhraseListView::ToolTipOf(phrase), c.toolTip);
    }
}
