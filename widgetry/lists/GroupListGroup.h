#pragma once

#include "GroupListItem.h"

#include <memory>
#include <vector>

// One named group of a GroupListBox with its items in display order. It owns its client data.
class GroupListGroup
{
public:
    GroupListGroup(const wxString& name, const wxString& text, wxClientData* data, bool showImage);
    ~GroupListGroup();
    GroupListGroup(const GroupListGroup&) = delete;
    GroupListGroup& operator=(const GroupListGroup&) = delete;

    wxClientData* GetData() const { return data; }
    void SetData(wxClientData* newData);
    // The position of the item with `id`, or the item count.
    size_t IndexOf(long id) const;

    std::vector<std::shared_ptr<GroupListItem>> items;
    // The heights of the measured items add up here; the others wait in `unmeasured` for the
    // next layout, so that a batch of changes is measured once and never the rows before it.
    int measuredHeight = 0;
    std::vector<std::shared_ptr<GroupListItem>> unmeasured;
    wxRect rect;
    wxString name;
    wxString text;
    bool expanded = false;
    bool selected = false;
    bool hovered = false;
    int partitionCount = 0;
    bool showImage;

private:
    wxClientData* data;
};
