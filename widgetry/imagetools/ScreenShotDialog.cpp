/*
 * Lets the user cut a rectangle out of a frozen picture of the primary screen. StartScreenShot
 * only arms a timer; when it fires, OnTimer grabs the screen, resets the selection and shows the
 * window full screen. The mouse handlers pass points to the ScreenShotSelection and the toolbar
 * buttons and ask for repaints, and OnPaint draws everything from that state. A capture ends in
 * ScreenShotComplete or onCancel, which hide the window and then report; saving ends through
 * onCancel. The selection must be reset after each grab, because its bounds come from the
 * picture's size.
 */
#include "ScreenShotDialog.h"

#include "BitmapButtonOwn.h"
#include "PrimaryScreen.h"
#include "ScreenShotFileFormat.h"
#include "ThemeProvider.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/windowptr.h>

#include <utility>

namespace
{
constexpr int ScreenShotFramePenWidth = 2;
constexpr int ScreenShotTipGap = 5;
constexpr int ScreenShotTipPadding = 5;
constexpr int ScreenShotToolbarGap = 5;

// Indexed by hit kind: 0 to 7 are the handles row by row from the top left, 8 is the inside.
// Opposite corners share a shape, so 0 and 7 both use left_up.cur. NoHit (9) has no entry and must
// be caught before the lookup.
const char* const ScreenShotCursorFiles[] = {
    "images/cursors/left_up.cur", "images/cursors/ver.cur",      "images/cursors/right_up.cur",
    "images/cursors/hor.cur",     "images/cursors/hor.cur",      "images/cursors/right_up.cur",
    "images/cursors/ver.cur",     "images/cursors/left_up.cur",  "images/cursors/move.cur",
};
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ScreenShotDialog, wxDialog);

wxBEGIN_EVENT_TABLE(ScreenShotDialog, wxDialog)
    EVT_PAINT(ScreenShotDialog::OnPaint)
    EVT_ERASE_BACKGROUND(ScreenShotDialog::OnEraseBackground)
    EVT_LEFT_DOWN(ScreenShotDialog::OnMouseLeftDown)
    EVT_LEFT_UP(ScreenShotDialog::OnMouseLeftUp)
    EVT_LEFT_DCLICK(ScreenShotDialog::OnMouseDClick)
    EVT_MOTION(ScreenShotDialog::OnMouseMotion)
    EVT_MOUSE_CAPTURE_LOST(ScreenShotDialog::OnMouseCaptureLost)
    EVT_LEAVE_WINDOW(ScreenShotDialog::OnMouseLeaveWindow)
    EVT_TIMER(wxID_ANY, ScreenShotDialog::OnTimer)
    EVT_RIGHT_DOWN(ScreenShotDialog::OnMouseRightDown)
wxEND_EVENT_TABLE()

// The screen is read when a capture starts, not here: the owner builds the dialog with its
// window, and a grab of the whole screen blocks the UI thread for a long moment.
ScreenShotDialog::ScreenShotDialog()
{
    // The order matters: ResetSelection hides the buttons InitUi makes, and Create sizes the
    // window from the screen size ResetSelection stores.
    InitUi();
    ResetSelection();
    Create();
}

ScreenShotDialog::~ScreenShotDialog()
{
    // The dialog owns the buttons through raw pointers. Their click callbacks capture this, so
    // they must not outlive it.
    delete completeButton;
    delete saveButton;
    delete cancelButton;
}

bool ScreenShotDialog::Create()
{
    // Kept above every other window and out of the task bar: the frozen picture must cover the
    // whole desktop, panels included.
    if (!wxDialog::Create(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                          wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR, wxDialogNameStr))
        return false;
    // wxAutoBufferedPaintDC, used in OnPaint, asserts unless the background style is
    // wxBG_STYLE_PAINT.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetSize(0, 0, selection.GetScreenSize().x, selection.GetScreenSize().y);
    return true;
}

void ScreenShotDialog::InitUi()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    dimmingImage = theme->GetBitmap(ThemeBitmap::ScreenShotDimming);
    frameColour = theme->GetColor(ThemeColour::AccentBlue);
    completeButton = MakeToolbarButton(ThemeBitmap::ScreenShotCompleteNormal, ThemeBitmap::ScreenShotCompleteHover,
                                       [this] { ScreenShotComplete(); });
    saveButton = MakeToolbarButton(ThemeBitmap::ScreenShotSaveNormal, ThemeBitmap::ScreenShotSaveHover,
                                   [this] { onSaveFile(); });
    cancelButton = MakeToolbarButton(ThemeBitmap::ScreenShotCancelNormal, ThemeBitmap::ScreenShotCancelHover,
                                     [this] { onCancel(); });
    startTimer.SetOwner(this);
}

// Builds a button at 0,0; paintToolbar gives it its real place at each paint while it is shown.
// The disabled look is the normal picture.
BitmapButtonOwn* ScreenShotDialog::MakeToolbarButton(ThemeBitmap normal, ThemeBitmap hover, std::function<void()> click)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* button = new BitmapButtonOwn(this, 0, 0, wxString());
    button->normalImage = theme->GetBitmap(normal);
    button->hoverImage = theme->GetBitmap(hover);
    button->disabledImage = button->normalImage;
    button->font = theme->GetFont(ThemeFont::ToolbarText);
    button->SetClickCallback(std::move(click));
    return button;
}

// The grab comes first because ResetSelection takes the bounds from the new picture.
void ScreenShotDialog::Init()
{
    CopyScreenToBitmap();
    ResetSelection();
}

void ScreenShotDialog::ResetSelection()
{
    // Before the first grab there is no picture, so the constructor's call falls back to the
    // primary screen's size.
    selection.Reset(screenPicture.IsOk() ? screenPicture.GetSize() : PrimaryScreen::Size());
    ShowButtons(false);
    // Only the names are refilled. loadedCursors is kept, so a cursor file read in one capture is
    // reused in the next.
    cursorFiles.clear();
    for (int kind = 0; kind <= ScreenShotSelection::InsideHit; ++kind)
        cursorFiles[kind] = ScreenShotCursorFiles[kind];
    PixelCursor().ShowOn(this);
}

void ScreenShotDialog::CopyScreenToBitmap()
{
    screenPicture = PrimaryScreen::Grab();
}

bool ScreenShotDialog::StartScreenShot()
{
    // One shot only. Starting again while the timer still runs restarts the delay, so two quick
    // calls give one capture.
    startTimer.StartOnce(startDelayMs);
    return true;
}

void ScreenShotDialog::SetCompleteCallback(const CompleteCallback& callback)
{
    completeCallback = callback;
}

void ScreenShotDialog::OnTimer(wxTimerEvent& event)
{
    // The event table takes timers of any id, so others are turned away here.
    if (event.GetId() != startTimer.GetId())
        return;
    // Must run before Show, or the grab could contain this window itself.
    Init();
    Show();
    // Covers panels too, which a window manager may otherwise keep above a borderless window.
    ShowFullScreen(true);
    Raise();
}

void ScreenShotDialog::Report(const wxBitmap& area, bool completed)
{
    // Calling an empty std::function throws, so a dialog without a callback stays silent.
    if (completeCallback)
        completeCallback(area, completed);
}

void ScreenShotDialog::ScreenShotComplete()
{
    Hide();
    // Reset took its bounds from the picture, so the clamped rectangle lies inside it, as
    // GetSubBitmap requires.
    const wxRect cut = selection.ClampForCut();
    // An empty area is no picture: the caller takes true as "insert this image".
    if (cut.IsEmpty() || !screenPicture.IsOk())
    {
        Report(wxNullBitmap, false);
        return;
    }
    Report(screenPicture.GetSubBitmap(cut), true);
}

void ScreenShotDialog::onCancel()
{
    Hide();
    Report(wxNullBitmap, false);
}

void ScreenShotDialog::onSaveFile()
{
    // The full-screen window stays on top and would cover the file chooser.
    Hide();
    // wxWindowPtr ends the dialog with Destroy, not delete. The copy captured by the lambda keeps
    // the chooser alive until the callback has run.
    wxWindowPtr<wxFileDialog> chooser(new wxFileDialog(this, wxString::FromUTF8("保存图片"), wxString(), wxString(),
                                                       "(*.png)|*.png|(*.bmp)|*.bmp|(*.jpeg)|*.jpeg",
                                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    // GTK has no window-modal dialogs: this runs modally and calls back at once.
    chooser->ShowWindowModalThenDo([this, chooser](int code) {
        if (code == wxID_OK && !SaveSelection(chooser->GetPath()))
            wxMessageBox(wxString::FromUTF8("图片保存失败"), wxString::FromUTF8("保存图片"), wxOK | wxICON_ERROR);
        // Runs for a saved file, a failed save and a dismissed chooser alike, so each of them
        // reports exactly one (null bitmap, false).
        onCancel();
    });
}

bool ScreenShotDialog::SaveSelection(const wxString& path)
{
    return saveFile(path, ScreenShotFileFormat::ForPath(path));
}

// Cuts the same clamped area as ScreenShotComplete and writes it through wxImage, which needs a
// registered handler for the type.
bool ScreenShotDialog::saveFile(const wxString& path, wxBitmapType type)
{
    const wxRect cut = selection.ClampForCut();
    if (cut.IsEmpty() || !screenPicture.IsOk())
        return false;
    // The failure is reported once, by the caller, instead of through the log's own box.
    wxLogNull quiet;
    return screenPicture.GetSubBitmap(cut).ConvertToImage().SaveFile(path, type);
}

// Dereferences all three pointers unchecked, so InitUi must have run.
void ScreenShotDialog::ForEachButton(const std::function<void(BitmapButtonOwn&)>& action)
{
    for (BitmapButtonOwn* button : {completeButton, saveButton, cancelButton})
        action(*button);
}

void ScreenShotDialog::ShowButtons(bool show)
{
    // Every caller repaints the whole window next, and the first call comes before the window
    // exists, so the buttons' own repaint is not asked for.
    ForEachButton([show](BitmapButtonOwn& button) { button.shown = show; });
}

void ScreenShotDialog::UpdateCursor()
{
    const int kind = selection.GetHitKind();
    if (kind == ScreenShotSelection::NoHit)
    {
        PixelCursor().ShowOn(this);
        return;
    }
    const wxString& single = cursorFiles[kind];
    // The X server shows a cursor in its own pixels: on a doubled desktop the one made at
    // twice the pixels keeps the single one's size in the window's units, with sharp edges.
    const wxString doubled = single.BeforeLast('.') + "@2x." + single.AfterLast('.');
    const bool useDoubled = GetContentScaleFactor() >= 2 && wxFileName::FileExists(doubled);
    const wxString file = useDoubled ? doubled : single;
    // Cached by the file name actually used, so the single and the doubled cursor have separate
    // entries.
    auto loaded = loadedCursors.find(file);
    if (loaded == loadedCursors.end())
        loaded = loadedCursors.emplace(file, PixelCursor(wxImage(file, wxBITMAP_TYPE_CUR), useDoubled ? 2 : 1)).first;
    loaded->second.ShowOn(this);
}

// Paints from back to front: picture, dimming around the selection, frame, handles, size tip,
// toolbar. The selection looks bright only because the dimming leaves it out.
void ScreenShotDialog::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (screenPicture.IsOk())
        dc.DrawBitmap(screenPicture, 0, 0, false);
    const wxRect area = selection.GetRect();
    paintDimming(dc, area);
    dc.SetPen(wxPen(frameColour, ScreenShotFramePenWidth));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(area);
    paintDragRect(dc);
    paintScreenShotRectPixelTips(dc);
    paintToolbar(dc);
}

// Covers the screen outside the selection with four bands that do not overlap, so no spot is
// dimmed twice. For a selection at 100,50 of 200x100 on 1920x1080 they are left 0,0 100x1080,
// right 300,0 1620x1080, top 100,0 200x50 and bottom 100,150 200x930.
void ScreenShotDialog::paintDimming(wxDC& dc, const wxRect& area)
{
    if (!dimmingImage.IsOk())
        return;
    const wxSize screen = selection.GetScreenSize();
    const int x1 = area.GetLeft();
    const int y1 = area.GetTop();
    // Position plus size, not GetRight, which wxRect answers as the last pixel inside and so one
    // less.
    const int x2 = area.x + area.width;
    const int y2 = area.y + area.height;
    const wxRect outside[] = {
        {0, 0, x1, screen.y},
        {x2, 0, screen.x - x2, screen.y},
        {x1, 0, x2 - x1, y1},
        {x1, y2, x2 - x1, screen.y - y2},
    };
    wxMemoryDC source;
    source.SelectObjectAsSource(dimmingImage);
    for (const wxRect& band : outside)
    {
        // A selection touching a screen edge leaves no band on that side.
        if (band.IsEmpty())
            continue;
        dc.StretchBlit(band.x, band.y, band.width, band.height, &source, 0, 0, dimmingImage.GetWidth(),
                       dimmingImage.GetHeight(), wxCOPY, false);
    }
}

void ScreenShotDialog::paintDragRect(wxDC& dc)
{
    dc.SetPen(wxPen(frameColour, ScreenShotFramePenWidth));
    dc.SetBrush(wxBrush(frameColour));
    for (int handle = 0; handle < ScreenShotSelection::HandleCount; ++handle)
        dc.DrawRectangle(selection.GetHandle(handle));
}

void ScreenShotDialog::paintScreenShotRectPixelTips(wxDC& dc)
{
    const wxRect area = selection.GetRect();
    const wxString sizeLine = wxString::FromUTF8("区域大小: ") + wxString::Format("%dx%d", area.width, area.height);
    const wxString hintLine = wxString::FromUTF8("选择区域后，鼠标双击完成截屏");
    // Measured with the DC's own font, before the tip's font is chosen.
    const wxSize sizeExtent = dc.GetTextExtent(sizeLine);
    const wxSize hintExtent = dc.GetTextExtent(hintLine);
    const int boxHeight = 2 * hintExtent.y + 2 * ScreenShotTipPadding;
    // The width follows the hint line, with 2 pixels on either side; the size line is centred in
    // it.
    const wxRect box(area.x, area.y - boxHeight - ScreenShotTipGap, hintExtent.x + 4, boxHeight);
    dc.SetBrush(*wxBLACK_BRUSH);
    // The outline uses the pen paintDragRect left in the DC, so the box gets the frame colour.
    // Changing the paint order changes this border.
    dc.DrawRectangle(box);
    dc.SetFont(ThemeProvider::Instance()->GetFont(ThemeFont::Text));
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(sizeLine, area.x + (box.width - sizeExtent.x + 1) / 2, box.y + ScreenShotTipPadding);
    dc.DrawText(hintLine, area.x + 2, box.y + ScreenShotTipPadding + sizeExtent.y);
}

// Places the buttons as well as drawing them. right walks leftwards from the selection's right
// edge: with an edge at 500 and buttons 60 wide, complete starts at 440, cancel at 380 and save at
// 320, before their own offsets.
void ScreenShotDialog::paintToolbar(wxDC& dc)
{
    const wxRect area = selection.GetRect();
    int right = area.x + area.width;
    const int top = area.y + area.height + ScreenShotToolbarGap;
    // Right-aligned under the selection: save, cancel, complete from left to right.
    for (BitmapButtonOwn* button : {completeButton, cancelButton, saveButton})
    {
        // A hidden button takes no room, and its old position stays.
        if (!button->shown)
            continue;
        right -= button->GetSize().x;
        button->x = right + button->offsetX;
        button->y = top + button->offsetY;
        button->Draw(dc);
    }
}

// Empty on purpose: OnPaint covers the window, and erasing first would only flicker.
void ScreenShotDialog::OnEraseBackground(wxEraseEvent&)
{
}

// Both the buttons and the selection get every press; the selection decides from its last hit kind
// whether a drag begins.
void ScreenShotDialog::OnMouseLeftDown(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    ForEachButton([pt](BitmapButtonOwn& button) { button.ProcessMouseLeftDown(pt); });
    selection.Press(pt);
}

// Goes by the selection's state: the first drag stretches the rectangle, later motion hovers,
// moves or resizes.
void ScreenShotDialog::OnMouseMotion(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    if (selection.IsDrawing())
    {
        if (event.LeftIsDown())
        {
            selection.DrawTo(pt);
            Refresh(false);
            return;
        }
        // The button came up without a release reaching this window, so the drag is closed here in
        // place of OnMouseLeftUp and the toolbar appears.
        selection.StopDrawing();
        ForEachButton([pt](BitmapButtonOwn& button) { button.ProcessMouseLeftUp(pt); });
        ShowButtons(true);
        Refresh(true);
        return;
    }
    if (selection.IsSelected())
    {
        ForEachButton([pt](BitmapButtonOwn& button) { button.ProcessMouseMotion(pt); });
        selection.Track(pt);
        // The cursor stays as it was during a move or resize, since Track makes no new hit test
        // then.
        if (selection.GetDragMode() == ScreenShotSelection::NotDragging)
            UpdateCursor();
        Refresh(false);
        return;
    }
    // Reached when a press was made but nothing dragged, as after a plain click.
    if (selection.IsStarted())
        completeButton->ProcessMouseMotion(pt);
}

void ScreenShotDialog::OnMouseLeftUp(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    // Released before the buttons get the point, so whatever they set off sees the settled
    // rectangle. It also renews the hit kind UpdateCursor reads.
    selection.Release(pt);
    UpdateCursor();
    ForEachButton([pt](BitmapButtonOwn& button) { button.ProcessMouseLeftUp(pt); });
    ShowButtons(true);
    Refresh(true);
}

// A double click with no drag before it takes the whole screen, because the first click's release
// leaves that selected.
void ScreenShotDialog::OnMouseDClick(wxMouseEvent&)
{
    ScreenShotComplete();
}

void ScreenShotDialog::OnMouseRightDown(wxMouseEvent&)
{
    onCancel();
}

// Having a handler is enough: wxWidgets asserts when a window loses the mouse capture and does not
// handle the event.
void ScreenShotDialog::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
}

// Ends the first drag at the window's edge; what has been dragged out so far stays selected.
void ScreenShotDialog::OnMouseLeaveWindow(wxMouseEvent&)
{
    selection.Leave();
}
