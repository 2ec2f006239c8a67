#pragma once

#include <wx/clntdata.h>

// What a comparator of a VHeightListBox may reach of a row: its client data.
class VHeightListBoxItemBase
{
public:
    VHeightListBoxItemBase() = default;
    VHeightListBoxItemBase(const VHeightListBoxItemBase&) = default;
    VHeightListBoxItemBase& operator=(const VHeightListBoxItemBase&) = default;

    // Replaces the client data; the previous object is deleted unless it is the same one.
    virtual void SetData(wxClientData* data) = 0;
    virtual wxClientData* GetData() = 0;

protected:
    // Rows are never deleted through this interface.
    ~VHeightListBoxItemBase() = default;
};
