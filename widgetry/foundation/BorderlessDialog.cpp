/*
 * Runs a dialog without system decorations that draws its own title, subtitle, selectable bracket
 * text and border, and cuts its own rounded outline. Init sets the members, Create makes the
 * window and attaches dragging, keys and shadow, and the owner then adds caption buttons to a
 * sizer that must already be set. Painting goes from left to right, each part telling the next
 * where it may start. It also records the bracket text's rectangles, which the mouse handlers use
 * to decide what a press or double click selects.
 */
#include "BorderlessDialog.h"

#include "LateMapGuard.h"
#include "RoundedOutline.h"
#include "ScaledBitmap.h"
#include "ThemeProvider.h"

#include <wx/bmpbuttn.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(BorderlessDialog, wxDialog);

wxBEGIN_EVENT_TABLE(BorderlessDialog, wxDialog)
    EVT_SIZE(BorderlessDialog::OnSize)
    EVT_PAINT(BorderlessDialog::OnPaint)
    EVT_ERASE_BACKGROUND(BorderlessDialog::OnEraseBackground)
    EVT_LEFT_DCLICK(BorderlessDialog::OnLeftDoubleClick)
    EVT_LEFT_UP(BorderlessDialog::OnBracketRelease)
wxEND_EVENT_TABLE()

namespace
{
const wxString BracketLabel = wxString::FromUTF8("用户ID");
const wxString BracketSeparator = ":";
const wxString BracketGap = "  ";
constexpr int OutlineCornerRadius = 2;
constexpr int BracketTimerMs = 180;
constexpr int BracketTop = 14;
constexpr int TitleTop = 10;
// Far more than a title row shows; a title may carry a name from outside.
constexpr size_t MaxTitleCharacters = 300;
}

// Theme pictures of one caption button: normal, hover, focus, pressed, disabled.
struct BorderlessDialog::CaptionBitmaps
{
    // The order matters, as the sets below are filled by position. The red sets repeat the normal
    // picture for focus.
    ThemeBitmap normal, hover, focus, pressed, disabled;
};

// For two-step creation: the members are ready, but the window exists only after Create.
BorderlessDialog::BorderlessDialog()
{
    Init();
}

BorderlessDialog::BorderlessDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

BorderlessDialog::~BorderlessDialog()
{
    // The buttons are child windows that wx destroys with the dialog, so the pointers are only
    // cleared, not deleted.
    m_minimizeButton = nullptr;
    m_closeButton = nullptr;
}

// Runs before the window exists, so it may only set members. The theme provider must already be
// available, since fonts and colours are read from it here once and kept.
void BorderlessDialog::Init()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    m_minimizeButton = nullptr;
    m_closeButton = nullptr;
    m_captionRow = nullptr;
    m_resizable = false;
    m_titleFont = theme->GetFont(ThemeFont::DialogTitle);
    m_titleColour = theme->GetColor(ThemeColour::DialogTitle);
    m_subtitleFont = theme->GetFont(ThemeFont::DialogSubtitle);
    m_subtitleColour = theme->GetColor(ThemeColour::DialogSubtitle);
    m_movable = true;
    m_bracketTimer.SetOwner(this);
    m_armed = false;
    m_selectedByClick = false;
    m_bracketClickState = 0;
    m_pressed = false;
    m_selectionShown = false;
    m_bracketFont = theme->GetFont(ThemeFont::DialogBracket);
    m_bracketColour = theme->GetColor(ThemeColour::DialogBracket);
    m_bracketBackground = theme->GetColor(ThemeColour::DialogBracketBackground);
    // Height of the strip that a change of title, subtitle or bracket text repaints.
    m_titleAreaHeight = 50;
    m_borderColour = theme->GetColor(ThemeColour::LineGrey);
    m_borderSize = 0;
    m_titleOffsetX = 0;
    m_titleOffsetY = 0;
}

bool BorderlessDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                              const wxSize& size, long style)
{
    // The resize border stays in the style: GTK makes a window without it fixed (minimum and
    // maximum at its size), and the window manager then refuses every resize. Without a border
    // style the window still gets no decorations.
    m_resizable = (style & wxRESIZE_BORDER) != 0;
    style = (style & ~wxBORDER_MASK) | wxBORDER_NONE;
    // Without the shaped style GTK refuses SetShape.
    if (!wxDialog::Create(parent, id, title, pos, size, style | wxFRAME_SHAPED))
        return false;
    // Everything from here on needs the created window, which is why a failed creation returns
    // before it.
    AttachCaptionDrag(this);
    if (m_resizable)
        AllowWindowManagerResize();
    m_keys.Attach(*this);
    LateMapGuard::Attach(*this);
    // The shadow gets the same corner radius as the dialog's own outline, so that the two meet at
    // the corners.
    m_shadow.SetParentShape([](const wxSize& parentSize, const wxPoint& pixel) {
        return RoundedOutline::Contains(parentSize, OutlineCornerRadius, RoundedOutline::AllCorners, pixel);
    });
    m_shadow.Create(this);
    return true;
}

// Needs the dialog's sizer to be set; without one nothing is added.
void BorderlessDialog::CreateButtons(bool close, bool minimize)
{
    CreateButtons(GetSizer(), close, minimize);
}

void BorderlessDialog::CreateButtons(wxSizer* sizer, bool close, bool minimize)
{
    AddCaptionButtons(sizer, close, minimize, false);
}

void BorderlessDialog::CreateButtonsRedStlye(bool close, bool minimize, wxSizer* sizer)
{
    AddCaptionButtons(sizer ? sizer : GetSizer(), close, minimize, true);
}

// Each caption button and the row exist once: a second call adds only what is still missing.
void BorderlessDialog::AddCaptionButtons(wxSizer* sizer, bool close, bool minimize, bool red)
{
    const bool addMinimize = minimize && !m_minimizeButton;
    const bool addClose = close && !m_closeButton;
    if (!sizer || (!addMinimize && !addClose))
        return;
    // A later call reuses the row where it stands, even when it passes another sizer.
    const bool newRow = !m_captionRow;
    if (newRow)
    {
        // The stretch spacer keeps the buttons at the right; wx refuses a right alignment flag
        // inside a horizontal row.
        m_captionRow = new wxBoxSizer(wxHORIZONTAL);
        m_captionRow->AddStretchSpacer(1);
    }
    const int border = red ? 5 : 7;
    if (addMinimize)
    {
        const CaptionBitmaps bitmaps =
            red ? CaptionBitmaps{ThemeBitmap::RedMinimizeNormal, ThemeBitmap::RedMinimizeHover,
                                 ThemeBitmap::RedMinimizeNormal, ThemeBitmap::RedMinimizePressed,
                                 ThemeBitmap::RedMinimizeDisabled}
                : CaptionBitmaps{ThemeBitmap::MinimizeNormal, ThemeBitmap::MinimizeHover, ThemeBitmap::MinimizeFocus,
                                 ThemeBitmap::MinimizePressed, ThemeBitmap::MinimizeDisabled};
        // Minimize goes in front of an existing close button: a row of spacer and close has 2
        // items, so it is inserted at 1, and its gap at 2. Without a close button it goes to the
        // end, and close is appended after it later.
        const size_t at = m_closeButton ? m_captionRow->GetItemCount() - 1 : m_captionRow->GetItemCount();
        // Passing no row keeps the button from being appended, as its place is chosen by the
        // Insert that follows.
        m_minimizeButton = AddCaptionButton(nullptr, bitmaps, 0, border);
        m_captionRow->Insert(at, m_minimizeButton, 0, wxTOP | wxBOTTOM, border);
        m_captionRow->Insert(at + 1, 5, 0);
        m_minimizeButton->Bind(wxEVT_BUTTON, &BorderlessDialog::OnButtonMinimizeClicked, this);
    }
    if (addClose)
    {
        const CaptionBitmaps bitmaps =
            red ? CaptionBitmaps{ThemeBitmap::RedCloseNormal, ThemeBitmap::RedCloseHover, ThemeBitmap::RedCloseNormal,
                                 ThemeBitmap::RedClosePressed, ThemeBitmap::RedCloseDisabled}
                : CaptionBitmaps{ThemeBitmap::CloseNormal, ThemeBitmap::CloseHover, ThemeBitmap::CloseFocus,
                                 ThemeBitmap::ClosePressed, ThemeBitmap::CloseDisabled};
        m_closeButton = AddCaptionButton(m_captionRow, bitmaps, wxTOP | wxBOTTOM | wxRIGHT, border);
        m_closeButton->Bind(wxEVT_BUTTON, &BorderlessDialog::OnButtonCloseClicked, this);
    }
    // Only a new row is put into the sizer; one that is already there must not be added twice.
    if (newRow)
        sizer->Prepend(m_captionRow, 0, wxEXPAND, 0);
    Layout();
}

wxBitmapButton* BorderlessDialog::AddCaptionButton(wxBoxSizer* row, const CaptionBitmaps& bitmaps, int flags,
                                                   int border)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* button = new wxBitmapButton(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                      wxBU_AUTODRAW | wxBORDER_NONE);
    // Takes the dialog's colour as it is now, so the background should be set before the buttons
    // are created.
    button->SetBackgroundColour(GetBackgroundColour());
    button->SetBitmap(theme->GetBitmapBundle(bitmaps.normal), wxLEFT);
    button->SetBitmapCurrent(theme->GetBitmapBundle(bitmaps.hover));
    button->SetBitmapFocus(theme->GetBitmapBundle(bitmaps.focus));
    button->SetBitmapPressed(theme->GetBitmapBundle(bitmaps.pressed));
    button->SetBitmapDisabled(theme->GetBitmapBundle(bitmaps.disabled));
    if (row)
        row->Add(button, 0, flags, border);
    return button;
}

// Reserves a strip at least 30 high at the top for a title without caption buttons. Each call adds
// another strip.
void BorderlessDialog::CreateJustTitle()
{
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return;
    auto* strip = new wxBoxSizer(wxVERTICAL);
    strip->AddStretchSpacer(1);
    strip->AddSpacer(30);
    sizer->Prepend(strip, 0, wxEXPAND);
    Layout();
}

void BorderlessDialog::SetTitle(const wxString& title)
{
    // The base class passes the title to the system, but the visible text is painted by this
    // dialog and needs its own refresh.
    wxDialog::SetTitle(title);
    RefreshTitleArea();
}

void BorderlessDialog::SetSubtitle(const wxString& subtitle)
{
    m_subtitle = subtitle;
    RefreshTitleArea();
}

void BorderlessDialog::SetBracketTitle(const wxString& title)
{
    m_bracketTitle = title;
    // A selection belongs to the old text, so it is dropped with it.
    m_bracketClickState = 0;
    RefreshTitleArea();
}

void BorderlessDialog::ResetBracketTitleClickFlags()
{
    m_armed = false;
    m_selectedByClick = false;
}

// Shifts the icon and the title only, and shows from the next paint, as nothing is refreshed here.
void BorderlessDialog::SetTitleOffset(int x, int y)
{
    m_titleOffsetX = x;
    m_titleOffsetY = y;
}

// Wraps the current sizer in spacers so that the content stays clear of the drawn border. Every
// call with a positive size wraps once more, and a size of 0 stops the drawing but leaves earlier
// spacers. Caption buttons added afterwards through GetSizer land outside the spacers, above the
// top one.
void BorderlessDialog::SetBorderSize(int size)
{
    m_borderSize = size;
    wxSizer* inner = GetSizer();
    if (size <= 0 || !inner)
        return;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(size);
    row->Add(inner, 1, wxEXPAND);
    row->AddSpacer(size);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(size);
    column->Add(row, 1, wxEXPAND);
    column->AddSpacer(size);
    // The old sizer now lives inside the new one, so it must not be deleted; false prevents that.
    SetSizer(column, false);
    Layout();
}

void BorderlessDialog::RefreshTitleArea()
{
    RefreshRect(wxRect(0, 0, GetSize().x, m_titleAreaHeight), true);
}

void BorderlessDialog::OnButtonMinimizeClicked(wxCommandEvent&)
{
    ProcessMinimize();
}

void BorderlessDialog::OnButtonCloseClicked(wxCommandEvent&)
{
    ProcessClose();
}

void BorderlessDialog::ProcessMinimize()
{
    // Put off until the current event is done, so the window is not iconized in the middle of the
    // button's click handling.
    CallAfter([this] { Iconize(true); });
}

void BorderlessDialog::ProcessClose()
{
    // Not forced: a close handler may still veto it.
    Close(false);
}

int BorderlessDialog::HandleNativeHitTest(const wxPoint& screenPoint)
{
    return HitTestCode(screenPoint, GetScreenRect(), m_resizable, m_movable);
}

// Answers true only when the press selects the whole bracket text, which takes an earlier double
// click to have armed it. Any other press answers false and leaves m_pressed set, so that its
// release clears a selection on show.
bool BorderlessDialog::OnCaptionPress(const wxPoint& clientPoint)
{
    ProcessNcHitTest();
    m_pressed = true;
    if (m_bracketTitle.empty() || !m_armed || !m_bracketArea.Contains(clientPoint))
        return false;
    // Without this the release of this same press would clear the selection it has just made.
    m_pressed = false;
    m_selectedByClick = true;
    m_bracketClickState = 1;
    Refresh(false);
    return true;
}

void BorderlessDialog::OnLeftDoubleClick(wxMouseEvent& event)
{
    event.Skip();
    // The release that ends the double click must not count as a plain click, or it would remove
    // the new selection.
    m_pressed = false;
    if (m_bracketTitle.empty() || !m_bracketArea.Contains(event.GetPosition()))
        return;
    m_armed = true;
    // The rectangles come from the last paint. A double click on the separator or the gap hits
    // neither and keeps the former state, but still arms the next press.
    if (m_labelRect.Contains(event.GetPosition()))
        m_bracketClickState = 2;
    else if (m_valueRect.Contains(event.GetPosition()))
        m_bracketClickState = 3;
    Refresh(false);
    m_bracketTimer.StartOnce(BracketTimerMs);
}

void BorderlessDialog::OnBracketRelease(wxMouseEvent& event)
{
    event.Skip();
    // Clears only after a plain press and only when a selection has really been painted.
    if (!m_pressed || !m_selectionShown)
        return;
    m_selectionShown = false;
    m_bracketClickState = 0;
    m_selectedText.clear();
    Refresh(false);
}

// Layouts send size events at an unchanged size (every conversation shown lays the window out),
// and a new shape makes GTK rebuild the window's mask: the outline is cut again only for a new
// size.
void BorderlessDialog::RoundSharpWnd()
{
    const wxSize size = GetSize();
    if (size == m_shapedSize)
        return;
    if (!SetShape(RoundedOutline::Region(size, OutlineCornerRadius, RoundedOutline::AllCorners)))
        return;
    // Recorded only after the shape was accepted, so that a refused one is tried again at the next
    // size event.
    m_shapedSize = size;
    ++m_shapeCount;
}

void BorderlessDialog::OnSize(wxSizeEvent& event)
{
    RoundSharpWnd();
    // Lets the default handling go on, which lays out the sizer for the new size.
    event.Skip();
    Refresh(true);
}

void BorderlessDialog::DoDrawBorder(wxDC& dc)
{
    if (m_borderSize <= 0)
        return;
    // A transparent brush keeps the rectangle from painting over the background inside it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(m_borderColour, m_borderSize));
    dc.DrawRoundedRectangle(wxRect(GetSize()), 4);
}

void BorderlessDialog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    DoDrawBorder(dc);
    // Set again after the border, which leaves its own pen behind; this pen outlines the bracket
    // selection.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ThemeProvider::Instance()->GetColor(ThemeColour::DialogBracketOutline), 1));
    // The title comes first because the subtitle and the bracket text both start from the position
    // it answers.
    const int next = DrawTitle(dc);
    if (!m_subtitle.empty())
        DrawSubtitle(dc, next);
    if (!m_bracketTitle.empty())
        DrawBracketTitle(dc, next);
}

// Draws the icon and the title; answers where the text after the title starts.
int BorderlessDialog::DrawTitle(wxDC& dc)
{
    int x = 10;
    if (m_titleIcon.IsOk())
    {
        ScaledBitmap::Draw(dc, m_titleIcon, m_titleOffsetX + 10, m_titleOffsetY + TitleTop, false);
        // The icon's width plus 10 on each side: a 16 wide icon puts the title at 36, and a title
        // 100 wide then makes the answer 146.
        x = m_titleIcon.GetWidth() + 20;
    }
    if (GetTitle().empty())
        return 10;
    dc.SetFont(m_titleFont);
    dc.SetTextForeground(m_titleColour);
    // Cut in the middle: the start names the window, the end often tells its state.
    const wxString title = wxControl::Ellipsize(GetTitle().Left(MaxTitleCharacters), dc, wxELLIPSIZE_MIDDLE,
                                                TitleRightLimit() - m_titleOffsetX - x);
    dc.DrawText(title, m_titleOffsetX + x, m_titleOffsetY + TitleTop);
    return x + dc.GetTextExtent(title).x + 10;
}

int BorderlessDialog::TitleRightLimit() const
{
    return SubtitleRightLimit();
}

int BorderlessDialog::SubtitleRightLimit() const
{
    // The minimize button stands left of the close button, so it sets the limit when both exist.
    // Without buttons a 400 wide dialog gives 388.
    if (m_minimizeButton)
        return m_minimizeButton->GetPosition().x - 10;
    if (m_closeButton)
        return m_closeButton->GetPosition().x - 10;
    return GetSize().x - 2 - 10;
}

void BorderlessDialog::DrawSubtitle(wxDC& dc, int next)
{
    dc.SetFont(m_subtitleFont.IsOk() ? m_subtitleFont : m_titleFont);
    dc.SetTextForeground(m_subtitleColour.IsOk() ? m_subtitleColour : m_titleColour);
    const wxSize extent = dc.GetTextExtent(m_subtitle);
    const int limit = SubtitleRightLimit();
    int width = extent.x;
    int start = limit - width;
    // Normally aligned to the right: a limit of 388 and a width of 60 start at 328. If the title's
    // end at 350 leaves too little room, the text starts there and is clipped to 38.
    if (next + width > limit)
    {
        start = next;
        width = limit - next;
    }
    wxDCClipper clip(dc, wxRect(start, TitleTop, width, extent.y));
    dc.DrawText(m_subtitle, start, TitleTop);
}

// Besides painting, this refreshes the rectangles that the mouse handlers test, so they match the
// text only after a paint. The click state picks the highlight: 1 for the whole text, 2 for the
// label, 3 for the value, and 0 for none.
void BorderlessDialog::DrawBracketTitle(wxDC& dc, int next)
{
    dc.SetFont(m_bracketFont.IsOk() ? m_bracketFont : m_titleFont);
    const wxPoint origin(next, BracketTop);
    const int x1 = origin.x - 1 + dc.GetTextExtent("(").x;
    const wxSize label = dc.GetTextExtent(BracketLabel);
    m_labelRect = wxRect(x1, BracketTop, label.x, label.y);
    // With the text starting at 100 and widths of 4 for the parenthesis, 40 for the label, 3 for
    // the separator and 6 for the gap, x1 is 103 and x2 is 151.
    const int x2 = x1 + label.x - 2 + dc.GetTextExtent(BracketSeparator).x + dc.GetTextExtent(BracketGap).x + 1;
    const wxSize value = dc.GetTextExtent(m_bracketTitle);
    m_valueRect = wxRect(x2, BracketTop, value.x + 1, value.y);
    const wxString whole = BracketLabel + BracketSeparator + BracketGap + m_bracketTitle;
    m_bracketArea = wxRect(wxPoint(x1, BracketTop), dc.GetTextExtent(whole));
    dc.SetBrush(wxBrush(m_bracketBackground.IsOk() ? m_bracketBackground : FallbackBracketBackground));
    const wxRect* selection = nullptr;
    if (m_bracketClickState == 2)
    {
        selection = &m_labelRect;
        m_selectedText = BracketLabel;
    }
    else if (m_bracketClickState == 3)
    {
        selection = &m_valueRect;
        m_selectedText = m_bracketTitle;
    }
    else if (m_bracketClickState == 1)
    {
        selection = &m_bracketArea;
        m_selectedText = whole;
    }
    if (selection)
    {
        // Drawn before the text, which would otherwise be hidden under the filled rectangle.
        dc.DrawRectangle(*selection);
        // Tells the release handler that there is a selection to clear.
        m_selectionShown = true;
    }
    dc.SetTextForeground(m_bracketColour.IsOk() ? m_bracketColour : m_titleColour);
    dc.DrawText("(" + whole + ")", origin);
}
