#pragma once

#include "VHeightListBoxItemBase.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// One row of a VHeightListBox. It owns its client data.
class VHeightListBoxItem : public VHeightListBoxItemBase
{
public:
    VHeightListBoxItem(const wxString& title, int state, wxClientData* data);
    ~VHeightListBoxItem();
    VHeightListBoxItem(const VHeightListBoxItem&) = delete;
    VHeightListBoxItem& operator=(const VHeightListBoxItem&) = delete;

    void SetData(wxClientData* newData) override;
    wxClientData* GetData() override { return data; }

    int stateImageOffset = 4;
    wxRect rect;
    wxRect starArea;
    wxSize titleSize;
    wxSize badgeSize;
    bool titleWrap = false;
    bool secondWrap = false;
    wxColour textColour;
    int state;
    wxString title;
    wxString subText;
    int badge = 0;
    bool selected = false;
    bool hovered = false;
    wxString toolTip;
    wxString subTitle;
    int starState = 0;
    bool subTitleIsTime = false;
    bool unread = false;

private:
    wxClientData* data;
};
