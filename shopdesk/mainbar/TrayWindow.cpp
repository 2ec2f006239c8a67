#include "mainbar/TrayWindow.h"

#include "PopupDismisser.h"

#include <gtk/gtk.h>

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

TrayWindow::~TrayWindow()
{
    ReleaseInput();
}

void TrayWindow::Init()
{
    whiteBackground = true;
    SetBackgroundColour(*wxWHITE);
    dismisser_ = std::make_unique<PopupDismisser>(this, [this] { Withdraw(); });
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    g_signal_connect(widget, "key-press-event", G_CALLBACK(&TrayWindow::OnGrabbedKey), this);
    // wx's popup reports a grabbed press outside the program as the loss of the focus, from
    // inside that press. A real focus change comes here too, but late (wx holds it back until
    // idle time), so it may belong to the menu's previous showing: only the press closes it.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        if (grabbed_ && IsShown() && HandlingAPress())
            Dismiss();
    });
    Bind(wxEVT_MOTION, &TrayWindow::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &TrayWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &TrayWindow::OnLeftUp, this);
}

void TrayWindow::FitToBackground()
{
    const DetailImage* background = getBitmap(BackgroundLayer, 0);
    if (!background)
        return;
    const wxSize size = background->drawBitmap ? background->bitmap.GetLogicalSize() : background->image.GetSize();
    SetSize(size);
    SetMinSize(size);
    SetMaxSize(size);
}

wxRect TrayWindow::BackgroundRect()
{
    const DetailImage* background = getBitmap(BackgroundLayer, 0);
    if (!background)
        return {};
    const wxSize size = background->drawBitmap ? background->bitmap.GetLogicalSize() : background->image.GetSize();
    return {background->position, size};
}

void TrayWindow::Popup(const wxPoint& screenPoint)
{
    Move(screenPoint);
    Show();
    Raise();
    dismisser_->Arm();
    GrabInput();
}

void TrayWindow::Dismiss()
{
    dismisser_->Disarm();
    Withdraw();
}

void TrayWindow::Withdraw()
{
    ReleaseInput();
    Hide();
}

// The pointer keeps reporting to the program's own windows (the rows, and the press on another
// window that the dismisser sees); what goes elsewhere, and every key, comes to the menu.
void TrayWindow::GrabInput()
{
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || grabbed_)
        return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const auto pointerMask = static_cast<GdkEventMask>(GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                                       GDK_POINTER_MOTION_MASK);
    const auto keyMask = static_cast<GdkEventMask>(GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    const bool pointer = gdk_device_grab(gdk_seat_get_pointer(seat), window, GDK_OWNERSHIP_NONE, TRUE, pointerMask,
                                         nullptr, GDK_CURRENT_TIME) == GDK_GRAB_SUCCESS;
    const bool keyboard = gdk_device_grab(gdk_seat_get_keyboard(seat), window, GDK_OWNERSHIP_NONE, FALSE, keyMask,
                                          nullptr, GDK_CURRENT_TIME) == GDK_GRAB_SUCCESS;
    G_GNUC_END_IGNORE_DEPRECATIONS
    grabbed_ = pointer || keyboard;
}

void TrayWindow::ReleaseInput()
{
    if (!grabbed_)
        return;
    grabbed_ = false;
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_device_ungrab(gdk_seat_get_pointer(seat), GDK_CURRENT_TIME);
    gdk_device_ungrab(gdk_seat_get_keyboard(seat), GDK_CURRENT_TIME);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool TrayWindow::HandlingAPress()
{
    GdkEvent* current = gtk_get_current_event();
    const bool press = current && current->type == GDK_BUTTON_PRESS;
    if (current)
        gdk_event_free(current);
    return press;
}

int TrayWindow::OnGrabbedKey(void*, void* event, void* self)
{
    auto* menu = static_cast<TrayWindow*>(self);
    if (!menu->IsShown() || static_cast<GdkEventKey*>(event)->keyval != GDK_KEY_Escape)
        return FALSE;
    menu->Dismiss();
    return TRUE;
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
