/*
 * Checks the marquee as a real window: its creation by class name with the styles it drops, and
 * its slides as they run by themselves under the event loop. Nothing here steps a slide by hand;
 * the second test only watches its state while events are pumped.
 */
#include "MarqueeText.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <functional>

#include "PumpUntil.h"

namespace
{
// Makes the slide public so that a test can ask whether it is running.
class WatchedMarqueeText : public MarqueeText
{
public:
    using MarqueeText::MarqueeText;
    using MarqueeText::Slide;
};
}

TEST(MarqueeTextTest, IsCreatableByNameAndDrawsWithoutBorder)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "marquee");
    wxObject* made = wxCreateDynamicObject("MarqueeText");
    ASSERT_NE(made, nullptr);
    auto* marquee = wxDynamicCast(made, MarqueeText);
    ASSERT_NE(marquee, nullptr);
    // Border and scroll bar are asked for on purpose: Create has to drop both.
    ASSERT_TRUE(marquee->Create(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 20), wxBORDER_SIMPLE | wxVSCROLL));
    EXPECT_TRUE(marquee->HasFlag(wxBORDER_NONE));
    EXPECT_FALSE(marquee->HasFlag(wxVSCROLL));
    EXPECT_EQ(marquee->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    frame->Destroy();
}

TEST(MarqueeTextTest, ASingleTextSlidesInAgainAtEverySwitch)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "marquee", wxPoint(0, 0), wxSize(200, 60));
    // On a panel: a frame would stretch its only child, and a taller window slides longer.
    auto* panel = new wxPanel(frame);
    auto* marquee = new WatchedMarqueeText(panel, wxID_ANY, wxPoint(0, 0), wxSize(160, 20));
    marquee->AppendItem(wxString::FromUTF8("新消息 new message"));
    marquee->SetPeriods(1000, 5);
    frame->Show();
    marquee->StartMarquee();

    // Polled far more often than a slide of eight painted steps takes, which fits well
    // within one switch period.
    int started = 0;
    int finished = 0;
    // Starts as false, so a slide already running at the first poll still counts as started.
    // Comparing each poll with the one before counts a slide once, however many polls see it.
    bool wasSliding = false;
    const bool twoSlides = PumpUntil([&] {
        const bool sliding = marquee->Slide().IsSliding();
        if (sliding && !wasSliding)
            ++started;
        if (!sliding && wasSliding)
            ++finished;
        wasSliding = sliding;
        return finished >= 2;
    });
    EXPECT_TRUE(twoSlides);
    EXPECT_GE(started, 2);
    frame->Destroy();
}
