/*
 * Checks that a progress dialog's bar moves only while its pulse timer runs, that no tick arrives
 * after Destroy and that a window manager close hides the dialog. A counting subclass overrides
 * the timer handler and writes to a log owned by the fixture, so the counts can still be read once
 * the dialog is deleted.
 */
#include <wx/gauge.h>

#include "DialogTestSupport.h"
#include "NativeWindowProbe.h"
#include "dialogs/UserProgressDialog.h"

namespace
{
// Counts the pulse ticks that reached a living dialog; none may come after its end.
struct PulseLog
{
    int ticks = 0;
    int ticksAfterDestruction = 0;
    bool destroyed = false;
};

class CountingProgressDialog : public UserProgressDialog
{
public:
    CountingProgressDialog(wxWindow* parent, PulseLog& log) : UserProgressDialog(parent), log(log) {}
    ~CountingProgressDialog() override { log.destroyed = true; }

protected:
    void OnTimer(wxTimerEvent& event) override
    {
        // The increment applies to whichever counter the condition picks. The base handler must
        // still run afterwards, since it does the dialog's own work on a tick.
        ++(log.destroyed ? log.ticksAfterDestruction : log.ticks);
        UserProgressDialog::OnTimer(event);
    }

private:
    PulseLog& log;
};

// A clock of its own, so that a test can let time pass while waiting for something it sees.
class TickCounter : public wxTimer
{
public:
    void Notify() override { ++ticks; }
    int ticks = 0;
};

class UserProgressDialogTest : public DialogTest
{
protected:
    // Lets `count` more ticks of a 10 ms clock pass.
    static void LetTicksPass(int count)
    {
        TickCounter clock;
        clock.Start(10);
        // A failure here leaves only this helper; the calling case goes on.
        ASSERT_TRUE(PumpUntil([&] { return clock.ticks >= count; }));
    }

    PulseLog log;
};
} // namespace

TEST_F(UserProgressDialogTest, TheBarMovesWhileThePulseRunsAndStandsAtZeroOtherwise)
{
    auto* dialog = new CountingProgressDialog(nullptr, log);
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog->m_gauge->GetSize().x > 0 && dialog->IsShownOnScreen(); }));
    LetTicksPass(3);
    const auto still = NativeWindowProbe::Draw(dialog->m_gauge);
    LetTicksPass(10);
    EXPECT_EQ(NativeWindowProbe::Draw(dialog->m_gauge), still);
    EXPECT_EQ(dialog->m_gauge->GetValue(), 0);
    EXPECT_EQ(log.ticks, 0);

    dialog->m_pulseTimer.Start(UserProgressDialog::PulsePeriodMs);
    ASSERT_TRUE(PumpUntil([&] { return log.ticks >= 2; }));
    const auto first = NativeWindowProbe::Draw(dialog->m_gauge);
    const int ticksThen = log.ticks;
    // A tick need not change the picture at once, so this polls until a later tick has come and
    // the bar is drawn differently.
    EXPECT_TRUE(PumpUntil([&] { return log.ticks > ticksThen && NativeWindowProbe::Draw(dialog->m_gauge) != first; }));
    dialog->Destroy();
}

TEST_F(UserProgressDialogTest, DestroyingItWhileThePulseRunsLetsNoTickThrough)
{
    auto* dialog = new CountingProgressDialog(nullptr, log);
    dialog->m_pulseTimer.Start(1);
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return log.ticks >= 3; }));
    const int ticksBefore = log.ticks;
    dialog->Destroy();
    // Deletion of a top-level window may be put off after Destroy, so the timer has to stop at
    // once; otherwise it could still tick in the gap before the destructor runs.
    EXPECT_FALSE(dialog->m_pulseTimer.IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return log.destroyed; }));
    LetTicksPass(5);
    EXPECT_EQ(log.ticksAfterDestruction, 0);
    EXPECT_EQ(log.ticks, ticksBefore);
}

TEST_F(UserProgressDialogTest, AWindowManagerCloseOnlyHidesIt)
{
    auto* dialog = new CountingProgressDialog(nullptr, log);
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog->IsShownOnScreen(); }));
    NativeWindowProbe::SendWindowManagerClose(dialog);
    // Reading the dialog after the close relies on it being hidden and not deleted, which is also
    // why the case destroys it itself.
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(log.destroyed);
    dialog->Destroy();
}
