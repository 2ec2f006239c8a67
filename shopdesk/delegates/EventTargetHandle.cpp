/*
 * Guards one handler pointer with a mutex that all copies share.
 */
#include "delegates/EventTargetHandle.h"

EventTargetHandle::EventTargetHandle(wxEvtHandler* handler)
    : target_(std::make_shared<Target>())
{
    target_->handler = handler;
}

void EventTargetHandle::Queue(wxEvent* event) const
{
    std::lock_guard<std::mutex> lock(target_->lock);
    if (target_->handler)
    {
        // The lock is still held here, so Detach waits until the event is in the handler's queue.
        event->SetEventObject(target_->handler);
        target_->handler->QueueEvent(event);
    }
    else
        delete event;
}

void EventTargetHandle::Detach()
{
    std::lock_guard<std::mutex> lock(target_->lock);
    target_->handler = nullptr;
}
