#include <cstdlib>

#include "DialogTestSupport.h"
#include "dialogs/OptimizeDirDialog.h"
#include "dialogs/OptimizeFileDialog.h"

namespace
{
// The file chooser keeps its settings in GSettings; tests must not touch the user's.
const bool pickersUseMemorySettings = setenv("GSETTINGS_BACKEND", "memory", 1) == 0;

constexpr int PickerEndedByOwner = 5115;

// Ends `picker` with the owner's code once it is on the screen, as the chat window does
// when it closes; records whether it was reported shown and modal then.
class PickerEnder : public wxTimer
{
public:
    explicit PickerEnder(wxDialog& picker) : picker(picker) { Start(10); }

    void Notify() override
    {
        if (!picker.IsShown())
            return;
        Stop();
        shownWhileRunning = true;
        modalWhileRunning = picker.IsModal();
        picker.EndModal(PickerEndedByOwner);
    }

    wxDialog& picker;
    bool shownWhileRunning = false;
    bool modalWhileRunning = false;
};

template <typename Picker>
void ExpectEndedByItsOwner(Picker& picker)
{
    ASSERT_TRUE(pickersUseMemorySettings);
    EXPECT_FALSE(picker.IsShown());
    EXPECT_FALSE(picker.IsModal());
    EXPECT_FALSE(picker.Show(true));
    EXPECT_FALSE(picker.IsShown());
    PickerEnder ender(picker);
    EXPECT_EQ(picker.ShowModal(), PickerEndedByOwner);
    EXPECT_TRUE(ender.shownWhileRunning);
    EXPECT_TRUE(ender.modalWhileRunning);
    EXPECT_FALSE(picker.IsShown());
    EXPECT_FALSE(picker.IsModal());
}

using PickersTest = DialogTest;
} // namespace

TEST_F(PickersTest, TheFilePickerIsEndedByItsOwnersCode)
{
    OptimizeFileDialog picker(nullptr, wxString::FromUTF8("选择文件"), wxString(), wxString(), "*.*",
                              wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    ExpectEndedByItsOwner(picker);
    // Ending a picker that shows nothing does nothing.
    picker.EndModal(PickerEndedByOwner);
    EXPECT_FALSE(picker.IsShown());
}

TEST_F(PickersTest, TheFolderPickerIsEndedByItsOwnersCodeAndKeepsACodeGivenWhileIdle)
{
    OptimizeDirDialog picker(nullptr, wxString::FromUTF8("请选择导出文件目录"));
    ExpectEndedByItsOwner(picker);
    picker.EndModal(wxID_CANCEL);
    EXPECT_EQ(picker.GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(picker.IsShown());
}
