#include "CombiningMarkRuns.h"
#include "MessageItemTextPart.h"

#include <gtest/gtest.h>

namespace
{
wxString Marks(size_t count, wxUniChar mark = wxUniChar(0x0301))
{
    return wxString(mark, count);
}
}

// Marks on one character are one cluster, shaped whole and never cut by a line break: a buyer's
// letter with 100,000 of them held the history for a second. A run keeps its first 30.
TEST(CombiningMarkRunsTest, ARunOfMarksKeepsItsFirstThirtyAndOtherTextStaysAsItIs)
{
    const size_t most = CombiningMarkRuns::MaxRun;
    struct Case
    {
        const char* what;
        wxString text;
        wxString shown;
    };
    const Case cases[] = {
        {"a letter under 100,000 accents", "a" + Marks(100000), "a" + Marks(most)},
        {"two long runs, each bounded", "x" + Marks(40) + "y" + Marks(45, wxUniChar(0x0489)) + "z",
         "x" + Marks(most) + "y" + Marks(most, wxUniChar(0x0489)) + "z"},
        {"a run of exactly the bound", "b" + Marks(most), "b" + Marks(most)},
        {"Devanagari with its vowel signs", wxString::FromUTF8("क्षत्रिय"), wxString::FromUTF8("क्षत्रिय")},
        {"a keycap and an emoji with its variation selector", wxString::FromUTF8("1️⃣ ❤️"),
         wxString::FromUTF8("1️⃣ ❤️")},
        {"nothing", wxString(), wxString()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CombiningMarkRuns::Bound(c.text), c.shown) << c.what;
        // As the history's text parts keep a buyer's text, whole or appended.
        MessageItemTextPart part(c.text, false);
        EXPECT_EQ(part.GetText(), c.shown) << c.what;
        MessageItemTextPart joined(wxString(), false);
        joined.AppendText(c.text);
        EXPECT_EQ(joined.GetText(), c.shown) << c.what;
    }
}
