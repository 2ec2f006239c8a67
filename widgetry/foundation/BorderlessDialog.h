#pragma once

#include "CWndShadow.h"
#include "CaptionDragHelper.h"
#include "DialogKeys.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class wxBitmapButton;
class wxBoxSizer;

// The frameless dialog every dialog window of the program derives from: it paints its own
// title area, adds drawn minimise and close buttons, drags by its uncovered surface, offers an
// optional 5-pixel resize border, is cut to a rounded rectangle, can draw a border and gets a
// soft shadow.
class BorderlessDialog : public wxDialog, public CaptionDragHelper
{
public:
    // Behind the bracket's selection while no bracket background is set.
    static inline const wxColour FallbackBracketBackground{0, 0, 128};

    BorderlessDialog();
    BorderlessDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
    ~BorderlessDialog() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);

    void CreateButtons(bool close, bool minimize);
    void CreateButtons(wxSizer* sizer, bool close, bool minimize);
    void CreateButtonsRedStlye(bool close, bool minimize, wxSizer* sizer);
    void CreateJustTitle();

    void SetTitle(const wxString& title) override;
    void SetTitleFont(const wxFont& font) { m_titleFont = font; }
    void SetTitleColor(const wxColour& colour) { m_titleColour = colour; }
    void SetSubtitle(const wxString& subtitle);
    void SetSubtitleFont(const wxFont& font) { m_subtitleFont = font; }
    void SetSubtitleColor(const wxColour& colour) { m_subtitleColour = colour; }
    void SetBracketTitle(const wxString& title);
    void SetBracketTitleFont(const wxFont& font) { m_bracketFont = font; }
    void SetBracketTitleColor(const wxColour& colour) { m_bracketColour = colour; }
    void SetBracketTitleBgColor(const wxColour& colour) { m_bracketBackground = colour; }
    void ResetBracketTitleClickFlags();
    void SetMovable(bool movable) { m_movable = movable; }
    bool IsMovable() const { return m_movable; }
    bool IsResizable() const { return m_resizable; }
    void SetTitleAreaHeight(int height) { m_titleAreaHeight = height; }
    void SetBorderSize(int size);
    void SetBorderColor(const wxColour& colour) { m_borderColour = colour; }
    void SetTitleIcon(const wxBitmap& icon) { m_titleIcon = icon; }
    void SetTitleOffset(int x, int y);
    // The control each showing gives the focus to: the window's first field.
    void SetInitialFocus(wxWindow* control) { m_keys.SetInitialFocus(control); }
    void FocusInitialControl() { m_keys.FocusInitial(); }
    // The button Escape presses; without one Escape does nothing. Enter presses the default
    // item (SetDefaultItem), drawn buttons included.
    void SetEscapeButton(wxWindow* button) { m_keys.SetEscapeButton(button); }
    wxWindow* GetEscapeButton() const { return m_keys.GetEscapeButton(); }

    wxBitmapButton* GetMinimizeButton() const { return m_minimizeButton; }
    wxBitmapButton* GetCloseButton() const { return m_closeButton; }
    const wxString& GetSelectedText() const { return m_selectedText; }
    wxTimer& GetBracketTimer() { return m_bracketTimer; }
    const CWndShadow& GetShadow() const { return m_shadow; }
    // How often the rounded outline was cut: once per size the window takes.
    size_t GetShapeCount() const { return m_shapeCount; }

protected:
    virtual void OnButtonMinimizeClicked(wxCommandEvent& event);
    virtual void OnButtonCloseClicked(wxCommandEvent& event);
    // Minimises after the event that asked for it, so an override's own steps run first.
    virtual void ProcessMinimize();
    virtual void ProcessClose();
    // Runs on a left press on the dialog's own surface, before a drag starts.
    virtual void ProcessNcHitTest() {}
    virtual void DoDrawBorder(wxDC& dc);
    // Where the title must end (client x); a longer title is cut with "..." in its middle.
    virtual int TitleRightLimit() const;

    int HandleNativeHitTest(const wxPoint& screenPoint) override;
    void RoundSharpWnd();

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event) { event.Skip(); }

private:
    struct CaptionBitmaps;

    void Init();
    bool OnCaptionPress(const wxPoint& clientPoint) override;
    void RefreshTitleArea();
    wxBitmapButton* AddCaptionButton(wxBoxSizer* row, const CaptionBitmaps& bitmaps, int flags, int border);
    void AddCaptionButtons(wxSizer* sizer, bool close, bool minimize, bool red);
    int DrawTitle(wxDC& dc);
    void DrawSubtitle(wxDC& dc, int next);
    void DrawBracketTitle(wxDC& dc, int next);
    int SubtitleRightLimit() const;
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnBracketRelease(wxMouseEvent& event);

    wxBitmapButton* m_minimizeButton;
    wxBitmapButton* m_closeButton;
    wxBoxSizer* m_captionRow;
    bool m_resizable;
    wxFont m_titleFont;
    wxColour m_titleColour;
    wxString m_subtitle;
    wxFont m_subtitleFont;
    wxColour m_subtitleColour;
    bool m_movable;
    wxRect m_bracketArea;
    wxString m_bracketTitle;
    wxTimer m_bracketTimer;
    bool m_armed;
    bool m_selectedByClick;
    int m_bracketClickState;
    wxRect m_labelRect;
    wxRect m_valueRect;
    bool m_pressed;
    bool m_selectionShown;
    wxFont m_bracketFont;
    wxColour m_bracketColour;
    wxColour m_bracketBackground;
    wxString m_selectedText;
    int m_titleAreaHeight;
    wxColour m_borderColour;
    int m_borderSize;
    wxBitmap m_titleIcon;
    int m_titleOffsetX;
    int m_titleOffsetY;
    CWndShadow m_shadow;
    DialogKeys m_keys;
    wxSize m_shapedSize;
    size_t m_shapeCount = 0;

    wxDECLARE_DYNAMIC_CLASS(BorderlessDialog);
    wxDECLARE_EVENT_TABLE();
};
