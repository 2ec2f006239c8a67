#pragma once

#include "GroupListBoxItemBase.h"

#include <wx/gdicmn.h>

// One item of a GroupListBox. Its id comes from a counter shared by every group list of the
// process, so an id names one item wherever it is moved. It owns its client data.
class GroupListItem : public GroupListBoxItemBase
{
public:
    GroupListItem(const wxString& text, int state, wxClientData* data, const wxString& toolTip);
    ~GroupListItem() override;
    GroupListItem(const GroupListItem&) = delete;
    GroupListItem& operator=(const GroupListItem&) = delete;

    long GetId() const override { return id; }
    wxClientData* GetData() const override { return data; }
    wxString GetText() const override { return text; }
    wxString GetSubText() const override { return subText; }
    int GetState() const override { return state; }

    void SetData(wxClientData* newData);

    wxRect rect;
    wxString text;
    wxString description;
    wxString subText;
    wxString toolTip;
    int state;
    bool selected = false;
    bool hovered = false;
    bool descriptionIsTime = false;
    // The row's height as last measured; negative until measured (again).
    int height = -1;

private:
    static long NewId();

    const long id;
    wxClientData* data;
};
