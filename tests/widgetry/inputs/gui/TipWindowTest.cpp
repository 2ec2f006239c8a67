/*
 * Checks how a tip popup gets its size from text, paddings and border, first with fixed character
 * metrics and then with the window's real font. Each test builds its tips on a frame that the
 * fixture creates beforehand and destroys afterwards. The last test makes the tip by class name
 * and looks at its type and styles before it is shown.
 */
#include "FixedTextMeasurer.h"
#include "TipWindow.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

class TipWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "tips"); }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
};

TEST_F(TipWindowTest, FitsPaddingsBorderAndText)
{
    struct FitCase
    {
        const char* text;
        int paddings[4];
        int border;
        wxSize expected;
    };
    // Fixed metrics: 6 x 12 pixels per character, 12 pixels high even when empty.
    const FitCase cases[] = {
        {"abcd", {10, 10, 10, 10}, 1, wxSize(46, 34)},
        {"abcd", {1, 2, 3, 4}, 2, wxSize(32, 22)},
        {"", {10, 10, 10, 10}, 1, wxSize(22, 34)},
        {"abcdefghij", {0, 0, 0, 0}, 0, wxSize(60, 12)},
    };
    for (const FitCase& fit : cases)
    {
        SCOPED_TRACE(fit.text);
        auto* tip = new TipWindow(frame);
        // The first and third paddings add to the width, the second and fourth to the height.
        // Second case: 24 + (1 + 3) + 2 * 2 = 32 wide and 12 + (2 + 4) + 2 * 2 = 22 high.
        tip->SetPaddings(fit.paddings[0], fit.paddings[1], fit.paddings[2], fit.paddings[3]);
        tip->SetBorderWidth(fit.border, 5.0);
        tip->SetTip(fit.text);
        EXPECT_EQ(tip->FitSize(FixedTextMeasurer()), fit.expected);
        tip->Destroy();
    }
}

TEST_F(TipWindowTest, SetTipSizesTheWindowToItsTextInItsFont)
{
    auto* tip = new TipWindow(frame);
    tip->SetFont(wxFontInfo(14));
    const wxString text = wxString::FromUTF8("已复制到剪贴板 copied");
    tip->SetTip(text);
    wxMemoryDC dc;
    dc.SetFont(tip->GetFont());
    const wxSize extent = dc.GetTextExtent(text);
    // Without any setter called, paddings take 20 and the border 2 in each direction; zero
    // paddings below leave just the 2.
    EXPECT_EQ(tip->GetSize(), extent + wxSize(22, 22));

    // Changed paddings count only from the next text on.
    tip->SetPaddings(0, 0, 0, 0);
    EXPECT_EQ(tip->GetSize(), extent + wxSize(22, 22));
    tip->SetTip(text);
    EXPECT_EQ(tip->GetSize(), extent + wxSize(2, 2));
}

TEST_F(TipWindowTest, IsCreatableByNameAsATransientShapedPopup)
{
    wxObject* made = wxCreateDynamicObject("TipWindow");
    ASSERT_NE(made, nullptr);
    auto* tip = wxDynamicCast(made, TipWindow);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->Create(frame));
    EXPECT_TRUE(tip->IsKindOf(wxCLASSINFO(wxPopupWindow)));
    EXPECT_TRUE(tip->HasExtraStyle(wxWS_EX_TRANSIENT));
    EXPECT_TRUE(tip->HasFlag(wxFRAME_SHAPED));
    EXPECT_FALSE(tip->IsShown());
    tip->Destroy();
}
