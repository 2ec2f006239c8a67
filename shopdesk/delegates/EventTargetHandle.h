#pragma once

#include <memory>
#include <mutex>

#include <wx/event.h>

// Lets engine threads queue events to a handler that may be destroyed meanwhile: the owner
// detaches it in its destructor, after which queued events are dropped instead of reaching
// freed memory. Copies share one target.
class EventTargetHandle
{
public:
    explicit EventTargetHandle(wxEvtHandler* handler);

    // Any thread; takes the event, whose object becomes the handler, and deletes it when the
    // handler is gone.
    void Queue(wxEvent* event) const;
    // UI thread, before the handler goes.
    void Detach();

private:
    struct Target
    {
        std::mutex lock;
        wxEvtHandler* handler;
    };
    std::shared_ptr<Target> target_;
};
