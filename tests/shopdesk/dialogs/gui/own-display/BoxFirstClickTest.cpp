// A merchant's click on the chat window's boxes the moment they show, on a display of the
// test's own whose real pointer no other case moves. Each box stands where it stays from the
// moment it maps, so a click at one of its buttons as it first showed answers it: laid out and
// placed only once shown, each mapped in the middle of the window behind, at the size it had
// before its look was applied, and then jumped.
#include <functional>
#include <memory>
#include <optional>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "../DialogTestSupport.h"
#include "../RecordingShiftSender.h"
#include "MapWatch.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "dialogs/KorvexMsgDialog.h"
#include "dialogs/UserInputTitleDialog.h"
#include "dialogs/UserInputTitleNoModelDialog.h"

namespace
{

// Clicks a button of a box at the place the button had on the screen the moment the box mapped,
// as a merchant clicks what just appeared: where the box stood, not where it went after.
class ClickAsItMaps
{
public:
    ClickAsItMaps(wxDialog& box, wxWindow& button) : box_(box), button_(button)
    {
        watching_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        watching_.Start(10);
    }
    ~ClickAsItMaps() { watching_.Stop(); }

    bool Clicked() const { return clicked_; }

private:
    void Look()
    {
        const Window window = MapWatch::XWindowOf(box_);
        const std::optional<wxPoint> mapped = window != 0 ? watch_.PlaceWhenMapped(window) : std::nullopt;
        if (clicked_ || !mapped)
            return;
        clicked_ = true;
        watching_.Stop();
        const wxRect button = button_.GetScreenRect();
        const wxPoint middle(button.x + button.width / 2, button.y + button.height / 2);
        input_.MouseMove(*mapped + middle - box_.GetScreenPosition());
        input_.MouseClick();
    }

    wxDialog& box_;
    wxWindow& button_;
    MapWatch watch_;
    wxUIActionSimulator input_;
    wxTimer watching_;
    bool clicked_ = false;
};

// The chat window the boxes belong to stands away from the middle of the screen, as it may.
class BoxFirstClickTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        asking = new wxFrame(nullptr, wxID_ANY, "asking", wxPoint(0, 0), wxSize(500, 400), wxBORDER_NONE);
        asking->Show();
        ASSERT_TRUE(PumpUntil([&] { return asking->IsShownOnScreen(); }));
    }

    void TearDown() override
    {
        asking->Destroy();
        DialogTest::TearDown();
    }

    // Runs the box modally with a click on `button` as it maps; a click that missed leaves it
    // open, and it is ended unanswered after ten seconds.
    int AnswerModal(wxDialog& box, wxWindow& button)
    {
        ClickAsItMaps click(box, button);
        wxTimer unanswered;
        unanswered.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { box.EndModal(wxID_ABORT); });
        unanswered.StartOnce(10000);
        const int answer = box.ShowModal();
        unanswered.Stop();
        EXPECT_TRUE(click.Clicked());
        return answer;
    }

    wxFrame* asking = nullptr;
};
} // namespace

// The reason the merchant gives for handing a buyer over.
TEST_F(BoxFirstClickTest, TheTransferReasonBox)
{
    auto* box = new UserInputTitleDialog(asking);
    box->SetTitle(wxString::FromUTF8("发起转接"));
    box->SetMessage(wxString::FromUTF8("您要将与 <font color='#ff0000'>买家</font> 的对话转交给 <font color='#ff0000'>小美</font> 吗？"));
    box->m_editor->SetCharLimits(50);
    box->m_maxChars = 50;
    box->m_okButton->SetLabelText(wxString::FromUTF8("确定"));
    box->m_cancelButton->SetLabelText(wxString::FromUTF8("取消"));

    EXPECT_EQ(AnswerModal(*box, *box->m_cancelButton), wxID_CANCEL);
    box->Destroy();
}

// A colleague's offer of a buyer, shown without a modal run while the chat goes on.
TEST_F(BoxFirstClickTest, TheColleaguesOfferBox)
{
    RecordingShiftSender sender;
    auto* box = new UserInputTitleNoModelDialog(asking);
    box->SetTitle(wxString::FromUTF8("申请转接"));
    box->SetMessage(wxString::FromUTF8("<font color='#ff0000'>小美</font> 申请转接给您一个客户"));
    box->m_editor->SetCharLimits(50);
    box->m_maxChars = 50;
    box->m_okButton->SetLabelText(wxString::FromUTF8("接受"));
    box->m_cancelButton->SetLabelText(wxString::FromUTF8("拒绝"));
    box->SetTransferInfo("me@shop", "colleague@shop", "buyer@shop", "group-7", "serve-2");
    box->m_delegate = &sender;
    ClickAsItMaps click(*box, *box->m_cancelButton);
    box->Show();

    EXPECT_TRUE(PumpUntil([&] { return !sender.answers.empty(); }));
    EXPECT_TRUE(click.Clicked());
    ASSERT_EQ(sender.answers.size(), 1u);
    EXPECT_EQ(sender.answers[0][6], UserInputTitleNoModelDialog::Refused);
    box->Destroy();
}

// The preview of a site message before it goes to the buyer.
TEST_F(BoxFirstClickTest, TheSiteMessagePreview)
{
    auto* box = new KorvexMsgDialog(asking);
    box->PrepareFor(wxString::FromUTF8("买家"), "demo@im.korvex.test", "buyer@im.korvex.test", wxString::FromUTF8("您的订单已发货"));

    EXPECT_EQ(AnswerModal(*box, *box->m_backButton), KorvexMsgDialog::BackResult);
    box->Destroy();
}
