/*
 * Shows a small picture-shaped popup with a copy label and turns a click on it into a
 * SelectOptionClickEvent. Create must come first, as it makes the window, the dismiss helper and
 * the default face. Popup and Dismiss then pair showing with arming the helper and hiding with
 * disarming it.
 */
#include "SelectOptionPopupWnd.h"

#include "PopupDismisser.h"
#include "ScaledBitmap.h"
#include "SelectOptionClickEvent.h"
#include "ThemeProvider.h"

#include <wx/dcclient.h>
#include <wx/region.h>

#include <climits>

namespace
{
const char* const OptionCopyText = "复制";
}

wxIMPLEMENT_DYNAMIC_CLASS(SelectOptionPopupWnd, wxPopupWindow);

wxBEGIN_EVENT_TABLE(SelectOptionPopupWnd, wxPopupWindow)
    EVT_PAINT(SelectOptionPopupWnd::OnPaint)
    EVT_LEFT_UP(SelectOptionPopupWnd::OnLeftUp)
    EVT_ENTER_WINDOW(SelectOptionPopupWnd::OnEnter)
    EVT_LEAVE_WINDOW(SelectOptionPopupWnd::OnLeave)
    EVT_MOTION(SelectOptionPopupWnd::OnMotion)
wxEND_EVENT_TABLE()

SelectOptionPopupWnd::SelectOptionPopupWnd() = default;

// Defaulted here, not in the header, because unique_ptr needs the complete PopupDismisser to
// delete it.
SelectOptionPopupWnd::~SelectOptionPopupWnd() = default;

bool SelectOptionPopupWnd::Create(wxWindow* parent)
{
    // SetShape asserts on GTK unless the window was created shaped.
    if (!wxPopupWindow::Create(parent, wxBORDER_NONE | wxFRAME_SHAPED))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    dismisser = std::make_unique<PopupDismisser>(this, [this] { Hide(); });
    SetFace(ThemeProvider::Instance()->GetBitmap(ThemeBitmap::BubbleTip));
    Hide();
    return true;
}

void SelectOptionPopupWnd::SetFace(const wxBitmap& picture)
{
    // A null picture is stored too, but the window keeps its former size and shape.
    face = picture;
    if (!face.IsOk())
        return;
    SetSize(face.GetSize());
    if (face.GetMask())
        SetShape(wxRegion(face));
}

void SelectOptionPopupWnd::Popup()
{
    Show();
    Raise();
    // There is no helper until Create has succeeded.
    if (dismisser)
        dismisser->Arm();
}

void SelectOptionPopupWnd::Dismiss()
{
    if (dismisser)
        dismisser->Disarm();
    Hide();
}

void SelectOptionPopupWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (face.IsOk())
        ScaledBitmap::Draw(dc, face, 0, 0, true);
    const wxString text = wxString::FromUTF8(OptionCopyText);
    const wxSize extent = dc.GetTextExtent(text);
    const wxSize client = GetClientSize();
    // Centred, then 3 pixels lower: a text 16 high in a window 30 high starts at 7 + 3 = 10.
    dc.DrawText(text, (client.x - extent.x) / 2, (client.y - extent.y) / 2 + 3);
}

void SelectOptionPopupWnd::OnLeftUp(wxMouseEvent&)
{
    SelectOptionClickEvent click;
    click.SetEventObject(this);
    // Handled synchronously, and the popup does not hide itself here.
    ProcessWindowEvent(click);
}

void SelectOptionPopupWnd::OnEnter(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
    event.Skip();
}

void SelectOptionPopupWnd::OnLeave(wxMouseEvent& event)
{
    SetCursor(wxNullCursor);
    event.Skip();
}

// Without a mask the whole picture rectangle counts. Without a picture nothing does, so OnMotion
// passes everything on.
bool SelectOptionPopupWnd::IsOnFace(const wxPoint& pt) const
{
    if (!face.IsOk())
        return false;
    if (!face.GetMask())
        return wxRect(face.GetSize()).Contains(pt);
    return wxRegion(face).Contains(pt) == wxInRegion;
}

void SelectOptionPopupWnd::OnMotion(wxMouseEvent& event)
{
    // On the face the motion ends here, since it is not skipped.
    if (IsOnFace(event.GetPosition()) || !GetParent())
        return;
    // Over the cut-away corners the history should see the motion as its own.
    const wxPoint inParent = GetParent()->ScreenToClient(ClientToScreen(event.GetPosition()));
    event.SetPosition(inParent);
    // Mouse events do not travel to parent windows by default. The position is converted first
    // because the same event object goes on.
    event.ResumePropagation(INT_MAX);
    event.Skip();
}
