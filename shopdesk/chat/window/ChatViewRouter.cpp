/*
 * Finds the scrollable view an event belongs to and advances the views' animations. Route() sorts
 * events by type: the wheel is offered to the candidates in turn, while a scroll line goes to the
 * view that sent it. The current conversation is looked up on each call, and the history tab takes
 * part only while its panel is shown.
 */
#include "chat/window/ChatViewRouter.h"

#include <wx/scrolwin.h>

#include "CloseListBox.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "chat/window/ChatConversations.h"
#include "chat/model/INavigationColumn.h"
#include "chat/conversation/ChatPanel.h"

ChatViewRouter::ChatViewRouter(ChatConversations& conversations, INavigationColumn& navigation,
                               wxWindow& historyPanel, MessageHistoryWindow& historyView)
    : conversations_(conversations), navigation_(navigation), historyPanel_(historyPanel), historyView_(historyView)
{
}

int ChatViewRouter::Route(wxEvent& event)
{
    // The type check is what makes the casts below valid. Other scroll events, such as thumb
    // dragging, give -1.
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOUSEWHEEL)
        return RouteMouseWheel(static_cast<wxMouseEvent&>(event));
    if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEUP ||
        type == wxEVT_SCROLLWIN_PAGEDOWN)
        return RouteScrollLine(static_cast<wxScrollWinEvent&>(event));
    return -1;
}

bool ChatViewRouter::AnimateViews()
{
    bool moving = false;
    if (ChatPanel* panel = conversations_.CurrentChatPanel())
    {
        // Animate() stands left of || so that it runs even when something already moves; swapped,
        // short-circuiting would skip that view's tick.
        moving = panel->GetHistoryView()->Animate() || moving;
        moving = panel->GetInputView()->Animate() || moving;
    }
    if (historyPanel_.IsShown())
        moving = historyView_.Animate() || moving;
    return navigation_.GetServedList()->Animate() || moving;
}

int ChatViewRouter::RouteMouseWheel(wxMouseEvent& event)
{
    if (ChatPanel* panel = conversations_.CurrentChatPanel())
    {
        // The history is asked first, and the editor only if it answers -1. The casts give both
        // pointers the one type the list needs.
        for (OwnerDrawScrolledWindow* view :
             {static_cast<OwnerDrawScrolledWindow*>(panel->GetHistoryView()),
              static_cast<OwnerDrawScrolledWindow*>(panel->GetInputView())})
        {
            const int answer = view->ProcessMouseWheel(event);
            if (answer != -1)
                return answer;
        }
    }
    if (historyPanel_.IsShown())
        return historyView_.ProcessMouseWheel(event);
    return -1;
}

int ChatViewRouter::RouteScrollLine(wxScrollWinEvent& event)
{
    wxObject* source = event.GetEventObject();
    if (ChatPanel* panel = conversations_.CurrentChatPanel())
    {
        if (source == panel->GetHistoryView())
            return panel->GetHistoryView()->ProcessScrollWinLine(event);
        if (source == panel->GetInputView())
            return panel->GetInputView()->ProcessScrollWinLine(event);
    }
    if (historyPanel_.IsShown() && source == &historyView_)
        return historyView_.ProcessScrollWinLine(event);
    return -1;
}
