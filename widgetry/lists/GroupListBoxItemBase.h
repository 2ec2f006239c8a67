#pragma once

#include <wx/clntdata.h>
#include <wx/string.h>

// What a comparator or a partition predicate of a GroupListBox may read of an item.
class GroupListBoxItemBase
{
public:
    GroupListBoxItemBase() = default;
    GroupListBoxItemBase(const GroupListBoxItemBase&) = default;
    GroupListBoxItemBase& operator=(const GroupListBoxItemBase&) = default;
    virtual ~GroupListBoxItemBase() = default;

    virtual long GetId() const = 0;
    virtual wxClientData* GetData() const = 0;
    virtual wxString GetText() const = 0;
    virtual wxString GetSubText() const = 0;
    virtual int GetState() const = 0;
};
