// A merchant's click on a question the moment it shows, on a display of the test's own whose
// real pointer no other case moves.
#include <optional>

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "../DialogTestSupport.h"
#include "MapWatch.h"
#include "RoundedCornerButton.h"
#include "dialogs/UserTipDialog.h"

namespace
{
wxPoint MiddleOf(const wxRect& rect)
{
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}
} // namespace

// The question's window stands where it stays from the moment it maps: a click at its "确定" as
// it first showed answers it. Placed only once shown, it mapped in the middle of the window that
// asked and then jumped to the middle of the screen, and the click went to the window behind it.
TEST_F(DialogTest, AClickOnAQuestionAsItShowsAnswersIt)
{
    // The window that asks stands away from the middle of the screen, as the chat window may.
    auto* asking = new wxFrame(nullptr, wxID_ANY, "asking", wxPoint(0, 0), wxSize(500, 400), wxBORDER_NONE);
    asking->Show();
    ASSERT_TRUE(PumpUntil([&] { return asking->IsShownOnScreen(); }));
    MapWatch watch;
    auto* box = new UserTipDialog(asking);
    box->SetPlainMessage(wxString::FromUTF8("用户的问题可能还未完全解决\n确定要结束此次服务吗？"));
    box->SetFirstButtonLabel(wxString::FromUTF8("确定"));
    box->SetSecondButtonLabel(wxString::FromUTF8("取消"));

    wxUIActionSimulator input;
    bool clicked = false;
    wxTimer unanswered;
    unanswered.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { box->EndModal(wxID_ABORT); });
    wxTimer watching;
    watching.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const Window window = MapWatch::XWindowOf(*box);
        const std::optional<wxPoint> mapped = window != 0 ? watch.PlaceWhenMapped(window) : std::nullopt;
        if (clicked || !mapped)
            return;
        clicked = true;
        const wxRect button = box->m_firstButton->GetScreenRect();
        input.MouseMove(*mapped + MiddleOf(button) - box->GetScreenPosition());
        input.MouseClick();
        unanswered.StartOnce(10000);
    });
    watching.Start(10);
    const int answer = box->ShowModal();
    watching.Stop();
    unanswered.Stop();

    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer, wxID_OK);
    box->Destroy();
    asking->Destroy();
}
