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

    // The height laid out at `width`, when one of the two widths kept is that one.
    bool FindHeight(int width, int& height) const;
    // Keeps the height at `width` in place of the older of the two kept.
    void KeepHeight(int width, int height);
    // A change of the row's texts or images, or of the list's look, makes it measure again.
    void ForgetHeights();

    int stateImageOffset = 4;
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
    // A list with a scroll bar lays its rows out at two widths, with and without the bar:
    // keeping both spares a measure of every row at each layout.
    struct MeasuredHeight
    {
        int width = -1;
        int height = 0;
    };
    MeasuredHeight measured[2];
    int newerMeasure = 0;
    wxClientData* data;
};
