/*
 * Checks the custom events that the controls send to their parents: the numbers of their types,
 * how far they climb through the window tree, and the data they carry. List events cannot be built
 * directly from a test, so small derived makers create them. The events are then cloned, copied or
 * read through their getters, without any window or event loop.
 */
#include "CloseListBoxEvent.h"
#include "EmojiListBoxEvent.h"
#include "EqualSizeButtonGroupEvent.h"
#include "GroupListBoxEvent.h"
#include "MessageEditCtrlAlternativeEnterEvent.h"
#include "MessageEditCtrlContentChangedEvent.h"
#include "MessageHistoryWindowCancelUploadEvent.h"
#include "MessageHistoryWindowReSendMsgEvent.h"
#include "MessageHistoryWindowViewContextEvent.h"
#include "MessageNoProcessKeyEvent.h"
#include "SelectOptionClickEvent.h"
#include "VHeightListBoxEvent.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace
{
// The lists build their events themselves; these stand in for them.
template <class Event>
class ListEventMaker : public Event
{
public:
    // Returning by value as Event copies only the base part. The maker adds no data, so nothing is
    // lost, and a later Clone is that of the real event class.
    static Event Make(int winid, wxEventType type, unsigned item) { return ListEventMaker(winid, type, item); }

private:
    ListEventMaker(int winid, wxEventType type, unsigned item) : Event(winid, type, item) {}
};

// Has one constructor for a click on a group header and one for a click on an item, matching the
// two forms of the base class. The sending object is null because no window takes part.
class GroupEventMaker : public GroupListBoxEvent
{
public:
    static GroupListBoxEvent Header(const wxString& group)
    {
        return GroupEventMaker(7, GROUP_LIST_BOX_ITEM_CLICK, group);
    }
    // The client data is passed on as a plain pointer, so the caller has to keep the object alive
    // as long as the event is used.
    static GroupListBoxEvent Item(const wxString& group, long item, wxClientData* data)
    {
        return GroupEventMaker(7, GROUP_LIST_BOX_ITEM_RIGHT_UP, group, item, data);
    }

private:
    GroupEventMaker(int winid, wxEventType type, const wxString& group)
        : GroupListBoxEvent(winid, type, nullptr, group) {}
    GroupEventMaker(int winid, wxEventType type, const wxString& group, long item, wxClientData* data)
        : GroupListBoxEvent(winid, type, nullptr, group, item, data) {}
};
}

TEST(WidgetryEventsTest, TypesAreAllocatedInTheirFixedOrder)
{
    // wxWidgets hands out event types as rising numbers, so each must be exactly one more than the
    // one before. C++ does not fix the order in which globals of different source files are
    // initialized, so this sequence cannot be left to definitions spread over several files. A new
    // type placed among these has to be added here at the same position.
    const wxEventType inOrder[] = {
        CLOSE_LIST_BOX_ITEM_CLOSED, CLOSE_LIST_BOX_ITEM_SELECTED, CLOSE_LIST_BOX_ITEM_STAR,
        EMOJI_LIST_BOX_CELL_SELECTED, BUTTON_GROUP_BUTTON_CLICK, GROUP_LIST_BOX_ITEM_CLICK,
        GROUP_LIST_BOX_ITEM_DCLICK, GROUP_LIST_BOX_ITEM_RIGHT_UP, MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER,
        MESSAGE_EDIT_CTRL_CONTENT_CHANGED, MESSAGE_NOPROCESS_KEYEVENT,
        MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT,
        MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, SELECT_OPTION_CLICK, VHEIGHT_LIST_BOX_ITEM_SELECTED,
        VHEIGHT_LIST_BOX_ITEM_DCLICK, VHEIGHT_LIST_BOX_ITEM_RIGHT_UP, VHEIGHT_LIST_BOX_ITEM_STAR,
    };
    for (size_t i = 1; i < std::size(inOrder); ++i)
        EXPECT_EQ(inOrder[i], inOrder[i - 1] + 1) << "type " << i;
}

TEST(WidgetryEventsTest, EveryEventClimbsWithoutLimitButCancelUpload)
{
    // The unique_ptr makes a case movable but not copyable, which is why the loop below goes by
    // reference.
    struct Case
    {
        const char* name;
        std::unique_ptr<wxEvent> event;
        wxEventType type;
        int winid;
        int propagation;
    };
    // The makers return temporaries, so the first three cases keep a heap clone, which also shows
    // that a clone retains type, id and level. INT_MAX is the level wxWidgets uses for climbing
    // without limit, and 0 keeps an event at the window that receives it. Events built without an
    // id report wxID_ANY.
    Case cases[] = {
        {"close list", std::unique_ptr<wxEvent>(ListEventMaker<CloseListBoxEvent>::Make(5, CLOSE_LIST_BOX_ITEM_STAR, 2).Clone()), CLOSE_LIST_BOX_ITEM_STAR, 5, INT_MAX},
        {"vheight list", std::unique_ptr<wxEvent>(ListEventMaker<VHeightListBoxEvent>::Make(5, VHEIGHT_LIST_BOX_ITEM_DCLICK, 2).Clone()), VHEIGHT_LIST_BOX_ITEM_DCLICK, 5, INT_MAX},
        {"group list", std::unique_ptr<wxEvent>(GroupEventMaker::Header("g").Clone()), GROUP_LIST_BOX_ITEM_CLICK, 7, INT_MAX},
        {"tab strip", std::make_unique<EqualSizeButtonGroupEvent>(9, BUTTON_GROUP_BUTTON_CLICK, 1), BUTTON_GROUP_BUTTON_CLICK, 9, INT_MAX},
        {"emoji", std::make_unique<EmojiListBoxEvent>("0101"), EMOJI_LIST_BOX_CELL_SELECTED, wxID_ANY, INT_MAX},
        {"enter", std::make_unique<MessageEditCtrlAlternativeEnterEvent>(), MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER, wxID_ANY, INT_MAX},
        {"content", std::make_unique<MessageEditCtrlContentChangedEvent>(), MESSAGE_EDIT_CTRL_CONTENT_CHANGED, wxID_ANY, INT_MAX},
        {"key", std::make_unique<MessageNoProcessKeyEvent>(WXK_TAB), MESSAGE_NOPROCESS_KEYEVENT, wxID_ANY, INT_MAX},
        {"cancel upload", std::make_unique<MessageHistoryWindowCancelUploadEvent>(), MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, wxID_ANY, 0},
        {"view context", std::make_unique<MessageHistoryWindowViewContextEvent>(wxDateTime(1, wxDateTime::Jan, 2020)), MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT, wxID_ANY, INT_MAX},
        {"resend", std::make_unique<MessageHistoryWindowReSendMsgEvent>("u-1"), MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, wxID_ANY, INT_MAX},
        {"option", std::make_unique<SelectOptionClickEvent>(), SELECT_OPTION_CLICK, wxID_ANY, INT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.event->GetEventType(), c.type);
        EXPECT_EQ(c.event->GetId(), c.winid);
        // Only command events climb by default in wxWidgets. These are plain events, so their
        // level has to be set by the event classes themselves.
        EXPECT_FALSE(c.event->IsCommandEvent());
        // StopPropagation returns the old level and sets it to 0, so it can be read this way only
        // once per event.
        EXPECT_EQ(c.event->StopPropagation(), c.propagation);
    }
}

TEST(WidgetryEventsTest, ClonesAndCopiesCarryThePayloadOnTheirOwn)
{
    // The original is destroyed at the end of the inner block, so the text read afterwards must
    // belong to the clone.
    std::unique_ptr<wxEvent> clone;
    {
        MessageHistoryWindowReSendMsgEvent original(wxString::FromUTF8("uid-消息-1"));
        clone.reset(original.Clone());
    }
    // The cast gives null if Clone returned a mere base object or another class.
    auto* resend = dynamic_cast<MessageHistoryWindowReSendMsgEvent*>(clone.get());
    ASSERT_NE(resend, nullptr);
    EXPECT_EQ(resend->GeMessageUidId(), wxString::FromUTF8("uid-消息-1"));

    MessageHistoryWindowCancelUploadEvent cancel;
    std::unique_ptr<wxEvent> cancelClone(cancel.Clone());
    EXPECT_EQ(cancelClone->StopPropagation(), 0) << "a clone keeps the level it was given";

    const MessageHistoryWindowViewContextEvent context(wxDateTime(8, wxDateTime::Aug, 2008, 14, 58));
    // It starts with the current time, so the expected date can only have come from the
    // assignment.
    MessageHistoryWindowViewContextEvent assigned(wxDateTime::Now());
    assigned = context;
    EXPECT_EQ(assigned.GetDateTime(), wxDateTime(8, wxDateTime::Aug, 2008, 14, 58));
}

TEST(WidgetryEventsTest, GroupHeaderEventsNameNoItem)
{
    // It lives on the stack and is compared by address, so the event must carry this very pointer
    // and not a copy.
    wxStringClientData data("x");
    const GroupListBoxEvent header = GroupEventMaker::Header("friends");
    // OnItem is what tells a header from an item; for a header the item number is merely 0 and the
    // data null.
    EXPECT_FALSE(header.OnItem());
    EXPECT_EQ(header.GetItem(), 0);
    EXPECT_EQ(header.GetGroupClientData(), nullptr);
    EXPECT_EQ(header.GetGroup(), "friends");

    const GroupListBoxEvent item = GroupEventMaker::Item("friends", 10001, &data);
    EXPECT_TRUE(item.OnItem());
    EXPECT_EQ(item.GetItem(), 10001);
    EXPECT_EQ(item.GetGroupClientData(), &data);
}
