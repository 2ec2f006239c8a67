/*
 * Gathers pushed message notices and paces the popups that announce them. `Update` takes notices
 * from the bus into a queue, and a repeating timer, started by the create command, empties it
 * through `Tick`. A lone notice is shown in the remote tip, while two or more are replaced by one
 * count in the local tip.
 */
#include "mainbar/MessagePushManager.h"

#include "IMClient.h"
#include "IQNoticeDataMsgPush.h"
#include "UserManager.h"
#include "bus/PushNoticeCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiParamXmppIqNotice.h"
#include "delegates/MainUi.h"
#include "mainbar/MessageLocalTipsDialog.h"
#include "mainbar/MessageTipsDialog.h"

namespace
{
bool SomeoneLoggedIn()
{
    return IMClient::Instance()->IsLoginSucceeded() && UserManager::Instance()->GetCurrentUser() != nullptr;
}
} // namespace

MessagePushManager::MessagePushManager() : MessagePushManager(Periods()) {}

MessagePushManager::MessagePushManager(Periods periods)
    : m_periods(periods), m_tickTimer(this)
{
    // Bound by the timer's id, so ticks of another timer would not land here.
    Bind(wxEVT_TIMER, &MessagePushManager::OnTickTimer, this, m_tickTimer.GetId());
}

MessagePushManager::~MessagePushManager()
{
    m_tickTimer.Stop();
    if (m_remoteTip)
        m_remoteTip->Destroy();
    if (m_localTip)
        m_localTip->Destroy();
}

// Each tip is a web view with a web process of its own: it is made when it first shows, not
// with the module, which the first server notice of any kind builds.
MessageTipsDialog* MessagePushManager::GetRemoteTip()
{
    if (!m_remoteTip)
        m_remoteTip = new MessageTipsDialog(m_periods.tipMilliseconds);
    return m_remoteTip;
}

MessageLocalTipsDialog* MessagePushManager::GetLocalTip()
{
    if (!m_localTip)
        m_localTip = new MessageLocalTipsDialog(m_periods.tipMilliseconds);
    return m_localTip;
}

bool MessagePushManager::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_CREATE:
        m_tickTimer.Start(m_periods.tickMilliseconds);
        return true;
    case UI_CMD_CLOSE:
        Close();
        return true;
    case UI_CMD_SERVER_NOTICE:
        Queue(param);
        return true;
    case PUSH_CMD_LOCAL_TIP_FOR_ONE:
        // This shows a count of one without touching the queue.
        GetLocalTip()->ShowCount("1");
        return true;
    default:
        return false;
    }
}

// Deletes the object, so it must have been made with `new`, and no member may be used afterwards;
// `Update` just returns a constant. Leaving the module list first keeps the bus from holding a
// dead pointer.
void MessagePushManager::Close()
{
    m_tickTimer.Stop();
    MainUi::Instance()->RemoveModule(this);
    delete this;
}

void MessagePushManager::Queue(UiParam* param)
{
    auto* noticeParam = dynamic_cast<UiParamXmppIqNotice*>(param);
    if (!noticeParam || !noticeParam->GetNotice())
        return;
    const IQNotice& notice = *noticeParam->GetNotice();
    // Other notice types are ignored. The queue keeps its own copy of the notice object.
    if (notice.GetType() == IQNotice::NOTICENAME_MESSAGEPUSH)
        m_queue.push_back(notice);
}

// With one notice queued and the remote tip busy, the notice waits. If a second arrives before the
// next tick, the size is 2, so the queue is cleared and the local tip shows "2". An empty queue
// does nothing.
void MessagePushManager::Tick()
{
    // The pages would get no token, and the notices belong to the account that left.
    if (!SomeoneLoggedIn())
    {
        m_queue.clear();
        return;
    }
    if (m_queue.size() == 1)
    {
        if (!m_remoteTip || m_remoteTip->IsIdle())
            ShowOldestInRemoteTip();
        return;
    }
    if (m_queue.size() >= 2)
    {
        const wxString count = wxString::Format("%d", static_cast<int>(m_queue.size()));
        m_queue.clear();
        GetLocalTip()->ShowCount(count);
    }
}

void MessagePushManager::ShowOldestInRemoteTip()
{
    // The queue must not be empty here. The notice is copied because `pop_front` destroys the
    // element; if its data is of another kind, it is dropped without a tip.
    const IQNotice notice = m_queue.front();
    m_queue.pop_front();
    const auto push = std::dynamic_pointer_cast<IQNoticeDataMsgPush>(notice.GetData());
    if (push)
        GetRemoteTip()->ShowNotice(push->GetId());
}

void MessagePushManager::OnTickTimer(wxTimerEvent&)
{
    Tick();
}
