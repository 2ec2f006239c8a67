/*
 * Runs a vertical slide and a sideways scroll from three timers and paints what they yield. The
 * switch timer, started by StartMarquee, begins a slide; the frame timer then asks for repaints,
 * and the painting itself advances the slide. Once the slide is over, the shown text is measured
 * again and the scroll timer moves it if it is too wide.
 */
#include "MarqueeText.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(MarqueeText, wxWindow);

wxBEGIN_EVENT_TABLE(MarqueeText, wxWindow)
    EVT_TIMER(wxID_ANY, MarqueeText::OnTimer)
    EVT_PAINT(MarqueeText::OnPaint)
    EVT_SIZE(MarqueeText::OnSize)
wxEND_EVENT_TABLE()

MarqueeText::MarqueeText()
{
    Init();
}

MarqueeText::MarqueeText(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void MarqueeText::Init()
{
    slide = MarqueeSlide();
    switchPeriod = DefaultSwitchPeriod;
    framePeriod = DefaultFramePeriod;
}

bool MarqueeText::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    // Without scroll styles GTK gives the window no native bars to hide.
    const long ownStyle = (style & ~(wxBORDER_MASK | wxVSCROLL | wxHSCROLL)) | wxBORDER_NONE;
    if (!wxWindow::Create(parent, id, pos, size, ownStyle, name))
        return false;
    // wxAutoBufferedPaintDC requires this style; OnPaint clears the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The timers share one handler, which tells them apart by their addresses.
    switchTimer.SetOwner(this);
    frameTimer.SetOwner(this);
    scrollTimer.SetOwner(this);
    return true;
}

void MarqueeText::AppendItem(const wxString& text)
{
    slide.Append(text);
}

void MarqueeText::StartMarquee()
{
    switchTimer.Start(switchPeriod, wxTIMER_CONTINUOUS);
    FollowShownText();
}

void MarqueeText::FollowShownText()
{
    const wxString shown = slide.ShownText();
    int width = 0;
    if (!shown.empty())
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        width = dc.GetTextExtent(shown).GetWidth();
    }
    // A text 250 wide in an area 200 wide overflows by 50; a narrower text gives a negative
    // number, which Reset turns into 0.
    scroll.Reset(width - GetClientSize().GetWidth());
    shift = 0;
    if (scroll.Moves() && !slide.IsSliding())
        scrollTimer.Start(framePeriod, wxTIMER_CONTINUOUS);
    else
        scrollTimer.Stop();
}

void MarqueeText::OnSize(wxSizeEvent& event)
{
    event.Skip();
    FollowShownText();
    Refresh();
}

void MarqueeText::SetPeriods(int switchMs, int frameMs)
{
    switchPeriod = switchMs;
    framePeriod = frameMs;
}

void MarqueeText::OnTimer(wxTimerEvent& event)
{
    if (&event.GetTimer() == &scrollTimer)
    {
        // The rests at either end show the same frame: nothing to paint again.
        const int next = scroll.NextFrame();
        if (next != shift)
        {
            shift = next;
            Refresh();
        }
        return;
    }
    if (&event.GetTimer() == &switchTimer)
    {
        // Both lines of a slide are drawn with the same shift, so it goes back to 0 before the
        // slide begins.
        scrollTimer.Stop();
        shift = 0;
        slide.Start();
        // The previous interval: none before the first slide, so its first step comes at once.
        frameTimer.StartOnce();
        return;
    }
    Refresh();
    if (slide.IsSliding())
        frameTimer.StartOnce(framePeriod);
    else
        CallAfter(&MarqueeText::FollowShownText);
}

void MarqueeText::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // NextFrame changes the slide, so a paint with another cause, such as a resize, also moves it
    // on one step.
    for (const MarqueeSlide::Line& line : slide.NextFrame(GetClientSize().GetHeight()))
        dc.DrawText(line.text, -shift, line.y);
}
