#pragma once

#include "PixelCursor.h"
#include "ScreenShotSelection.h"
#include "ThemeBitmap.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <map>

class BitmapButtonOwn;
class wxDC;

// The screen capture: freezes the primary screen in a full-screen window kept above the
// others, lets the user mark, move and resize a rectangle on it, and hands the marked area to
// the completion callback. Built once by its owner and reused for every capture.
class ScreenShotDialog : public wxDialog
{
public:
    using CompleteCallback = std::function<void(wxBitmap, bool)>;
    static constexpr int DefaultStartDelayMs = 100;

    ScreenShotDialog();
    ~ScreenShotDialog() override;

    // The screen is grabbed when the start delay has passed, so the caller may hide its own
    // windows just before.
    bool StartScreenShot();
    // Called once per capture after the window is hidden: (the marked area, true) on
    // completion, (null bitmap, false) on cancel, after a save and for an empty selection.
    void SetCompleteCallback(const CompleteCallback& callback);
    void SetStartDelay(int milliseconds) { startDelayMs = milliseconds; }
    int GetStartDelay() const { return startDelayMs; }
    // The save step after the user chose a name: writes the marked area in the format the
    // name's extension asks for and answers whether the file was written.
    bool SaveSelection(const wxString& path);
    const ScreenShotSelection& GetSelection() const { return selection; }
    // The frozen screen of the last capture; null until a capture started.
    const wxBitmap& GetScreenPicture() const { return screenPicture; }

private:
    bool Create();
    void InitUi();
    void Init();
    void ResetSelection();
    void CopyScreenToBitmap();
    BitmapButtonOwn* MakeToolbarButton(ThemeBitmap normal, ThemeBitmap hover, std::function<void()> click);
    void ScreenShotComplete();
    void onSaveFile();
    bool saveFile(const wxString& path, wxBitmapType type);
    void onCancel();
    void Report(const wxBitmap& area, bool completed);
    void paintDimming(wxDC& dc, const wxRect& area);
    void paintDragRect(wxDC& dc);
    void paintScreenShotRectPixelTips(wxDC& dc);
    void paintToolbar(wxDC& dc);
    void UpdateCursor();
    void ForEachButton(const std::function<void(BitmapButtonOwn&)>& action);
    void ShowButtons(bool show);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMouseLeftDown(wxMouseEvent& event);
    void OnMouseLeftUp(wxMouseEvent& event);
    void OnMouseDClick(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseLeaveWindow(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMouseRightDown(wxMouseEvent& event);

    wxBitmap dimmingImage;
    wxBitmap screenPicture;
    ScreenShotSelection selection;
    wxTimer startTimer;
    int startDelayMs = DefaultStartDelayMs;
    wxColour frameColour;
    CompleteCallback completeCallback;
    BitmapButtonOwn* completeButton = nullptr;
    BitmapButtonOwn* saveButton = nullptr;
    BitmapButtonOwn* cancelButton = nullptr;
    std::map<int, wxString> cursorFiles;
    std::map<wxString, PixelCursor> loadedCursors;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ScreenShotDialog);
    wxDECLARE_EVENT_TABLE();
};
