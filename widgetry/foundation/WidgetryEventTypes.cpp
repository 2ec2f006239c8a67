// Every event type of the library is allocated here, in one unit, so that the types are
// numbered at load in this fixed order (static initialisation across units has none).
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
#include "ViewMotionShownEvent.h"

// wxDEFINE_EVENT takes a fresh number from wxNewEventType() when its line is initialised, so
// inserting or moving a line renumbers those after it. The class named here must be the one in the
// header's wxDECLARE_EVENT; Bind() uses it to check a handler's parameter at compile time.
wxDEFINE_EVENT(CLOSE_LIST_BOX_ITEM_CLOSED, CloseListBoxEvent);
wxDEFINE_EVENT(CLOSE_LIST_BOX_ITEM_SELECTED, CloseListBoxEvent);
wxDEFINE_EVENT(CLOSE_LIST_BOX_ITEM_STAR, CloseListBoxEvent);
wxDEFINE_EVENT(EMOJI_LIST_BOX_CELL_SELECTED, EmojiListBoxEvent);
wxDEFINE_EVENT(BUTTON_GROUP_BUTTON_CLICK, EqualSizeButtonGroupEvent);
// These three types carry the same event class, so what tells them apart is the type's number, not
// the C++ class.
wxDEFINE_EVENT(GROUP_LIST_BOX_ITEM_CLICK, GroupListBoxEvent);
wxDEFINE_EVENT(GROUP_LIST_BOX_ITEM_DCLICK, GroupListBoxEvent);
wxDEFINE_EVENT(GROUP_LIST_BOX_ITEM_RIGHT_UP, GroupListBoxEvent);
wxDEFINE_EVENT(MESSAGE_EDIT_CTRL_ALTERNATIVE_ENTER, MessageEditCtrlAlternativeEnterEvent);
wxDEFINE_EVENT(MESSAGE_EDIT_CTRL_CONTENT_CHANGED, MessageEditCtrlContentChangedEvent);
wxDEFINE_EVENT(MESSAGE_NOPROCESS_KEYEVENT, MessageNoProcessKeyEvent);
wxDEFINE_EVENT(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, MessageHistoryWindowCancelUploadEvent);
wxDEFINE_EVENT(MESSAGE_HISTORY_WINDOW_VIEW_CONTEXT_EVENT, MessageHistoryWindowViewContextEvent);
wxDEFINE_EVENT(MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, MessageHistoryWindowReSendMsgEvent);
wxDEFINE_EVENT(SELECT_OPTION_CLICK, SelectOptionClickEvent);
wxDEFINE_EVENT(VHEIGHT_LIST_BOX_ITEM_SELECTED, VHeightListBoxEvent);
wxDEFINE_EVENT(VHEIGHT_LIST_BOX_ITEM_DCLICK, VHeightListBoxEvent);
wxDEFINE_EVENT(VHEIGHT_LIST_BOX_ITEM_RIGHT_UP, VHeightListBoxEvent);
wxDEFINE_EVENT(VHEIGHT_LIST_BOX_ITEM_STAR, VHeightListBoxEvent);
// This type needs no class of its own: a wxCommandEvent climbs to parent windows by default, which
// a plain wxEvent does not.
wxDEFINE_EVENT(VIEW_MOTION_SHOWN, wxCommandEvent);
