/*
 * Holds the tabs of a strip together with the colours, paddings and separator it is drawn with.
 * Nothing here notifies anyone of a change, so EqualSizeButtonGroup does the measuring and
 * repainting afterwards.
 */
#pragma once

#include "EqualSizeButton.h"

#include <wx/colour.h>

#include <memory>
#include <vector>

// The tabs of one strip. Selection, hilight and last selection hold button objects, so
// inserting or deleting other tabs moves their indexes, not them.
class EqualSizeButtonGroupData
{
public:
    using ButtonPtr = std::shared_ptr<EqualSizeButton>;
    static constexpr unsigned kNone = static_cast<unsigned>(-1);

    ButtonPtr GetButton(unsigned index) const;
    unsigned GetCount() const { return static_cast<unsigned>(m_buttons.size()); }
    unsigned GetSelection() const { return IndexOf(m_selected); }
    unsigned GetLastSelection() const { return IndexOf(m_lastSelected); }
    // The previous selection, or kNone.
    unsigned SetSelection(unsigned index);
    // An index past the end, kNone included, clears it.
    void SetLastSelection(unsigned index);
    unsigned InsertButton(unsigned index, const wxString& text, const wxBitmap& bitmap);
    bool DeleteButton(unsigned index);
    void Clear();
    // False when that button is already hilighted, so the caller can skip the repaint; null clears
    // the hilight.
    bool SetHilightedButton(const ButtonPtr& button);
    bool SetSelectedButton(const ButtonPtr& button);
    void ClearSelection();

    wxColour borderColour;
    wxColour separatorColour;
    int separatorWidth = 0;
    int separatorMargin = 0;
    // In MinSizeFor, padding1 and padding3 add to a tab's width, padding2 and padding4 to its
    // height.
    int padding1 = 5;
    int padding2 = 5;
    int padding3 = 5;
    int padding4 = 5;
    int imageTextGap = 5;
    int padding6 = 5;
    wxColour selectedTextColour;
    wxColour hilightBackgroundColour;
    wxColour hilightTextColour;
    wxColour selectedBackgroundColour;

private:
    unsigned IndexOf(const ButtonPtr& button) const;

    std::vector<ButtonPtr> m_buttons;
    ButtonPtr m_hilighted;
    ButtonPtr m_selected;
    ButtonPtr m_lastSelected;
};
