/*
 * Checks which mouse presses move the keyboard focus to a scrolled view, with and without its
 * loading state. A button beside the view takes the focus before each press. The press is a
 * made-up event handed straight to the view, so the real pointer plays no part.
 */
#include "OwnerDrawScrolledWindow.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

// Keyboard focus belongs to the whole display, so these cases run on one of their own.
namespace
{
class FocusView : public OwnerDrawScrolledWindow
{
public:
    explicit FocusView(wxWindow* parent)
        : OwnerDrawScrolledWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(200, 300))
    {
    }

    void PressWith(wxEventType type)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(20, 20));
        event.SetEventObject(this);
        HandleWindowEvent(event);
    }
};
}

TEST(ScrolledViewFocusTest, WhileLoadingOnlyARightPressTakesTheFocus)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "focus", wxPoint(0, 0), wxSize(400, 400));
    auto* other = new wxButton(frame, wxID_ANY, "other", wxPoint(250, 0));
    auto* view = new FocusView(frame);
    frame->Show();
    frame->Raise();

    struct Case
    {
        const char* what;
        bool loading;
        wxEventType press;
        bool focused;
    };
    const Case cases[] = {
        {"left press while loading", true, wxEVT_LEFT_DOWN, false},
        {"right press while loading", true, wxEVT_RIGHT_DOWN, true},
        {"left press", false, wxEVT_LEFT_DOWN, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        other->SetFocus();
        wxTheApp->Yield(true);
        // A row that expects the view to stay unfocused would also pass with the focus nowhere, so
        // the start must be certain. Row two leaves the focus on the view, and row three would
        // prove nothing without taking it away again.
        ASSERT_EQ(wxWindow::FindFocus(), other);
        view->ShowLoading(c.loading);
        view->PressWith(c.press);
        wxTheApp->Yield(true);
        EXPECT_EQ(wxWindow::FindFocus() == view, c.focused);
    }
    frame->Destroy();
}
