#pragma once

#include "MarqueeScroll.h"
#include "MarqueeSlide.h"

#include <wx/timer.h>
#include <wx/window.h>

// A one-line text area cycling through texts: every switch period the next text slides up from
// below, one step per frame period. A text wider than the area moves left and back between the
// slides, one step per frame period, so all of it is seen.
class MarqueeText : public wxWindow
{
public:
    static constexpr int DefaultSwitchPeriod = 300000;
    static constexpr int DefaultFramePeriod = 100;

    MarqueeText();
    MarqueeText(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "MarqueeText");
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "MarqueeText");

    void AppendItem(const wxString& text);
    void StartMarquee();
    // In milliseconds; takes effect at the next StartMarquee.
    void SetPeriods(int switchPeriod, int framePeriod);

protected:
    const MarqueeSlide& Slide() const { return slide; }
    // The left shift of the shown text in the last paint.
    int GetShift() const { return shift; }

private:
    void Init();
    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // Measures the shown text against the width and starts or stops its moving.
    void FollowShownText();

    MarqueeSlide slide;
    MarqueeScroll scroll;
    int shift = 0;
    int switchPeriod = DefaultSwitchPeriod;
    int framePeriod = DefaultFramePeriod;
    wxTimer switchTimer;
    wxTimer frameTimer;
    wxTimer scrollTimer;

    wxDECLARE_DYNAMIC_CLASS(MarqueeText);
    wxDECLARE_EVENT_TABLE();
};
