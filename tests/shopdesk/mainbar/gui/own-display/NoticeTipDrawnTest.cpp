// The notice tips as the screen shows them, on a display of their own that no other case's
// window covers. Each case runs in a process of its own: the first tip of a process is the
// one that starts the web engine.
#include "../NoticeModulesTest.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace std::chrono_literals;

namespace
{
// What the X server shows of a rectangle of the screen: wx's and GTK's own readings of the
// screen leave out a web view's window.
class ScreenArea
{
public:
    explicit ScreenArea(const wxRect& area) : area_(area)
    {
        Display* display = XOpenDisplay(nullptr);
        XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                                  static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                pixels_.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        XCloseDisplay(display);
    }

    wxColour At(int x, int y) const
    {
        const unsigned long pixel = pixels_[static_cast<size_t>(y * area_.width + x)];
        return wxColour((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
    }

    // Pixels of the band of rows [top, bottom) that are plainly darker than the page's white.
    int InkedIn(int top, int bottom) const
    {
        int inked = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < area_.width; ++x)
                inked += At(x, y).Red() < 200 || At(x, y).Green() < 200 ? 1 : 0;
        return inked;
    }

private:
    wxRect area_;
    std::vector<unsigned long> pixels_;
};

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
        inked = shown.InkedIn(SentenceTop, SentenceBottom);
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
