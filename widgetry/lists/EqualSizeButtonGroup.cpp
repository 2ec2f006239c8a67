/*
 * Draws a strip of equally wide tabs and turns clicks into selection changes and
 * BUTTON_GROUP_BUTTON_CLICK events. Tabs, selection and several colours live in m_data, which Init
 * must create before Create or a tab method runs. Changes to the tabs' content go through Changed,
 * which works out a new minimum size and asks for a repaint. Painting and hit-testing each build
 * an EqualSizeButtonGeometry from the current client size, so the two agree without a cached
 * layout. DoPaint walks the tabs, and PaintButton lays down fill, picture, label and badge in that
 * order.
 */
#include "EqualSizeButtonGroup.h"

#include "DcTextMeasurer.h"
#include "EqualSizeButtonGeometry.h"
#include "EqualSizeButtonGroupEvent.h"
#include "ScaledBitmap.h"
#include "ThemeProvider.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(EqualSizeButtonGroup, wxControl);

wxBEGIN_EVENT_TABLE(EqualSizeButtonGroup, wxControl)
    EVT_LEFT_DOWN(EqualSizeButtonGroup::OnLeftDown)
    EVT_MOTION(EqualSizeButtonGroup::OnMotion)
    EVT_PAINT(EqualSizeButtonGroup::OnPaint)
    EVT_SIZE(EqualSizeButtonGroup::OnSize)
    EVT_LEFT_UP(EqualSizeButtonGroup::OnLeftUp)
    EVT_ERASE_BACKGROUND(EqualSizeButtonGroup::OnEraseBackground)
wxEND_EVENT_TABLE()

namespace
{
// Content counts as at least this high, so a strip of small labels keeps its height: with the
// default paddings of 5 and no border it comes to 36 pixels.
const int kEqualSizeMinContentHeight = 26;
// Measured from the left edge of the centred picture and label, not from the tab's edge.
const int kEqualSizeBadgeOffset = 22;
// Measured from the top of the strip, whatever the border size.
const int kEqualSizeBadgeTop = 3;
// Room between the badge's text and the side edges of its picture.
const int kEqualSizeBadgeInset = 2;
}

// Leaves the window uncreated; Create must follow before the strip is used as a control.
EqualSizeButtonGroup::EqualSizeButtonGroup()
{
    Init();
}

EqualSizeButtonGroup::EqualSizeButtonGroup(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxValidator& validator, const wxString& name)
{
    Init();
    // Called from the constructor, Create reaches this class's CalculateMinSize, not an override
    // in a derived class.
    Create(parent, id, pos, size, style, validator, name);
}

EqualSizeButtonGroup::~EqualSizeButtonGroup()
{
    delete m_data;
}

void EqualSizeButtonGroup::Init()
{
    m_data = new EqualSizeButtonGroupData();
}

bool EqualSizeButtonGroup::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxValidator& validator, const wxString& name)
{
    // The caller's border style is replaced by none, because DoPaint draws the border itself
    // inside the client area.
    if (!wxControl::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE, validator, name))
        return false;
    // wxAutoBufferedPaintDC requires this background style; OnPaint then has to fill the whole
    // client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_badgeBackground = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::BadgeBackground);
    CalculateMinSize();
    Refresh();
    return true;
}

// Text, picture and paddings all feed the minimum size, so it is worked out again along with the
// repaint.
void EqualSizeButtonGroup::Changed()
{
    CalculateMinSize();
    Refresh();
}

unsigned EqualSizeButtonGroup::AddButton(const wxString& text, const wxBitmap& bitmap)
{
    return AddButton(text, false, bitmap);
}

unsigned EqualSizeButtonGroup::AddButton(const wxString& text, bool closeable, const wxBitmap& bitmap)
{
    // Appending is inserting at the count, an index that InsertButton accepts.
    const unsigned index = m_data->InsertButton(m_data->GetCount(), text, bitmap);
    m_data->GetButton(index)->SetCloseable(closeable);
    Changed();
    return index;
}

unsigned EqualSizeButtonGroup::InsertButton(unsigned index, const wxString& text, const wxBitmap& bitmap)
{
    const unsigned inserted = m_data->InsertButton(index, text, bitmap);
    // An index past the end is refused with kNone, and the strip is then unchanged.
    if (inserted != kNone)
        Changed();
    return inserted;
}

void EqualSizeButtonGroup::DeleteButton(unsigned index)
{
    // Deleting the selected tab can move the selection to the last selected one; no click event is
    // sent for that.
    if (m_data->DeleteButton(index))
        Changed();
}

void EqualSizeButtonGroup::Clear()
{
    m_data->Clear();
    Changed();
}

void EqualSizeButtonGroup::SetButtonText(unsigned index, const wxString& text)
{
    // Tested here first, since GetButton raises an assertion and returns null for a bad index.
    if (index >= GetButtonCount())
        return;
    m_data->GetButton(index)->SetText(text);
    Changed();
}

wxString EqualSizeButtonGroup::GetButtonText(unsigned index) const
{
    return index < GetButtonCount() ? m_data->GetButton(index)->GetText() : wxString();
}

void EqualSizeButtonGroup::SetButtonBitmap(unsigned index, const wxBitmap& bitmap)
{
    if (index >= GetButtonCount())
        return;
    m_data->GetButton(index)->SetBitmap(bitmap);
    Changed();
}

wxBitmap EqualSizeButtonGroup::GetButtonBitmap(unsigned index) const
{
    return index < GetButtonCount() ? m_data->GetButton(index)->GetBitmap() : wxNullBitmap;
}

void EqualSizeButtonGroup::SetButtonBadge(unsigned index, int badge)
{
    if (index >= GetButtonCount())
        return;
    m_data->GetButton(index)->SetBadge(badge);
    Changed();
}

int EqualSizeButtonGroup::GetButtonBadge(unsigned index) const
{
    return index < GetButtonCount() ? m_data->GetButton(index)->GetBadge() : 0;
}

void EqualSizeButtonGroup::SetButtonCloseable(unsigned index, bool closeable)
{
    // Index 0 is refused as well, so the tab that is first keeps the flag it has.
    if (index == 0 || index >= GetButtonCount())
        return;
    m_data->GetButton(index)->SetCloseable(closeable);
    Changed();
}

unsigned EqualSizeButtonGroup::SetSelection(unsigned index)
{
    // An index that selects nothing changes nothing, so it announces nothing either.
    if (index != kNone && index >= GetButtonCount())
        return GetSelection();
    // kNone clears the selection; if a tab was selected, the event below then carries kNone as its
    // index.
    const unsigned previous = SetSelectionWithoutEvent(index);
    // Selecting the tab that is already selected returns its index and sends nothing.
    if (previous != index)
        SendClick(index);
    return previous;
}

unsigned EqualSizeButtonGroup::SetSelectionWithoutEvent(unsigned index)
{
    // An index past the end trips the check in the data and leaves the selection as it was.
    const unsigned previous = m_data->SetSelection(index);
    Refresh();
    return previous;
}

void EqualSizeButtonGroup::SendClick(unsigned index)
{
    // Handlers run before this returns and may change the tabs, so the callers store the new
    // selection first and send last.
    EqualSizeButtonGroupEvent event(GetId(), BUTTON_GROUP_BUTTON_CLICK, index);
    HandleWindowEvent(event);
}

void EqualSizeButtonGroup::SetSeperator(int width, int margin, const wxColour& colour)
{
    m_data->separatorWidth = width;
    m_data->separatorMargin = margin;
    m_data->separatorColour = colour;
}

void EqualSizeButtonGroup::SetBorderColor(const wxColour& colour)
{
    if (m_data->borderColour == colour)
        return;
    m_data->borderColour = colour;
    Refresh();
}

// The first and third values widen a tab, the second and fourth add to its height, and the fifth
// is the room between picture and label.
void EqualSizeButtonGroup::SetButtonPaddings(int padding1, int padding2, int padding3, int padding4, int padding5,
                                             int padding6)
{
    m_data->padding1 = padding1;
    m_data->padding2 = padding2;
    m_data->padding3 = padding3;
    m_data->padding4 = padding4;
    m_data->imageTextGap = padding5;
    m_data->padding6 = padding6;
    Changed();
}

void EqualSizeButtonGroup::SetButtonHilightedColor(const wxColour& text, const wxColour& background)
{
    m_data->hilightTextColour = text;
    m_data->hilightBackgroundColour = background;
    Refresh();
}

void EqualSizeButtonGroup::SetButtonSelectedColor(const wxColour& text, const wxColour& background)
{
    m_data->selectedTextColour = text;
    m_data->selectedBackgroundColour = background;
    Refresh();
}

// Valid colours given here win over the text colours of SetButtonSelectedColor and
// SetButtonHilightedColor; TextColourFor holds the order.
void EqualSizeButtonGroup::SetTextColor(const wxColour& normal, const wxColour& selected)
{
    m_normalTextColour = normal;
    m_selectedTextColour = selected;
}

void EqualSizeButtonGroup::SetCloseBitmap(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed)
{
    m_closeBitmaps[0] = normal;
    m_closeBitmaps[1] = hover;
    m_closeBitmaps[2] = pressed;
    Refresh();
}

wxString EqualSizeButtonGroup::BadgeText(int badge)
{
    if (badge > 99)
        return "99+";
    return badge > 0 ? wxString::Format("%d", badge) : wxString();
}

// Tabs are equally wide, so each one is given the room of the widest, and the tallest picture or
// label sets the height. Three tabs with a widest content of 60, side paddings of 5 and a border
// of 1 need 1 + 3 * (60 + 5 + 5 + 1) = 214 pixels.
wxSize EqualSizeButtonGroup::MinSizeFor(const TextMeasurer& measurer) const
{
    const unsigned count = GetButtonCount();
    // An empty strip still asks for room, the same as GetDefaultMinSize.
    if (count == 0)
        return wxSize(80, 20);
    int widest = 0;
    int height = kEqualSizeMinContentHeight;
    for (unsigned index = 0; index < count; ++index)
    {
        const EqualSizeButton& button = *m_data->GetButton(index);
        int width = 0;
        if (button.GetBitmap().IsOk())
        {
            // The gap counts even for a picture without a label, as it does when PaintButton
            // centres the picture.
            width += button.GetBitmap().GetWidth() + m_data->imageTextGap;
            height = std::max(height, button.GetBitmap().GetHeight());
        }
        if (!button.GetText().empty())
        {
            const wxSize text = measurer.GetTextExtent(button.GetText());
            width += text.x;
            height = std::max(height, text.y);
        }
        widest = std::max(widest, width);
    }
    const int border = m_borderSize;
    // This makes count + 1 borders, one at the left and one after each tab, as in
    // EqualSizeButtonGeometry.
    return wxSize(border + static_cast<int>(count) * (widest + m_data->padding1 + m_data->padding3 + border),
                  height + m_data->padding2 + m_data->padding4 + 2 * border);
}

void EqualSizeButtonGroup::CalculateMinSize()
{
    // No bitmap is selected, because the DC is used for measuring alone.
    wxMemoryDC dc;
    // Painting chooses the font the same way; a different one here would give labels the wrong
    // room.
    dc.SetFont(m_textFont.IsOk() ? m_textFont : GetFont());
    SetMinSize(MinSizeFor(DcTextMeasurer(dc)));
}

wxSize EqualSizeButtonGroup::GetDefaultMinSize()
{
    return wxSize(80, 20);
}

// A point on a border or in the remainder pixels at the right gives kNone.
unsigned EqualSizeButtonGroup::HitTest(const wxPoint& point)
{
    return EqualSizeButtonGeometry(GetClientSize(), m_borderSize, GetButtonCount()).HitTest(point);
}

void EqualSizeButtonGroup::DoMouseLeftDown(wxMouseEvent& event)
{
    const unsigned hit = HitTest(event.GetPosition());
    // SetSelectedButton answers false for the tab already selected, so clicking it again neither
    // repaints nor sends an event.
    if (hit == kNone || !m_data->SetSelectedButton(m_data->GetButton(hit)))
        return;
    Refresh();
    SendClick(hit);
}

void EqualSizeButtonGroup::DoMouseMotion(wxMouseEvent& event)
{
    const unsigned hit = HitTest(event.GetPosition());
    // Moving about within the hilighted tab changes nothing and causes no repaint.
    if (hit != kNone && m_data->SetHilightedButton(m_data->GetButton(hit)))
        Refresh();
}

void EqualSizeButtonGroup::OnSize(wxSizeEvent&)
{
    // Tab widths follow the client width, so the whole strip is repainted and not just the newly
    // exposed part.
    Changed();
}

void EqualSizeButtonGroup::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    // The erase event is ignored, so the background is filled here, in the buffer, before the tabs
    // are drawn.
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    DoPaint(dc);
}

void EqualSizeButtonGroup::DoPaint(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const int border = m_borderSize;
    if (border > 0)
    {
        dc.SetPen(wxPen(m_data->borderColour, border, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, client.x, client.y);
    }
    const unsigned count = GetButtonCount();
    const EqualSizeButtonGeometry geometry(client, border, count);
    for (unsigned index = 0; index < count; ++index)
    {
        // The drawn rectangle of the last tab reaches the right edge; the common width goes along
        // because the badge is placed by it.
        PaintButton(dc, index, geometry.DrawRect(index), geometry.ButtonWidth());
        const int separator = m_data->separatorWidth;
        if (index + 1 < count && separator > 0)
        {
            const int x = (geometry.ButtonWidth() - separator) * static_cast<int>(index + 1);
            dc.SetPen(wxPen(m_data->separatorColour, separator, wxPENSTYLE_SOLID));
            dc.DrawLine(x, m_data->separatorMargin, x, client.y - m_data->separatorMargin);
        }
    }
}

// Selected beats hilighted. A selected tab takes the selected colour of SetTextColor, then that of
// SetButtonSelectedColor, then the DC's. A hilighted one takes the normal colour of SetTextColor
// first, so the hilight colour shows just when that one is invalid.
wxColour EqualSizeButtonGroup::TextColourFor(const EqualSizeButton& button, const wxColour& current) const
{
    const wxColour normal = m_normalTextColour.IsOk() ? m_normalTextColour : current;
    if (button.IsSelected())
    {
        if (m_selectedTextColour.IsOk())
            return m_selectedTextColour;
        return m_data->selectedTextColour.IsOk() ? m_data->selectedTextColour : current;
    }
    if (button.IsHilighted())
    {
        if (m_normalTextColour.IsOk())
            return m_normalTextColour;
        return m_data->hilightTextColour.IsOk() ? m_data->hilightTextColour : current;
    }
    return normal;
}

void EqualSizeButtonGroup::PaintButton(wxDC& dc, unsigned index, const wxRect& rect, int commonWidth)
{
    const EqualSizeButton& button = *m_data->GetButton(index);
    // A selected tab without a valid background of its own takes the hilight fill while it is
    // hilighted. An invalid result means no fill at all.
    const wxColour fill = button.IsSelected() && m_data->selectedBackgroundColour.IsOk()
                              ? m_data->selectedBackgroundColour
                              : (button.IsHilighted() ? m_data->hilightBackgroundColour : wxColour());
    if (fill.IsOk())
    {
        dc.SetPen(wxPen(fill, 1));
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(rect);
    }
    if (m_textFont.IsOk())
        dc.SetFont(m_textFont);
    const wxSize text = button.GetText().empty() ? wxSize() : dc.GetTextExtent(button.GetText());
    const int gap = m_data->imageTextGap;
    int textX = rect.x + (rect.width - text.x) / 2;
    int contentWidth = text.x;
    if (button.GetBitmap().IsOk())
    {
        const wxBitmap& bitmap = button.GetBitmap();
        // Picture, gap and label are centred as one block: in a tab 120 wide, with a picture of
        // 16, a gap of 5 and a label of 40, the block starts at (120 - 61) / 2 = 29 and the label
        // at 50.
        const int imageX = rect.x + (rect.width - bitmap.GetWidth() - text.x - gap) / 2;
        ScaledBitmap::Draw(dc, bitmap, imageX, (rect.height - bitmap.GetHeight()) / 2 + rect.y, true);
        textX = imageX + bitmap.GetWidth() + gap;
        contentWidth += bitmap.GetWidth() + gap;
    }
    if (!button.GetText().empty())
    {
        const wxColour colour = TextColourFor(button, dc.GetTextForeground());
        const int clientHeight = rect.height;
        if (button.IsSelected() && m_showChoice)
        {
            dc.SetPen(wxPen(colour, 1));
            dc.SetBrush(wxBrush(colour));
            dc.DrawRectangle(textX - text.x / 2 + 3, clientHeight - 4, 2 * text.x, 4);
        }
        dc.SetTextForeground(colour);
        dc.DrawText(button.GetText(), textX, rect.y + (clientHeight - text.y) / 2);
    }
    // Comes last so that the badge lies over picture and label; contentWidth lets it find the left
    // edge of the block.
    PaintBadge(dc, button, rect.x, commonWidth, contentWidth);
}

void EqualSizeButtonGroup::PaintBadge(wxDC& dc, const EqualSizeButton& button, int x, int commonWidth,
                                      int contentWidth)
{
    const wxString badge = BadgeText(button.GetBadge());
    if (badge.empty())
        return;
    if (m_badgeFont.IsOk())
        dc.SetFont(m_badgeFont);
    if (m_badgeColour.IsOk())
        dc.SetTextForeground(m_badgeColour);
    // With a common width of 120 and content 61 wide, the badge starts 29 + 22 = 51 pixels into
    // the tab.
    const int badgeX = x + (commonWidth - contentWidth) / 2 + kEqualSizeBadgeOffset;
    if (!m_badgeBackground.IsOk())
    {
        dc.DrawText(badge, badgeX, kEqualSizeBadgeTop);
        return;
    }
    // The badge sits where the label is: drawn no larger than its text needs, it leaves a
    // label of four characters readable beneath and beside it.
    const wxSize text = dc.GetTextExtent(badge);
    // The picture is shrunk to the height of the text but not stretched beyond its own height.
    const int height = std::min(m_badgeBackground.GetHeight(), text.y);
    // At least as wide as high, so a single digit gets a square. Under a picture of sufficient
    // height, a text of 7 by 13 gives 13 by 13 and one of 22 by 13 gives 26 by 13.
    const int width = std::max(height, text.x + 2 * kEqualSizeBadgeInset);
    // Scaling goes through a wxImage on each paint, so it is left out when the picture already has
    // the right size.
    const wxBitmap background =
        wxSize(width, height) == m_badgeBackground.GetSize()
            ? m_badgeBackground
            : wxBitmap(m_badgeBackground.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH));
    ScaledBitmap::Draw(dc, background, badgeX, kEqualSizeBadgeTop, true);
    dc.DrawText(badge, badgeX + (width - text.x) / 2, kEqualSizeBadgeTop + (height - text.y) / 2);
}
