#pragma once

#include "MultiLayerBitmapWindow.h"

#include <functional>
#include <memory>

class BitmapToggleButton;
class PopupDismisser;

// The popup under the chat window's screenshot button: its top row starts a capture, the two
// rows below are check options (hide the chat window, hide the main window while capturing).
// It only draws and calls its owner's handlers; the owner keeps the values and captures.
class ScreenShotSettingWindow : public MultiLayerBitmapWindow
{
public:
    static constexpr int BackgroundLayer = 2;
    static constexpr int SelectionLayer = 1;
    static constexpr int CheckLayer = 0;

    ScreenShotSettingWindow();
    ScreenShotSettingWindow(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = 0,
                            const wxString& name = "ScreenShotSettingWindow");
    ~ScreenShotSettingWindow() override;

    // Adds the pictures, the check marks as the two options stand; the third value is the
    // owner's hot-key option, which no row shows.
    void BuildItems(bool hideChat, bool hideMain, int unused);
    // Before BuildItems there are no marks to set.
    void SetChecks(bool hideChat, bool hideMain, int unused);
    void SetHandler1(std::function<void()> handler) { startCapture_ = std::move(handler); }
    void SetHandler2(std::function<void(bool)> handler) { hideChatChanged_ = std::move(handler); }
    void SetHandler3(std::function<void(bool)> handler) { hideMainChanged_ = std::move(handler); }
    void SetHandler4(std::function<void(bool)> handler) { hotKeyChanged_ = std::move(handler); }

    void Popup(const wxPoint& screenPoint);

    // The pointer's doings, in client coordinates.
    void PointerMoved(const wxPoint& point);
    void LeftReleased(const wxPoint& point);

    bool IsChecked(int option) const;
    int GetHoveredRow() const { return hoveredRow_; }

    // Set by the owner each time it opens the popup: un-pressed when the popup closes.
    BitmapToggleButton* anchor = nullptr;

private:
    void Init();
    wxRect BackgroundRect();
    void Dismiss();
    void DismissFromOutside();
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    int hoveredRow_ = 0;
    int rowHeight_ = 32;
    std::function<void()> startCapture_;
    std::function<void(bool)> hideChatChanged_;
    std::function<void(bool)> hideMainChanged_;
    std::function<void(bool)> hotKeyChanged_;
    int check1Index_ = -1;
    int check2Index_ = -1;
    int selectionIndexes_[3] = {-1, -1, -1};
    std::unique_ptr<PopupDismisser> dismisser_;
};
