#pragma once

// What a comparator of a CloseListBox may read of a row.
class CloseListBoxItemBase
{
public:
    CloseListBoxItemBase() = default;
    CloseListBoxItemBase(const CloseListBoxItemBase&) = default;
    CloseListBoxItemBase& operator=(const CloseListBoxItemBase&) = default;
    virtual ~CloseListBoxItemBase() = default;

    virtual int GetBadge() const = 0;
    virtual int GetStarState() const = 0;
};
