/*
 * Checks how far custom events travel through a chain of frame, panel and control. The button
 * group and resend events climb from the control to its parents and are handled before
 * HandleWindowEvent returns, while the cancel-upload event stays at the window it was sent to.
 * Handlers write to a shared list or to counters, which show order and reach.
 */
#include "EqualSizeButtonGroupEvent.h"
#include "MessageHistoryWindowCancelUploadEvent.h"
#include "MessageHistoryWindowReSendMsgEvent.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

class WidgetryEventDeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "events");
        parent = new wxPanel(frame);
        control = new wxWindow(parent, 42);
    }

    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxPanel* parent = nullptr;
    wxWindow* control = nullptr;
};

TEST_F(WidgetryEventDeliveryTest, ClimbingEventsReachTheParentsBeforeTheSenderGoesOn)
{
    std::vector<wxString> heard;
    parent->Bind(BUTTON_GROUP_BUTTON_CLICK, [&](EqualSizeButtonGroupEvent& event) {
        heard.push_back(wxString::Format("parent %d %u", event.GetId(), event.GetButton()));
        // Without this the event would stop at the panel and the frame would not hear it.
        event.Skip();
    });
    frame->Bind(BUTTON_GROUP_BUTTON_CLICK, [&](EqualSizeButtonGroupEvent& event) {
        // The last number is 1 because no event object was set; HandleWindowEvent does not fill it
        // in.
        heard.push_back(wxString::Format("frame %u %d", event.GetButton(), event.GetEventObject() == nullptr));
    });
    frame->Bind(MESSAGE_HISTORY_WINDOW_RESENDMSG_EVENT, [&](MessageHistoryWindowReSendMsgEvent& event) {
        heard.push_back("resend " + event.GeMessageUidId());
    });

    EqualSizeButtonGroupEvent click(control->GetId(), BUTTON_GROUP_BUTTON_CLICK, 3);
    control->HandleWindowEvent(click);
    heard.push_back("sender goes on");
    MessageHistoryWindowReSendMsgEvent resend("m-7");
    control->HandleWindowEvent(resend);

    EXPECT_EQ(heard, (std::vector<wxString>{"parent 42 3", "frame 3 1", "sender goes on", "resend m-7"}));
}

TEST_F(WidgetryEventDeliveryTest, CancelUploadReachesOnlyTheWindowItself)
{
    int onParent = 0;
    int onWindow = 0;
    parent->Bind(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, [&](MessageHistoryWindowCancelUploadEvent&) { ++onParent; });

    MessageHistoryWindowCancelUploadEvent unhandled;
    control->HandleWindowEvent(unhandled);
    EXPECT_EQ(onParent, 0);

    control->Bind(MESSAGE_HISTORY_WINDOW_CANCEL_UPLOAD_EVENT, [&](MessageHistoryWindowCancelUploadEvent& event) {
        ++onWindow;
        event.Skip();
    });
    // The queue takes ownership of the event, hence the new. Delivery waits for
    // ProcessPendingEvents below.
    control->GetEventHandler()->QueueEvent(new MessageHistoryWindowCancelUploadEvent());
    wxTheApp->ProcessPendingEvents();

    EXPECT_EQ(onWindow, 1);
    EXPECT_EQ(onParent, 0) << "not even when the window's handler skips it";
}
