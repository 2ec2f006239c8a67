#pragma once

#include "MarqueeSlide.h"

#include <wx/timer.h>
#include <wx/window.h>

// A one-line text area cycling through texts: every switch period the next text slides up from
// below, one step per frame period.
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

private:
    void Init();
    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);

    MarqueeSlide slide;
    int switchPeriod = DefaultSwitchPeriod;
    int framePeriod = DefaultFramePeriod;
    wxTimer switchTimer;
    wxTimer frameTimer;

    wxDECLARE_DYNAMIC_CLASS(MarqueeText);
    wxDECLARE_EVENT_TABLE();
};
