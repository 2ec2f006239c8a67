// The notice tips as the screen shows them, on a display of their own that no other case's
// window covers. Each case runs in a process of its own: the first tip of a process is the
// one that starts the web engine.
#include "../NoticeModulesTest.h"

#include "ScreenArea.h"

using namespace std::chrono_literals;

namespace
{
// Pixels of the band of rows [top, bottom) that are plainly darker than the page's white.
int InkedIn(const ScreenArea& shown, int width, int top, int bottom)
{
    int inked = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            inked += shown.At(x, y).Red() < 200 || shown.At(x, y).Green() < 200 ? 1 : 0;
    return inked;
}

// The summary page's rows, from the tip's top: a 2-pixel gap, the 26-pixel red bar, then the
// sentence with its count.
constexpr int BarMiddle = 2 + 13;
constexpr int SentenceTop = 2 + 26 + 6;
constexpr int SentenceBottom = 2 + 26 + 40;

bool RedBar(const wxColour& colour)
{
    return colour.Red() > 200 && colour.Green() < 90 && colour.Blue() < 90;
}
} // namespace

class NoticeTipDrawnTest : public NoticeModulesTest
{
};

// The page draws its red bar at once and its sentence once the program gave it the count. The
// session's first tip waits for the web engine to start: it must still show its sentence within
// the real auto-close time, and never stand as a bar without it.
TEST_F(NoticeTipDrawnTest, TheFirstLocalTipOfAProcessShowsItsSentenceForItsWholeShowing)
{
    tipMilliseconds = 3000;
    LogIn();
    PushNotices({"n-1", "n-2"});
    Pushes()->Tick();
    MessageLocalTipsDialog* tip = Pushes()->GetLocalTip();
    ASSERT_TRUE(PumpUntil([&] { return tip->IsShown(); }, 30s));
    int barsWithoutSentence = 0;
    int sentences = 0;
    wxColour bar;
    int inked = 0;
    PumpUntil([&] {
        if (!tip->IsShown())
            return true;
        const ScreenArea shown(tip->GetScreenRect());
        bar = shown.At(MessageTipDialogGui::TipSize.x / 2, BarMiddle);
        inked = InkedIn(shown, MessageTipDialogGui::TipSize.x, SentenceTop, SentenceBottom);
        // A sample taken as the tip hid may show what lies under it.
        if (!tip->IsShown() || !RedBar(bar))
            return false;
        if (inked > 20)
            ++sentences;
        else
            ++barsWithoutSentence;
        return false;
    }, 30s);
    EXPECT_GT(sentences, 0) << "the tip never showed its sentence; last bar " << bar.GetAsString(wxC2S_HTML_SYNTAX)
                            << ", " << inked << " inked pixels";
    EXPECT_EQ(barsWithoutSentence, 0) << "the tip stood as a bar without its sentence";
}
