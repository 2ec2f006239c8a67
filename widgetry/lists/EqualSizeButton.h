/*
 * Holds the state of one tab: its label, picture, badge number and the flags that painting reads.
 * The setters store a value and do nothing else: repainting and measuring are left to
 * EqualSizeButtonGroup, and keeping a single tab selected or hilighted is left to
 * EqualSizeButtonGroupData.
 */
#pragma once

#include "ButtonStatus.h"

#include <wx/bitmap.h>
#include <wx/string.h>

// One tab of an EqualSizeButtonGroup.
class EqualSizeButton
{
public:
    EqualSizeButton(const wxString& text, const wxBitmap& bitmap) : m_text(text), m_bitmap(bitmap) {}

    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetText() const { return m_text; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    // Sets this tab's flag alone and leaves the tab selected before untouched.
    void Select(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }
    void Hilight(bool hilighted) { m_hilighted = hilighted; }
    bool IsHilighted() const { return m_hilighted; }
    // Keeps the raw number; EqualSizeButtonGroup::BadgeText shows 120 as "99+" and 0 as nothing.
    void SetBadge(int badge) { m_badge = badge; }
    int GetBadge() const { return m_badge; }
    void SetWidth(int width) { m_width = width; }
    int GetWidth() const { return m_width; }
    void SetCloseable(bool closeable) { m_closeable = closeable; }
    bool GetCloseable() const { return m_closeable; }
    void SetCloseButtonStatus(BUTTON_STATUS status) { m_closeStatus = status; }
    BUTTON_STATUS GetCloseButtonStatus() const { return m_closeStatus; }

private:
    wxString m_text;
    wxBitmap m_bitmap;
    bool m_selected = false;
    bool m_hilighted = false;
    int m_badge = 0;
    int m_width = 0;
    bool m_closeable = false;
    BUTTON_STATUS m_closeStatus = BUTTON_STATUS_NORMAL;
};
