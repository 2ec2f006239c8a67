/*
 * Draws a popup of three rows from layered pictures and turns pointer moves and clicks into calls
 * of the owner's handlers. PointerMoved records the hovered row, and LeftReleased uses it to find
 * the check mark to flip, so a release builds on the move before it. BuildItems has to come before
 * use, because the background picture it adds gives both the window size and the area that reacts.
 * Popup arms the dismisser, which closes the window through DismissFromOutside; choosing the
 * capture row closes it through Dismiss.
 */
#include "widgets/ScreenShotSettingWindow.h"

#include "BitmapToggleButton.h"
#include "PopupDismisser.h"

#include <wx/utils.h>

namespace
{
constexpr int optionCheckInset = 10;
// The pictures keep their own transparency: the selection lies over the row's text.
constexpr bool optionsKeepFileAlpha = false;
constexpr unsigned char optionsUnusedAlpha = 255;
constexpr const char* optionCheckPicture = "images/screenshot_setting_checked.png";
constexpr const char* optionSelectionPictures[] = {"images/screenshot_setting_selected_top.png",
                                             "images/screenshot_setting_selected_middle.png",
                                             "images/screenshot_setting_selected_bottom.png"};
constexpr const char* optionsBackgroundPicture = "images/screenshot_setting_bg.png";
} // namespace

ScreenShotSettingWindow::ScreenShotSettingWindow() = default;

ScreenShotSettingWindow::ScreenShotSettingWindow(wxWindow* parent, int, const wxPoint& pos, const wxSize& size, long,
                                                 const wxString& name)
{
    // The caller's id and style are ignored: the popup always gets wxID_ANY and no border.
    Create(parent, wxID_ANY, pos, size, wxBORDER_NONE, name);
    Init();
}

// Defined here because the header only forward-declares PopupDismisser, and unique_ptr needs the
// complete type to delete it.
ScreenShotSettingWindow::~ScreenShotSettingWindow() = default;

void ScreenShotSettingWindow::Init()
{
    dismisser_ = std::make_unique<PopupDismisser>(this, [this] { DismissFromOutside(); });
    Bind(wxEVT_MOTION, &ScreenShotSettingWindow::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &ScreenShotSettingWindow::OnLeftUp, this);
}

void ScreenShotSettingWindow::BuildItems(bool hideChat, bool hideMain, int)
{
    rowHeight_ = 32;
    // The top row has no check mark, so the marks start one row down: y is 32 + 10 = 42 for the
    // first and 74 for the second.
    const int rowY = rowHeight_ + optionCheckInset;
    // The order of adding matters. LeftReleased takes the hovered row minus 1 as an index into the
    // check layer, and PointerMoved takes the row itself as an index into the selection layer, so
    // marks and selections must be added from top to bottom.
    check1Index_ = addBitmap(CheckLayer, optionCheckPicture, {optionCheckInset, rowY}, hideChat, optionsKeepFileAlpha,
                             optionsUnusedAlpha);
    check2Index_ = addBitmap(CheckLayer, optionCheckPicture, {optionCheckInset, rowY + rowHeight_}, hideMain,
                             optionsKeepFileAlpha, optionsUnusedAlpha);
    for (int row = 0; row < 3; ++row)
        selectionIndexes_[row] = addBitmap(SelectionLayer, optionSelectionPictures[row], {0, row * rowHeight_}, false,
                                           optionsKeepFileAlpha, optionsUnusedAlpha);
    addBitmap(BackgroundLayer, optionsBackgroundPicture, {0, 0}, true, optionsKeepFileAlpha, optionsUnusedAlpha);
    const wxSize size = BackgroundRect().GetSize();
    SetSize(size);
    SetMinSize(size);
    SetMaxSize(size);
}

void ScreenShotSettingWindow::SetChecks(bool hideChat, bool hideMain, int)
{
    if (DetailImage* check = getBitmap(CheckLayer, check1Index_))
        check->shown = hideChat;
    if (DetailImage* check = getBitmap(CheckLayer, check2Index_))
        check->shown = hideMain;
    Refresh(false);
}

bool ScreenShotSettingWindow::IsChecked(int option) const
{
    // Any option other than 1 means the second mark.
    const int index = option == 1 ? check1Index_ : check2Index_;
    const DetailImage* check = const_cast<ScreenShotSettingWindow*>(this)->getBitmap(CheckLayer, index);
    return check && check->shown;
}

// Gives an empty rectangle while no background has been added, so no point counts as inside. The
// size comes from the source image when it is valid, otherwise from the drawn bitmap.
wxRect ScreenShotSettingWindow::BackgroundRect()
{
    const DetailImage* background = getBitmap(BackgroundLayer, 0);
    if (!background)
        return {};
    const wxBitmap& drawn = background->bitmap;
    return {background->position, background->image.IsOk() ? background->image.GetSize() : drawn.GetSize()};
}

void ScreenShotSettingWindow::Popup(const wxPoint& screenPoint)
{
    Move(screenPoint);
    Show();
    Raise();
    dismisser_->Arm();
}

void ScreenShotSettingWindow::Dismiss()
{
    dismisser_->Disarm();
    Hide();
}

void ScreenShotSettingWindow::DismissFromOutside()
{
    // The button that opened the popup handles its own press: closing here as well would
    // have that press open the popup again at once.
    if (anchor && anchor->GetScreenRect().Contains(wxGetMousePosition()))
    {
        // The popup stays open in this case, so it has to go on watching for outside presses.
        dismisser_->Arm();
        return;
    }
    Hide();
    if (!anchor)
        return;
    // The popup closed without a click on its button, so the button's pressed state and tooltip
    // are put back here.
    anchor->SetValue(false);
    anchor->SetToolTip(wxString::FromUTF8("截屏"));
}

void ScreenShotSettingWindow::PointerMoved(const wxPoint& point)
{
    // All three selections are cleared first, so at most one row is lit afterwards and none when
    // the pointer is off the background.
    for (int index : selectionIndexes_)
        if (DetailImage* selection = getBitmap(SelectionLayer, index))
            selection->shown = false;
    const wxRect background = BackgroundRect();
    if (background.Contains(point))
    {
        // Integer division picks the row: 70 pixels below the top edge, 70 / 32 gives row 2, the
        // last one.
        hoveredRow_ = (point.y - background.y) / rowHeight_;
        if (DetailImage* selection = getBitmap(SelectionLayer, hoveredRow_))
            selection->shown = true;
    }
    Refresh(false);
}

void ScreenShotSettingWindow::LeftReleased(const wxPoint& point)
{
    const wxRect background = BackgroundRect();
    if (wxRect(background.x, background.y, background.width, rowHeight_).Contains(point))
    {
        // The popup is hidden before the handler runs, as a capture started while it is still up
        // could include it.
        Dismiss();
        if (startCapture_)
            startCapture_();
        return;
    }
    // Rows 1 and 2 stand for check marks 0 and 1.
    const int checkIndex = hoveredRow_ - 1;
    DetailImage* check = getBitmap(CheckLayer, checkIndex);
    if (!check)
        return;
    // The mark flips whether or not a handler is set, and the handler receives the new state.
    check->shown = !check->shown;
    if (checkIndex == check1Index_ && hideChatChanged_)
        hideChatChanged_(check->shown);
    else if (checkIndex == check2Index_ && hideMainChanged_)
        hideMainChanged_(check->shown);
    Refresh(false);
}

void ScreenShotSettingWindow::OnMotion(wxMouseEvent& event)
{
    PointerMoved(event.GetPosition());
}

void ScreenShotSettingWindow::OnLeftUp(wxMouseEvent& event)
{
    LeftReleased(event.GetPosition());
}
