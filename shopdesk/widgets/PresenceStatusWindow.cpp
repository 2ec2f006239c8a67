/*
 * Draws the presence list from two bitmap layers and reports the chosen row. Motion over the
 * background sets the row and moves the highlight; a press and release inside the window then
 * closes the list and calls the handler. Showing the list arms the dismisser, whose callback
 * closes it unless the pointer is on the anchor, and Dismiss disarms it.
 */
#include "widgets/PresenceStatusWindow.h"

#include <wx/utils.h>

#include "PopupDismisser.h"
#include "ThemeProvider.h"

namespace
{
const int BackgroundLayer = 1;
const int HighlightLayer = 0;
// Highlight tops of the three rows, from the background's top.
const int RowHighlightTop[] = {4, 35, 67};
constexpr int HighlightOpacity = 110;
// How far the list overlaps its anchor's lower-right corner.
constexpr int AnchorOverlap = 7;
}

PresenceStatusWindow::PresenceStatusWindow() = default;

PresenceStatusWindow::PresenceStatusWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long, const wxString& name)
    : MultiLayerBitmapWindow(parent, id, pos, size, wxBORDER_NONE, name)
{
    SetName(name);
    dismisser_ = std::make_unique<PopupDismisser>(this, [this] { OnDismissPress(); });
    Bind(wxEVT_MOTION, &PresenceStatusWindow::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &PresenceStatusWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &PresenceStatusWindow::OnLeftUp, this);
}

PresenceStatusWindow::~PresenceStatusWindow() = default;

PresenceStatusWindow* PresenceStatusWindow::CreateFor(wxWindow* parent, wxWindow* anchor,
                                                      std::function<void(int)> handler)
{
    ThemeProvider* theme = ThemeProvider::Instance();
    auto* popup = new PresenceStatusWindow(parent);
    popup->addBitmap(BackgroundLayer, theme->GetBitmap(ThemeBitmap::PresenceMenuBackground), wxPoint(0, 0), true);
    popup->addBitmap(HighlightLayer, theme->GetBitmap(ThemeBitmap::PresenceMenuHighlight), wxPoint(4, 2), true);
    // Both pictures must be added before this: the background gives the size, and the highlight is
    // blended in the same call.
    popup->FitToBackground();
    popup->SetAnchor(anchor);
    popup->SetSelectHandler(std::move(handler));
    return popup;
}

void PresenceStatusWindow::FitToBackground()
{
    const wxRect background = BackgroundRect();
    SetSize(background.GetSize());
    SetMinSize(background.GetSize());
    SetMaxSize(background.GetSize());
    SetBackgroundColour(*wxWHITE);
    whiteBackground = true;
    chosenIndex_ = 1;
    // Each run scales the highlight's alpha again, an opaque pixel going from 255 to 110 and then
    // to 47, so one picture should be fitted once.
    BlendHighlight();
}

void PresenceStatusWindow::BlendHighlight()
{
    // The highlight lies over a row's icon and text: blended, it keeps them readable.
    DetailImage* highlight = getBitmap(HighlightLayer, 0);
    if (!highlight || !highlight->bitmap.IsOk())
        return;
    wxImage image = highlight->bitmap.ConvertToImage();
    // GetAlpha gives null for an image without an alpha channel, so one is created first.
    if (!image.HasAlpha())
        image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    for (int index = 0, count = image.GetWidth() * image.GetHeight(); index < count; ++index)
        alpha[index] = static_cast<unsigned char>(alpha[index] * HighlightOpacity / 255);
    highlight->bitmap = wxBitmap(image);
}

wxRect PresenceStatusWindow::BackgroundRect()
{
    DetailImage* background = getBitmap(BackgroundLayer, 0);
    // Without a background picture the rectangle is empty and contains no point, so OnMotion never
    // picks a row.
    if (!background || !background->bitmap.IsOk())
        return wxRect();
    return wxRect(background->position, background->bitmap.GetSize());
}

int PresenceStatusWindow::RowAt(int offsetFromTop)
{
    // Offset 31 is still row 1, 32 is row 2 and 62 is row 3. There is no lower or upper bound
    // here; OnMotion checks the background first.
    if (offsetFromTop < 32)
        return 1;
    if (offsetFromTop < 62)
        return 2;
    return 3;
}

void PresenceStatusWindow::Popup(const wxPoint& screenPoint)
{
    Move(screenPoint);
    Show();
    Raise();
    // A new opening starts without a press, so a release alone, such as that of the click that
    // opened the list, chooses nothing.
    pressed_ = false;
    dismisser_->Arm();
}

void PresenceStatusWindow::PopupUnderAnchor()
{
    // The weak reference turns null once the anchor is destroyed, so a list that outlives its
    // button does not open.
    if (IsShown() || !anchor_)
        return;
    // GetRect is in the parent's coordinates, hence the parent's conversion below. An anchor at
    // (10, 10) sized 100 by 30 has its corner at (109, 39), which puts the list at (102, 32).
    const wxPoint corner = anchor_->GetRect().GetBottomRight() - wxPoint(AnchorOverlap, AnchorOverlap);
    Popup(anchor_->GetParent()->ClientToScreen(corner));
}

void PresenceStatusWindow::Dismiss()
{
    dismisser_->Disarm();
    pressed_ = false;
    Hide();
}

void PresenceStatusWindow::OnDismissPress()
{
    // A press on the anchor keeps the list open (the button then finds it shown).
    if (anchor_ && anchor_->GetScreenRect().Contains(wxGetMousePosition()))
    {
        // Armed again so that the next press is still noticed while the list stays open.
        dismisser_->Arm();
        return;
    }
    Dismiss();
}

void PresenceStatusWindow::OnMotion(wxMouseEvent& event)
{
    const wxRect background = BackgroundRect();
    DetailImage* highlight = getBitmap(HighlightLayer, 0);
    if (!highlight)
        return;
    // Leaving the background hides the highlight but keeps the last chosen row.
    if (!background.Contains(event.GetPosition()))
        highlight->shown = false;
    else
    {
        chosenIndex_ = RowAt(event.GetPosition().y - background.y);
        highlight->position.y = background.y + RowHighlightTop[chosenIndex_ - 1];
        highlight->shown = true;
    }
    Refresh();
}

void PresenceStatusWindow::OnLeftDown(wxMouseEvent&)
{
    pressed_ = true;
}

void PresenceStatusWindow::OnLeftUp(wxMouseEvent& event)
{
    // The press must have begun in this window and the release must fall inside it; dragging out
    // before releasing cancels the choice and leaves the list open.
    const bool chose = pressed_ && wxRect(GetClientSize()).Contains(event.GetPosition());
    pressed_ = false;
    if (!chose)
        return;
    // The handler may destroy the owner; the choice is taken first.
    const int chosen = chosenIndex_;
    // A local copy lets the call below run without touching a member of a popup the handler may
    // destroy.
    const auto handler = selectHandler_;
    Dismiss();
    if (handler)
        handler(chosen);
}
