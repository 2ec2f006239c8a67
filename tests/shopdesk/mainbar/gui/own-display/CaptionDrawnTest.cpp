// The bar's caption as the screen shows it, on a display no other case's window covers.
#include "../MainBarHelpers.h"
#include "ScreenArea.h"
#include "ThemeProvider.h"

namespace
{
constexpr int CaptionHeight = 28;
// The title icon sits at the caption's left end; the avatar starts further right.
constexpr int IconColumns = 48;

bool IconBlue(const wxColour& colour)
{
    return colour.Blue() > 150 && colour.Red() < 80;
}

int IconPixelsIn(const ScreenArea& shown, int top, int bottom)
{
    int found = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < IconColumns; ++x)
            found += IconBlue(shown.At(x, y)) ? 1 : 0;
    return found;
}

// The title icon stands whole inside the caption, the caption's colour above and below it: one
// as high as the caption is cut by the white row below and loses its rounded corners.
TEST_F(MainBarTest, TheTitleIconStandsInsideTheCaption)
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    ASSERT_NE(nullptr, bar);
    wxUIActionSimulator().MouseMove(wxPoint(900, 600));
    Dispatch(BAR_CMD_SHOW);
    bar->Move(200, 300);
    const wxColour caption = ThemeProvider::Instance()->GetColor(ThemeColour::CaptionRed);
    int inCaption = 0;
    int edgeRows = 0;
    ASSERT_TRUE(PumpUntil([&] {
        const wxRect area = bar->GetScreenRect();
        if (area.GetTopLeft() != wxPoint(200, 300))
            return false;
        const ScreenArea shown(wxRect(area.GetTopLeft(), wxSize(area.width, CaptionHeight)));
        if (shown.At(area.width / 2, CaptionHeight / 2) != caption)
            return false;
        inCaption = IconPixelsIn(shown, 0, CaptionHeight);
        edgeRows = IconPixelsIn(shown, 0, 1) + IconPixelsIn(shown, CaptionHeight - 1, CaptionHeight);
        return inCaption > 0;
    })) << "the caption with its icon was never drawn";
    EXPECT_EQ(0, edgeRows) << "icon pixels on the caption's first or last row (" << inCaption << " in all)";
}
} // namespace
