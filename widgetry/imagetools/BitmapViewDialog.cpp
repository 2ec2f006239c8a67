/*
 * Shows one still picture or animation in a frameless window, with its own close button, zoom
 * label and toolbar painted on the surface. SetBitmap and SetAnimation choose the content;
 * AdjustSize then lets the zoom object work out the picture's size and the window's, and OnPaint
 * draws from that. A still picture appears first as the bitmap given and is replaced when the
 * decode timer finds the file's own picture ready. The player pointer decides the mode: while it
 * is set, the animation takes precedence over the still images. Mouse events go to the painted
 * buttons before the window acts on them itself.
 */
#include "BitmapViewDialog.h"

#include "AnimationPlayer.h"
#include "BitmapButtonOwn.h"
#include "BitmapViewSaver.h"
#include "BitmapViewTools.h"
#include "MessageEditDataObject.h"
#include "ThemeProvider.h"

#include <wx/clipbrd.h>
#include <cmath>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace
{
const wxSize ViewerDefaultSize(600, 400);
constexpr int ViewerWorkAreaMargin = 10;
constexpr int ViewerCornerRadius = 5;
constexpr int ViewerLabelMilliseconds = 2000;
constexpr int ViewerMenuCopyId = 10100;
constexpr int ViewerMenuSaveId = 10101;
constexpr int ViewerDecodePollMilliseconds = 30;

// Created by Instance() on first use and set back to null by the destructor, so a later Instance()
// call builds a new viewer rather than returning a dead pointer.
BitmapViewDialog* viewerInstance = nullptr;

wxSize ViewerMaximumSize()
{
    // The first display's area without task bars, less the margin once in each direction: 1920 by
    // 1040 gives 1910 by 1030.
    const wxRect area = wxDisplay(0u).GetClientArea();
    return wxSize(area.width - ViewerWorkAreaMargin, area.height - ViewerWorkAreaMargin);
}

wxBitmap ViewerThemeImage(ThemeBitmap bitmap)
{
    return ThemeProvider::Instance()->GetBitmap(bitmap);
}
}

wxBEGIN_EVENT_TABLE(BitmapViewDialog, wxDialog)
    EVT_LEFT_UP(BitmapViewDialog::OnMouseLeftUp)
    EVT_LEFT_DCLICK(BitmapViewDialog::OnMouseDClick)
    EVT_MOTION(BitmapViewDialog::OnMouseMotion)
    EVT_PAINT(BitmapViewDialog::OnPaint)
    EVT_ERASE_BACKGROUND(BitmapViewDialog::OnEraseBackground)
    EVT_SIZE(BitmapViewDialog::OnSize)
    EVT_KILL_FOCUS(BitmapViewDialog::OnKillFocus)
    EVT_MOUSEWHEEL(BitmapViewDialog::OnMouseWheel)
    EVT_TIMER(wxID_ANY, BitmapViewDialog::OnTimer)
    EVT_CLOSE(BitmapViewDialog::OnClose)
    EVT_RIGHT_UP(BitmapViewDialog::OnMouseRightUp)
    EVT_MENU(ViewerMenuCopyId, BitmapViewDialog::OnMenu)
    EVT_MENU(ViewerMenuSaveId, BitmapViewDialog::OnMenu)
wxEND_EVENT_TABLE()

BitmapViewDialog* BitmapViewDialog::Instance()
{
    if (!viewerInstance)
        viewerInstance = new BitmapViewDialog;
    return viewerInstance;
}

BitmapViewDialog::BitmapViewDialog()
    : wxDialog(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxBORDER_NONE | wxFRAME_SHAPED | wxFRAME_NO_TASKBAR),
      zoom(ViewerDefaultSize, ViewerMaximumSize())
{
    // wxAutoBufferedPaintDC requires this style, and it must be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InitControls();
    AttachCaptionDrag(this);
    Centre(wxBOTH);
}

BitmapViewDialog::~BitmapViewDialog()
{
    // The buttons are painted, not child windows, so wxWidgets does not delete them along with the
    // dialog.
    delete closeButton;
    delete zoomLabel;
    delete tools;
    if (viewerInstance == this)
        viewerInstance = nullptr;
}

void BitmapViewDialog::InitControls()
{
    closeButton = new BitmapButtonOwn(this, 0, 0, wxString::FromUTF8("关闭"));
    closeButton->normalImage = ViewerThemeImage(ThemeBitmap::ViewerCloseNormal);
    closeButton->hoverImage = ViewerThemeImage(ThemeBitmap::ViewerCloseHover);
    closeButton->SetClickCallback([this] { Hide(); });
    zoomLabel = new BitmapButtonOwn(this, 0, 0, wxString());
    zoomLabel->normalImage = ViewerThemeImage(ThemeBitmap::ViewerZoomBackground);
    // The label stays in the Disabled state because it is not for clicking; giving that state the
    // normal picture keeps its background.
    zoomLabel->disabledImage = zoomLabel->normalImage;
    zoomLabel->state = BitmapButtonOwn::Disabled;
    zoomLabel->font = ThemeProvider::Instance()->GetFont(ThemeFont::DialogSubtitle);
    zoomLabel->shown = false;
    tools = new BitmapViewTools(this);
    tools->GetButton(BitmapViewTools::ActualSizeKey)->SetClickCallback([this] { ResetToOrgin(); });
    tools->GetButton(BitmapViewTools::TurnLeftKey)->SetClickCallback([this] { TurnLeft(); });
    tools->GetButton(BitmapViewTools::TurnRightKey)->SetClickCallback([this] { TurnRight(); });
    tools->GetButton(BitmapViewTools::SaveKey)->SetClickCallback([this] { SaveImage(); });
    tools->GetButton(BitmapViewTools::CopyKey)->SetClickCallback([this] { CopyImage(); });
    // Both timers report to this dialog. SetOwner without an id gives each timer its own, which is
    // how OnTimer tells them apart.
    labelTimer.SetOwner(this);
    decodeTimer.SetOwner(this);
    SetSize(ViewerDefaultSize);
    SetMinSize(ViewerDefaultSize);
    SetMaxSize(ViewerMaximumSize());
    PlaceControls();
}

// Computes positions from the current window size, so it has to run after every resize. The label
// is centred: in a window 600 wide, a label 100 wide with no offset starts at 250.
void BitmapViewDialog::PlaceControls()
{
    const wxSize size = GetSize();
    closeButton->x = size.x - closeButton->GetSize().x - 10 + closeButton->offsetX;
    closeButton->y = 10 + closeButton->offsetY;
    zoomLabel->x = size.x / 2 - zoomLabel->GetSize().x / 2 + zoomLabel->offsetX;
    zoomLabel->y = size.y / 2 - zoomLabel->GetSize().y / 2 + zoomLabel->offsetY;
    tools->Layout(size.x, size.y);
}

void BitmapViewDialog::SetBitmap(const wxString& path, const wxBitmap& image)
{
    // Dropped first, since AdjustSize and OnPaint prefer the player to the still picture as long
    // as it exists.
    player.reset();
    sourcePath = path;
    receivedImage = shownImage = image.IsOk() ? image.ConvertToImage() : wxImage();
    // Without a file there is nothing better to wait for, and a decode still running for an
    // earlier picture must not count.
    if (path.empty())
        decoder.Cancel();
    else
    {
        decoder.Start(path);
        // The worker never touches the window; the dialog fetches the result itself on this
        // timer's ticks, on the UI thread.
        decodeTimer.Start(ViewerDecodePollMilliseconds);
    }
    // An animation shown earlier may have left the turn buttons disabled and with another tooltip.
    for (int key : {BitmapViewTools::TurnLeftKey, BitmapViewTools::TurnRightKey})
        tools->GetButton(key)->state = BitmapButtonOwn::Normal;
    tools->GetButton(BitmapViewTools::TurnLeftKey)->tooltip = wxString::FromUTF8("逆时针旋转");
    tools->GetButton(BitmapViewTools::TurnRightKey)->tooltip = wxString::FromUTF8("顺时针旋转");
    AdjustSize();
}

void BitmapViewDialog::SetAnimation(const wxString& path, const wxAnimation& animation, const std::vector<int>& delays)
{
    if (!player)
        player = std::make_unique<AnimationPlayer>();
    // A still picture requested earlier must not turn up while the animation is on show.
    decoder.Cancel();
    sourcePath = path;
    player->SetAnimation(animation, delays);
    // Rotate does nothing while a player exists, so the buttons show that and their tooltips say
    // why.
    for (int key : {BitmapViewTools::TurnLeftKey, BitmapViewTools::TurnRightKey})
    {
        tools->GetButton(key)->state = BitmapButtonOwn::Disabled;
        tools->GetButton(key)->tooltip = wxString::FromUTF8("gif图片暂时不支持旋转");
    }
    AdjustSize();
}

bool BitmapViewDialog::Show(bool show)
{
    // Taken before the visibility changes, so that it is the area the viewer really covered.
    // wxDialog::Show answers false when nothing changed, and hiding a hidden viewer then repaints
    // nothing.
    const wxRect covered = GetScreenRect();
    const bool changed = wxDialog::Show(show);
    if (show)
        Raise();
    else if (changed)
        RepaintWindowsBelow(covered);
    return changed;
}

// The program's windows the viewer lay over draw themselves again: a web page's view does not
// always answer the server's exposure, and its part under the viewer stayed blank.
void BitmapViewDialog::RepaintWindowsBelow(const wxRect& covered)
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (window != this && window->IsShown() && window->GetScreenRect().Intersects(covered))
            window->Refresh(true);
    }
}

void BitmapViewDialog::Animate()
{
    // Advance answers whether a new frame is due on show, so ticks between frames cost no repaint.
    if (player && player->Advance())
        Refresh(false);
}

// Fits window and picture to new content. Fit must come first, since it sets the zoom that
// SetProportion then reflects in the toolbar. PlaceControls is called here as well because setting
// an unchanged size need not raise a size event.
void BitmapViewDialog::AdjustSize()
{
    const wxSize imageSize = player ? player->GetAnimation().GetSize() : GetPictureSize();
    SetSize(zoom.Fit(imageSize));
    SetProportion(zoom.GetZoom());
    PlaceControls();
    Refresh(true);
}

// Used after a turn: the picture is fitted anew, but the window size Fit returns is ignored, so
// the window keeps its size.
void BitmapViewDialog::AdjustImgSize()
{
    zoom.Fit(GetPictureSize());
    SetProportion(zoom.GetZoom());
}

// Sets the percentage and brings the actual-size button in line with it. The displayed size does
// not change here; Fit, Notch or Reset must have set it. Values close to 100 are snapped by the
// zoom object, which is why the state is read back from it rather than from the argument.
void BitmapViewDialog::SetProportion(double percent)
{
    zoom.SetProportion(percent);
    BitmapButtonOwn* actualSize = tools->GetButton(BitmapViewTools::ActualSizeKey);
    actualSize->state = zoom.IsNatural() ? BitmapButtonOwn::Disabled : BitmapButtonOwn::Normal;
    if (zoom.IsNatural())
        zoomLabel->label = "100%";
}

// The percentage is cut, not rounded: 83.3 shows as 83%. While the label is already up only its
// text changes, and the running timer still counts from when it appeared.
void BitmapViewDialog::ShowZoomLabel()
{
    zoomLabel->label = wxString::Format("%d%%", int(zoom.GetZoom()));
    if (zoomLabel->shown)
        return;
    zoomLabel->shown = true;
    labelTimer.StartOnce(ViewerLabelMilliseconds);
}

void BitmapViewDialog::ResetToOrgin()
{
    // Reset gives the picture its own pixel size without resizing the window; a larger picture is
    // then cut off at the window's edges.
    zoom.Reset();
    SetProportion(100.0);
    ShowZoomLabel();
    Refresh(true);
}

void BitmapViewDialog::TurnLeft()
{
    Rotate(false);
}

void BitmapViewDialog::TurnRight()
{
    Rotate(true);
}

void BitmapViewDialog::Rotate(bool clockwise)
{
    if (player || !shownImage.IsOk())
        return;
    // Only the shown copy turns. receivedImage keeps its orientation, and that is the one
    // StillImage returns for saving and copying.
    shownImage = shownImage.Rotate90(clockwise);
    AdjustImgSize();
    Refresh(true);
}

wxImage BitmapViewDialog::StillImage() const
{
    if (player && player->GetAnimation().IsOk() && player->GetAnimation().GetFrameCount() > 0)
        return player->GetAnimation().GetFrame(0);
    return receivedImage;
}

// Offers the picture in several formats at once, so that the program's own editor and other
// programs can each take what they understand. A picture with an existing file is passed on as
// that file's path; otherwise the pixels go into the program's own record.
void BitmapViewDialog::CopyImage()
{
    const bool fileBacked = !sourcePath.empty() && wxFileName::FileExists(sourcePath);
    auto records = std::make_unique<MessageEditDataObject>();
    const wxImage still = StillImage();
    if (fileBacked)
        records->AppendString(sourcePath, MessageEditDataObject::LocalImageRecord);
    else if (still.IsOk())
        records->AppendBitmap(wxBitmap(still));
    // With nothing to offer, or the clipboard not opened, the records are still held by the
    // unique_ptr and freed on return.
    if (records->GetDataSize() == 0 || !wxTheClipboard->Open())
        return;
    auto* composite = new wxDataObjectComposite;
    // The composite takes over the records, and true makes them the preferred format. SetData
    // below hands the composite to the clipboard in turn, so neither is deleted here.
    composite->Add(records.release(), true);
    if (fileBacked)
    {
        auto* files = new wxFileDataObject;
        files->AddFile(sourcePath);
        composite->Add(files);
    }
    // An animation gets no plain bitmap here, since that would be its first frame alone.
    if (!player && still.IsOk())
        composite->Add(new wxBitmapDataObject(wxBitmap(still)));
    wxTheClipboard->SetData(composite);
    wxTheClipboard->Close();
}

bool BitmapViewDialog::SaveImageTo(const wxString& destination)
{
    return BitmapViewSaver::Save(sourcePath, StillImage(), destination);
}

void BitmapViewDialog::SaveImage()
{
    // An animation offers gif first, which allows a byte copy of a gif source with its frames;
    // choosing png stores a single picture.
    const wxString wildcard = player ? wxString::FromUTF8("图片文件(*.gif)|*.gif|图片文件(*.png)|*.png")
                                     : wxString::FromUTF8("图片文件(*.png)|*.png");
    wxFileDialog chooser(this, wxString::FromUTF8("另存为"), wxString(),
                         wxDateTime::Now().Format("IMpic%Y%m%d%H%M%S"), wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chooser.ShowModal() == wxID_CANCEL)
        return;
    if (!SaveImageTo(chooser.GetPath()))
        wxMessageBox(wxString::FromUTF8("图片保存失败"), wxString::FromUTF8("另存为"), wxOK | wxICON_ERROR, this);
}

int BitmapViewDialog::HandleNativeHitTest(const wxPoint& screenPoint)
{
    const int code = HitTestCode(screenPoint, GetScreenRect(), true, true);
    // The whole surface moves the viewer; only the edge bands resize it.
    return code == HitClient ? HitCaption : code;
}

bool BitmapViewDialog::OnCaptionPress(const wxPoint& pt)
{
    // The close button is asked first, and the toolbar only if it did not take the press.
    // HandleNativeHitTest declares the whole surface a caption, so presses on the buttons have to
    // be caught here.
    return closeButton->ProcessMouseLeftDown(pt) || tools->ProcessMouseLeftDown(pt);
}

void BitmapViewDialog::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    ThemeProvider* theme = ThemeProvider::Instance();
    const wxSize size = GetSize();
    const wxSize client = GetClientSize();
    dc.SetBrush(wxBrush(theme->GetColor(ThemeColour::ViewerBackground)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), size);
    const wxSize shown = zoom.GetDisplaySize();
    // Centres the picture; the position turns negative once it outgrows the window. In a 600 by
    // 400 client area, 300 by 200 lands at 150, 100 and 1200 by 800 at -300, -200.
    const wxPoint at((client.x - shown.x) / 2, (client.y - shown.y) / 2);
    if (player && player->GetCurrentImage().IsOk() && shown.x > 0 && shown.y > 0)
        dc.DrawBitmap(wxBitmap(player->GetCurrentImage().Scale(shown.x, shown.y)), at, true);
    else if (!player && shownImage.IsOk() && shown.x > 0 && shown.y > 0)
        DrawVisiblePart(dc, at, shown);
    // The frame and the controls come after the picture, or a zoomed picture would cover them.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(theme->GetColor(ThemeColour::ViewerFrame), 4));
    dc.DrawRoundedRectangle(wxPoint(0, 0), size, ViewerCornerRadius);
    closeButton->Draw(dc);
    zoomLabel->Draw(dc);
    tools->Draw(dc);
}

// Maps the visible window area back to image pixels and scales just those. Example: a 1000 by 1000
// image shown at 2000 by 2000 in a 600 by 400 client area sits at -700, -800. Each scale is 0.5,
// so the part starts at 350, 400, measures 300 by 200, and is drawn at 600 by 400.
void BitmapViewDialog::DrawVisiblePart(wxDC& dc, const wxPoint& at, const wxSize& shown)
{
    const wxRect visible = wxRect(at, shown).Intersect(wxRect(GetClientSize()));
    if (visible.IsEmpty())
        return;
    const double scaleX = static_cast<double>(shownImage.GetWidth()) / shown.x;
    const double scaleY = static_cast<double>(shownImage.GetHeight()) / shown.y;
    // Rounding up and the minimum of 1 keep a part to draw even when less than one image pixel
    // fills the window.
    wxRect part(static_cast<int>((visible.x - at.x) * scaleX), static_cast<int>((visible.y - at.y) * scaleY),
                std::max(1, static_cast<int>(std::ceil(visible.width * scaleX))),
                std::max(1, static_cast<int>(std::ceil(visible.height * scaleY))));
    // The rounding up can reach past the image's edge, and GetSubImage accepts only a rectangle
    // inside the image.
    part.Intersect(wxRect(shownImage.GetSize()));
    if (part.IsEmpty())
        return;
    const wxImage piece = part.GetSize() == shownImage.GetSize() ? shownImage : shownImage.GetSubImage(part);
    dc.DrawBitmap(wxBitmap(piece.Scale(visible.width, visible.height)), visible.GetPosition(), true);
}

// Handled without drawing, as OnPaint fills the whole surface; erasing first would only flicker.
void BitmapViewDialog::OnEraseBackground(wxEraseEvent&)
{
}

void BitmapViewDialog::OnSize(wxSizeEvent&)
{
    // The native window reports a size while it is being created, before the buttons exist.
    if (!tools)
        return;
    const wxSize size = GetSize();
    wxGraphicsPath outline = wxGraphicsRenderer::GetDefaultRenderer()->CreatePath();
    outline.AddRoundedRectangle(0, 0, size.x, size.y, ViewerCornerRadius);
    // The shape clips the window, so it must follow each new size; an outline from a smaller size
    // would cut off the added area.
    SetShape(outline);
    PlaceControls();
    Refresh(true);
}

void BitmapViewDialog::OnMouseLeftUp(wxMouseEvent& event)
{
    if (!closeButton->ProcessMouseLeftUp(event.GetPosition()))
        tools->ProcessMouseLeftUp(event.GetPosition());
}

void BitmapViewDialog::OnMouseMotion(wxMouseEvent& event)
{
    const bool overButton = closeButton->ProcessMouseMotion(event.GetPosition());
    // The toolbar's call stands first in the condition so that it runs even when the pointer is
    // over the close button; its buttons must also learn that the pointer left them.
    if (!tools->ProcessMouseMotion(event.GetPosition()) && !overButton && !event.Dragging())
        UnsetToolTip();
}

void BitmapViewDialog::OnMouseDClick(wxMouseEvent& event)
{
    // ProcessMouseMotion serves as the hit test here: a double click on the toolbar's buttons must
    // not hide the viewer.
    if (!tools->ProcessMouseMotion(event.GetPosition()))
        Hide();
}

void BitmapViewDialog::OnMouseRightUp(wxMouseEvent& event)
{
    if (closeButton->ProcessMouseMotion(event.GetPosition()) || tools->ProcessMouseMotion(event.GetPosition()))
        return;
    wxMenu menu;
    menu.Append(ViewerMenuCopyId, wxString::FromUTF8("复制到剪贴板"));
    menu.Append(ViewerMenuSaveId, wxString::FromUTF8("图片另存为"));
    PopupMenu(&menu, event.GetPosition());
}

void BitmapViewDialog::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == ViewerMenuCopyId)
        CopyImage();
    else if (event.GetId() == ViewerMenuSaveId)
        SaveImage();
}

void BitmapViewDialog::OnMouseWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta();
    // Rotation is counted in whole notches: 240 with a delta of 120 gives 2, while 60 gives 0 and
    // is ignored. Notch also answers false at the zoom limits, and then neither label nor repaint
    // follows.
    if (delta == 0 || !zoom.Notch(event.GetWheelRotation() / delta))
        return;
    SetProportion(zoom.GetZoom());
    ShowZoomLabel();
    Refresh(true);
}

void BitmapViewDialog::OnKillFocus(wxFocusEvent& event)
{
    // Without the focus the close button must not stay drawn as hovered or pressed.
    if (closeButton->state != BitmapButtonOwn::Disabled)
        closeButton->state = BitmapButtonOwn::Normal;
    event.Skip();
}

void BitmapViewDialog::TakeDecodedPicture()
{
    wxString path;
    wxImage picture;
    // The path must still be the one on show, and an empty picture, from a file that could not be
    // decoded, leaves the received image in place.
    if (decoder.Take(path, picture) && path == sourcePath && !player && picture.IsOk())
    {
        receivedImage = shownImage = picture;
        AdjustSize();
    }
    if (!decoder.IsBusy())
        decodeTimer.Stop();
}

void BitmapViewDialog::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == decodeTimer.GetId())
    {
        TakeDecodedPicture();
        return;
    }
    if (event.GetId() != labelTimer.GetId())
        return;
    zoomLabel->shown = false;
    Refresh(false);
}

void BitmapViewDialog::OnClose(wxCloseEvent&)
{
    // Instance() keeps handing this window out, so a close request only hides it.
    Hide();
}
