/*
 * Polls for a question file and answers it with a JSON snapshot of the chat window.
 * FromEnvironment() decides whether a probe exists; its timer then reads the question every 50 ms,
 * Describe() gathers the state of window, navigation, rows and panels, and OnTimer() publishes the
 * result. A question is remembered once its answer is in place, so a repeated request needs a text
 * different from the last one answered.
 */
#include "chat/window/ChatStateProbe.h"

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <cpprest/json.h>
#include <wx/window.h>

#include "CloseListBox.h"
#include "MessageEditContent.h"
#include "MessageEditCtrl.h"
#include "MessageHistoryWindow.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/navigation/ChatNavButton.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/ChatConversations.h"
#include "chat/window/ChatDialog.h"

namespace
{
// Often enough for a test that waits for a state, cheap for the window meanwhile.
const int PollMs = 50;

web::json::value Text(const wxString& text)
{
    return web::json::value::string(text.utf8_string());
}

// A rectangle on the screen.
web::json::value ScreenArea(const wxWindow* window, const wxRect& area)
{
    // The area is in client coordinates and only its corner needs converting. With a client area
    // starting at (100, 200) on the screen, an area at (10, 20) becomes [110, 220, width, height].
    const wxPoint origin = window->ClientToScreen(area.GetTopLeft());
    web::json::value rect = web::json::value::array(4);
    rect[0] = origin.x;
    rect[1] = origin.y;
    rect[2] = area.GetWidth();
    rect[3] = area.GetHeight();
    return rect;
}

bool HoldsFocus(const wxWindow* window)
{
    // The focus may sit on a child inside the window, so the walk climbs through the parents.
    // Without a focused window the loop never runs and the answer is false.
    for (const wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
        if (focus == window)
            return true;
    return false;
}

web::json::value HistoryUids(const MessageHistoryWindow& history)
{
    web::json::value uids = web::json::value::array();
    // Advances only when a uid is written, so skipped messages leave no null gaps: uids "a",
    // empty, "b" become ["a", "b"].
    size_t index = 0;
    for (const auto& item : history.GetItems())
        if (!item->GetMessageUid().empty())
            uids[index++] = Text(item->GetMessageUid());
    return uids;
}

web::json::value Conversation(const ChatPanel& panel, bool current)
{
    web::json::value state = web::json::value::object();
    state["jid"] = Text(panel.GetUserJid());
    state["current"] = web::json::value::boolean(current);
    // IsShownOnScreen() also requires the parents to be shown, which IsShown() does not check.
    state["shown"] = web::json::value::boolean(panel.IsShownOnScreen());
    state["editor"] = Text(panel.GetInputView()->GetContent().GetAsMessageText());
    state["focused"] = web::json::value::boolean(HoldsFocus(panel.GetInputView()));
    state["editable"] = web::json::value::boolean(panel.GetInputView()->IsEnabled());
    // A rectangle made from a size alone starts at (0, 0), so it covers the whole client area.
    state["editorArea"] = ScreenArea(panel.GetInputView(), wxRect(panel.GetInputView()->GetClientSize()));
    state["history"] = HistoryUids(*panel.GetHistoryView());
    return state;
}
}

std::unique_ptr<ChatStateProbe> ChatStateProbe::FromEnvironment(ChatDialog& window)
{
    const char* file = std::getenv(Variable);
    if (file == nullptr || *file == '\0')
        return nullptr;
    return std::make_unique<ChatStateProbe>(window, wxString::FromUTF8(file));
}

ChatStateProbe::ChatStateProbe(ChatDialog& window, const wxString& file) : window_(window), file_(file)
{
    // The handler is bound on the timer itself, its own owner by default, so these ticks do not
    // pass through the chat window's timer handler.
    timer_.Bind(wxEVT_TIMER, &ChatStateProbe::OnTimer, this);
    timer_.Start(PollMs);
}

void ChatStateProbe::OnTimer(wxTimerEvent&)
{
    // A file that cannot be opened reads as an empty string, which counts as no question, so no
    // separate existence check is needed.
    std::ifstream in((file_ + ".ask").utf8_string());
    const wxString ask = wxString::FromUTF8(std::string(std::istreambuf_iterator<char>(in), {}));
    if (ask.empty() || ask == answered_)
        return;
    const std::string written = (file_ + ".tmp").utf8_string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is renamed.
    std::ofstream(written) << Describe(ask);
    // Only a successful rename marks the question as answered; after a failure the next tick tries
    // again.
    if (std::rename(written.c_str(), file_.utf8_string().c_str()) == 0)
        answered_ = ask;
}

std::string ChatStateProbe::Describe(const wxString& ask) const
{
    ChatConversations& conversations = window_.Conversations();
    ChatNavigationPanel* navigation = window_.GetNavigationPanel();
    CloseListBox* served = navigation->GetServedList();
    web::json::value state = web::json::value::object();
    state["ask"] = Text(ask);
    state["windowShown"] = web::json::value::boolean(window_.IsShownOnScreen());
    // The cast gives null for a panel that is no ChatPanel; that case and the placeholder both
    // report an empty jid.
    const auto* current = dynamic_cast<const ChatPanel*>(conversations.CurrentPanel());
    state["current"] = Text(current && current != conversations.Placeholder() ? current->GetUserJid() : wxString());
    state["page"] = static_cast<int>(navigation->GetCurrentPage());
    ChatNavButton* conversationsButton = navigation->GetNavButton(ChatNavigationPanel::ConversationsPage);
    state["waiting"] = conversationsButton->GetBadgeCount();
    state["conversationsButton"] = ScreenArea(conversationsButton, wxRect(conversationsButton->GetClientSize()));

    web::json::value rows = web::json::value::array();
    for (unsigned int row = 0; row < served->GetCount(); ++row)
    {
        // A row without data still gets an entry, with an empty jid, so array positions keep
        // matching list rows.
        const MessageDequeClientData* data = conversations.RowData(served, static_cast<int>(row));
        web::json::value entry = web::json::value::object();
        entry["jid"] = Text(data ? data->GetKey() : wxString());
        entry["badge"] = served->GetItemBadge(row);
        entry["area"] = ScreenArea(served, served->RowArea(row));
        rows[row] = entry;
    }
    state["rows"] = rows;
    state["listArea"] = ScreenArea(served, wxRect(served->GetClientSize()));

    web::json::value panels = web::json::value::array();
    // Panels come in their container's own order, so match them to rows by jid, not by position.
    size_t index = 0;
    for (const auto& [jid, panel] : conversations.Panels())
        panels[index++] = Conversation(*panel, panel == conversations.CurrentPanel());
    state["conversations"] = panels;
    return state.serialize();
}
