#pragma once

#include <deque>

#include <wx/event.h>
#include <wx/timer.h>

#include "IQNotice.h"
#include "bus/UiUpdateBase.h"

class MessageLocalTipsDialog;
class MessageTipsDialog;

// Module 9: collects the pushed notices and, on a steady tick, shows one in the server's tip
// page or, when several piled up, their number in the local summary tip.
class MessagePushManager : public wxEvtHandler, public UiUpdateBase
{
public:
    struct Periods
    {
        int tickMilliseconds = 6000;
        int tipMilliseconds = 3000;
    };

    MessagePushManager();
    explicit MessagePushManager(Periods periods);
    ~MessagePushManager() override;

    bool Update(UiParam* param) override;
    void Close() override;

    // One step of the tick: what the timer does every period.
    void Tick();

    const Periods& GetPeriods() const { return m_periods; }
    bool IsTicking() const { return m_tickTimer.IsRunning(); }
    int GetTickInterval() const { return m_tickTimer.GetInterval(); }
    size_t GetQueuedCount() const { return m_queue.size(); }
    // Made when first asked for.
    MessageTipsDialog* GetRemoteTip();
    MessageLocalTipsDialog* GetLocalTip();

private:
    void Queue(UiParam* param);
    void ShowOldestInRemoteTip();
    void OnTickTimer(wxTimerEvent& event);

    Periods m_periods;
    std::deque<IQNotice> m_queue;
    wxTimer m_tickTimer;
    MessageTipsDialog* m_remoteTip = nullptr;
    MessageLocalTipsDialog* m_localTip = nullptr;
};
