#include "PubTools.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <vector>

namespace
{
constexpr int CanvasWidth = 400;
constexpr int CanvasHeight = 30;

// `text` drawn as a caption or a label draws it: one DrawText, the direction left to the toolkit.
wxImage Drawn(const wxString& text)
{
    wxBitmap canvas(CanvasWidth, CanvasHeight, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFontInfo(12).FaceName("Sans"));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 0, 0);
    }
    return canvas.ConvertToImage();
}

int NameWidth(const wxString& name)
{
    wxBitmap canvas(1, 1, 24);
    wxMemoryDC dc(canvas);
    dc.SetFont(wxFontInfo(12).FaceName("Sans"));
    return dc.GetTextExtent(name).GetWidth();
}

int Darkness(const wxImage& image, int x, int y)
{
    return 255 * 3 - image.GetRed(x, y) - image.GetGreen(x, y) - image.GetBlue(x, y);
}

// Which of the columns [0, width) hold ink. A line's other characters may move its baseline
// (a CJK font is taller), so columns are compared, not pixels.
std::vector<bool> InkedColumns(const wxImage& image, int width)
{
    std::vector<bool> inked(static_cast<size_t>(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < CanvasHeight; ++y)
            if (Darkness(image, x, y) > 150)
                inked[static_cast<size_t>(x)] = true;
    return inked;
}

// Whether both pictures show their ink in the same columns of [0, width), but for smoothing.
bool SameStart(const wxImage& a, const wxImage& b, int width)
{
    const std::vector<bool> first = InkedColumns(a, width);
    const std::vector<bool> second = InkedColumns(b, width);
    int inked = 0;
    int differing = 0;
    for (size_t x = 0; x < first.size(); ++x)
    {
        inked += first[x] || second[x] ? 1 : 0;
        differing += first[x] != second[x] ? 1 : 0;
    }
    return inked > 10 && differing <= inked / 10;
}
} // namespace

// A sentence that starts with an Arabic or Hebrew name keeps its own direction: the name is
// drawn first, at the left, and the words after it follow it, as they do after a Latin name.
// Left bare, the name's letters turn the whole line right to left and "：在线" comes first.
TEST(IsolatedNameDrawTest, ANameStartingASentenceStaysInItsPlace)
{
    const wxString tail = wxString::FromUTF8("：在线   正在输入...");
    for (const char* utf8 : {"محمد العربي", "שלום עולם", "Shop 小店"})
    {
        const wxString name = wxString::FromUTF8(utf8);
        const wxString isolated = PubTools::IsolatedName(name);
        const int width = NameWidth(isolated) - 1;
        ASSERT_GT(width, 10) << utf8;
        EXPECT_TRUE(SameStart(Drawn(isolated + tail), Drawn(isolated), width)) << utf8;
    }
    // The toolkit does turn a bare right-to-left name's sentence around: the check above can fail.
    const wxString bare = wxString::FromUTF8("שלום עולם");
    EXPECT_FALSE(SameStart(Drawn(bare + tail), Drawn(bare), NameWidth(bare) - 1));
}
