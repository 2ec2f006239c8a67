#pragma once

#include "BitmapViewDecoder.h"
#include "BitmapViewZoom.h"
#include "CaptionDragHelper.h"

#include <wx/animate.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class AnimationPlayer;
class BitmapButtonOwn;
class BitmapViewTools;

// The single image viewer: a frameless rounded dialog that fits a still image or an animation
// into the work area, zooms, rotates, saves and copies it, and hides instead of closing so that
// the instance it hands out stays valid.
class BitmapViewDialog : public wxDialog, public CaptionDragHelper
{
public:
    static BitmapViewDialog* Instance();
    ~BitmapViewDialog() override;

    // Shows `image` at once and, when `sourcePath` names a file, the file's own picture once a
    // thread of its own decoded it (within BitmapViewDecoder::MaxPixels).
    void SetBitmap(const wxString& sourcePath, const wxBitmap& image);
    void SetAnimation(const wxString& sourcePath, const wxAnimation& animation, const std::vector<int>& delays);
    bool Show(bool show = true) override;
    void SetProportion(double percent);
    // The caller's animation tick; repaints when the frame changed.
    void Animate();
    bool IsAnimation() const { return player != nullptr; }

    void ResetToOrgin();
    void TurnLeft();
    void TurnRight();
    void CopyImage();
    // Answers whether the chosen file now holds the image.
    bool SaveImageTo(const wxString& destination);

    const BitmapViewZoom& GetZoom() const { return zoom; }
    // The still picture shown, before zooming; its file's own picture once decoded.
    wxSize GetPictureSize() const { return shownImage.IsOk() ? shownImage.GetSize() : wxSize(); }
    bool IsDecoding() const { return decoder.IsBusy() || decodeTimer.IsRunning(); }
    BitmapViewTools* GetTools() const { return tools; }

protected:
    int HandleNativeHitTest(const wxPoint& screenPoint) override;
    bool OnCaptionPress(const wxPoint& pt) override;

private:
    void RepaintWindowsBelow(const wxRect& covered);
    BitmapViewDialog();

    void InitControls();
    void AdjustSize();
    void AdjustImgSize();
    void PlaceControls();
    void ShowZoomLabel();
    void SaveImage();
    // The still picture save and copy use: the received image, or an animation's first frame.
    wxImage StillImage() const;
    void Rotate(bool clockwise);
    void TakeDecodedPicture();
    // The part of the zoomed picture inside the window, scaled alone: the whole picture at a
    // high zoom would be gigapixels.
    void DrawVisiblePart(wxDC& dc, const wxPoint& at, const wxSize& shown);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseLeftUp(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseDClick(wxMouseEvent& event);
    void OnMouseRightUp(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnMenu(wxCommandEvent& event);

    BitmapButtonOwn* closeButton = nullptr;
    BitmapButtonOwn* zoomLabel = nullptr;
    BitmapViewTools* tools = nullptr;
    // Kept as pixels: every paint scales a part of them.
    wxImage receivedImage;
    wxImage shownImage;
    std::unique_ptr<AnimationPlayer> player;
    wxString sourcePath;
    BitmapViewZoom zoom;
    wxTimer labelTimer;
    BitmapViewDecoder decoder;
    // Asks the decoder for its picture while it works.
    wxTimer decodeTimer;

    wxDECLARE_EVENT_TABLE();
};
