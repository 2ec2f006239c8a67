#pragma once

#include <wx/debug.h>
#include <wx/string.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The rows of a list addressed by index, with the hovered and the selected row held by
// reference, so that both stay with their item when rows move or are sorted. Index errors
// raise the toolkit's debug assertion in the name of the owning model and are then refused.
template <class Item>
class ListRowModel
{
public:
    using ItemPtr = std::shared_ptr<Item>;
    static constexpr unsigned None = static_cast<unsigned>(-1);

    // Where the selection goes when the selected row is deleted and it was the last row.
    enum class LastRowSuccessor
    {
        PreviousRow,
        PreviousRowButNotRowZero
    };

    explicit ListRowModel(const char* owner) : owner(owner) { rows.reserve(16); }

    unsigned Count() const { return static_cast<unsigned>(rows.size()); }
    const std::vector<ItemPtr>& Rows() const { return rows; }

    ItemPtr At(unsigned n) const { return n < rows.size() ? rows[n] : nullptr; }

    ItemPtr CheckedAt(unsigned n) const { return Check(n, "GetItem") ? rows[n] : nullptr; }

    // One field of row `n`, for the lists' per-row accessors: a missing row ignores the write
    // and reads as the field's empty value. The Checked forms assert first, as CheckedAt does.
    template <class Field, class Value>
    void Set(unsigned n, Field Item::*field, Value&& value)
    {
        Assign(At(n), field, std::forward<Value>(value));
    }
    template <class Field, class Value>
    void CheckedSet(unsigned n, Field Item::*field, Value&& value)
    {
        Assign(CheckedAt(n), field, std::forward<Value>(value));
    }
    template <class Field>
    Field Get(unsigned n, Field Item::*field) const { return ValueOf(At(n), field); }
    template <class Field>
    Field CheckedGet(unsigned n, Field Item::*field) const { return ValueOf(CheckedAt(n), field); }

    // Whether `n` is a row; asserts in the name of `operation` when it is not.
    bool Check(unsigned n, const char* operation) const
    {
        if (n < rows.size())
            return true;
        Fail("n >= 0 && n < items.size()", operation);
        return false;
    }

    unsigned Insert(unsigned n, const ItemPtr& item)
    {
        if (n > rows.size())
        {
            Fail("n >= 0 && n <= items.size()", "InsertItem");
            return None;
        }
        rows.insert(rows.begin() + n, item);
        return n;
    }

    // Makes the item only for a valid `n`, so that a refused insert leaves whatever the
    // arguments own (client data) with the caller.
    template <class... Args>
    unsigned Emplace(unsigned n, Args&&... args)
    {
        if (n > rows.size())
            return Insert(n, nullptr);
        return Insert(n, std::make_shared<Item>(std::forward<Args>(args)...));
    }

    // `n` must be a row.
    void Erase(unsigned n, LastRowSuccessor rule)
    {
        const bool wasSelected = rows[n] == selected;
        rows.erase(rows.begin() + n);
        if (!wasSelected)
            return;
        selected.reset();
        if (n < rows.size())
            selected = rows[n];
        else if (n > 0 && (rule == LastRowSuccessor::PreviousRow || n - 1 > 0))
            selected = rows[n - 1];
        if (selected)
            selected->selected = true;
    }

    // Removes the rows but keeps the hovered and selected references.
    void Clear() { rows.clear(); }

    bool Move(unsigned from, unsigned to)
    {
        bool valid = true;
        if (from >= rows.size())
        {
            Fail("from >= 0 && from < items.size()", "MoveItem");
            valid = false;
        }
        if (to >= rows.size())
        {
            Fail("to >= 0 && to < items.size()", "MoveItem");
            valid = false;
        }
        if (!valid || from == to)
            return false;
        const ItemPtr moved = rows[from];
        rows.erase(rows.begin() + from);
        rows.insert(rows.begin() + to, moved);
        return true;
    }

    unsigned IndexOf(const ItemPtr& item) const
    {
        if (!item)
            return None;
        const auto found = std::find(rows.begin(), rows.end(), item);
        return found == rows.end() ? None : static_cast<unsigned>(found - rows.begin());
    }

    unsigned Selection() const { return IndexOf(selected); }

    // -1 clears the selection; another bad index asserts and keeps it. Answers the old index.
    unsigned Select(unsigned n)
    {
        const unsigned old = Selection();
        if (n == None)
            ClearSelection();
        else if (n < rows.size())
            SelectItem(rows[n]);
        else
            Fail("n >= 0 && n < items.size()", "SetSelection");
        return old;
    }

    void SelectItem(const ItemPtr& item)
    {
        ClearSelection();
        selected = item;
        selected->selected = true;
    }

    void ClearSelection()
    {
        if (selected)
            selected->selected = false;
        selected.reset();
    }

    // Answers whether the hover moved to `item`.
    bool Hover(const ItemPtr& item)
    {
        if (item == hovered)
            return false;
        if (hovered)
            hovered->hovered = false;
        hovered = item;
        if (hovered)
            hovered->hovered = true;
        return true;
    }

    // Rows that compare equal keep their order, so the list does not shuffle them every tick.
    template <class Less>
    void StableSort(Less less)
    {
        std::stable_sort(rows.begin(), rows.end(), less);
    }

    ItemPtr hovered;
    ItemPtr selected;

private:
    template <class Field, class Value>
    static void Assign(const ItemPtr& item, Field Item::*field, Value&& value)
    {
        if (item)
            (*item).*field = std::forward<Value>(value);
    }

    template <class Field>
    static Field ValueOf(const ItemPtr& item, Field Item::*field)
    {
        return item ? (*item).*field : Field();
    }

    void Fail(const char* condition, const char* operation) const
    {
#if wxDEBUG_LEVEL
        // The checked condition is quoted as written, not as the name of this parameter.
        if (wxTheAssertHandler)
            wxOnAssert(__FILE__, __LINE__, __WXFUNCTION__, condition, wxString(owner) + "::" + operation);
#else
        wxUnusedVar(condition);
        wxUnusedVar(operation);
#endif
    }

    const char* owner;
    std::vector<ItemPtr> rows;
};
