#include "TrayWindow.h"

#include "PopupDismisser.h"

namespace
{
// Rows of the signed-in menu start every 32 pixels and are 33 high, so neighbours share a
// pixel row and the upper one wins it; everything below the fifth row is the exit row.
constexpr int trayRowPitch = 32;
constexpr int trayRowHeight = 33;
constexpr int trayBandedRows = 5;
constexpr int trayHighlightInset = 4;
constexpr int trayExitHighlightTop = 164;
constexpr int traySignedOutRowHeight = 32;
} // namespace

TrayWindow::TrayWindow() = default;

TrayWindow::TrayWindow(wxWindow* parent, int, const wxPoint& pos, const wxSize& size, long, const wxString& name)
{
    Create(parent, wxID_ANY, pos, size, wxBORDER_NONE, name);
    Init();
}

TrayWindow::~TrayWindow() = default;

void TrayWindow::Init()
{
    whiteBackground = true;
    SetBackgroundColour(*wxWHITE);
    dismisser_ = std::make_unique<PopupDismisser>(this, [this] { Hide(); });
    Bind(wxEVT_MOTION, &TrayWindow::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &TrayWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &TrayWindow::OnLeftUp, this);
}

void TrayWindow::FitToBackground()
{
    const DetailImage* background = getBitmap(BackgroundLayer, 0);
    if (!background)
        return;
    const wxSize size = background->drawBitmap ? background->bitmap.GetSize() : background->image.GetSize();
    SetSize(size);
    SetMinSize(size);
    SetMaxSize(size);
}

wxRect TrayWindow::BackgroundRect()
{
    const DetailImage* background = getBitmap(BackgroundLayer, 0);
    if (!background)
        return {};
    const wxSize size = background->drawBitmap ? background->bitmap.GetSize() : background->image.GetSize();
    return {background->position, size};
}

void TrayWindow::Popup(const wxPoint& screenPoint)
{
    Move(screenPoint);
    Show();
    Raise();
    dismisser_->Arm();
}

void TrayWindow::Dismiss()
{
    dismisser_->Disarm();
    Hide();
}

void TrayWindow::PointerMoved(const wxPoint& point)
{
    DetailImage* highlight = Highlight();
    const wxRect background = BackgroundRect();
    if (!highlight)
        return;
    if (!background.Contains(point))
        highlight->shown = false;
    else if (signedOut)
        ChooseSignedOut(point.y - background.y);
    else
        ChooseSignedIn(point.y - background.y);
    Refresh(false);
}

void TrayWindow::ChooseSignedIn(int offset)
{
    DetailImage* highlight = Highlight();
    const int y0 = BackgroundRect().y;
    chosenId_ = ITEM_EXIT;
    int highlightTop = y0 + trayExitHighlightTop;
    for (int row = 0; row < trayBandedRows; ++row)
        if (offset >= row * trayRowPitch && offset < row * trayRowPitch + trayRowHeight)
        {
            chosenId_ = ITEM_ONLINE + row;
            highlightTop = y0 + row * trayRowPitch + trayHighlightInset;
            break;
        }
    highlight->position.y = highlightTop;
    highlight->shown = true;
}

void TrayWindow::ChooseSignedOut(int offset)
{
    DetailImage* highlight = Highlight();
    if (offset < traySignedOutRowHeight)
    {
        chosenId_ = ITEM_EXIT;
        highlight->position.y = BackgroundRect().y + trayHighlightInset;
    }
    highlight->shown = true;
}

void TrayWindow::LeftPressed(const wxPoint& point)
{
    // A press outside never arrives here: the dismisser closes the popup for it and the press
    // goes on to the window it was aimed at.
    pressed_ = Inside(point);
}

void TrayWindow::LeftReleased(const wxPoint& point)
{
    const bool choose = Inside(point) && pressed_;
    if (DetailImage* highlight = Highlight())
        highlight->shown = false;
    pressed_ = false;
    Refresh(false);
    if (!choose)
        return;
    // Gone before the owner's handler runs: a box it opens opens without the menu.
    Dismiss();
    if (selectHandler_)
        selectHandler_(chosenId_);
}

void TrayWindow::OnMotion(wxMouseEvent& event)
{
    PointerMoved(event.GetPosition());
}

void TrayWindow::OnLeftDown(wxMouseEvent& event)
{
    LeftPressed(event.GetPosition());
}

void TrayWindow::OnLeftUp(wxMouseEvent& event)
{
    LeftReleased(event.GetPosition());
}
