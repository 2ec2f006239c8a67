/*
 * Holds what the list paints a row from, and answers a comparator's questions about badge and star
 * state through the base class.
 */
#pragma once

#include "CloseListBoxItemBase.h"

#include <wx/clntdata.h>
#include <wx/string.h>

// One row of a CloseListBox. It owns the client data handed to it.
class CloseListBoxItem : public CloseListBoxItemBase
{
public:
    CloseListBoxItem(const wxString& text, int state, wxClientData* data);
    ~CloseListBoxItem() override;
    // A copy would hold the same data pointer, and both rows would delete it.
    CloseListBoxItem(const CloseListBoxItem&) = delete;
    CloseListBoxItem& operator=(const CloseListBoxItem&) = delete;

    int GetBadge() const override { return badge; }
    int GetStarState() const override { return starState; }

    wxClientData* GetData() const { return data; }
    void SetData(wxClientData* newData);

    int state;
    wxString text;
    wxString subText;
    // A row may be both selected and hovered; painting then treats it as selected.
    bool selected = false;
    bool hovered = false;
    int badge = 0;
    bool animated = false;
    int starState = 0;

private:
    wxClientData* data;
};
