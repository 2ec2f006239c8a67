#pragma once

#include "MessageItemPartBase.h"

#include <algorithm>
#include <memory>
#include <vector>

// The children of a table, a row or a cell, with what each of those passes on to every child
// alike: selection, click callbacks and the size type of replaced bitmaps.
template <class Child>
class MessageItemPartList
{
public:
    using ChildPtr = std::shared_ptr<Child>;

    const std::vector<ChildPtr>& Children() const { return children; }
    void ReplaceChildren(std::vector<ChildPtr> replaced) { children = std::move(replaced); }

    void Append(ChildPtr child)
    {
        if (child)
            children.push_back(std::move(child));
    }

    // Every child gets its turn, also after one has found something.
    bool Select(const wxPoint& from, const wxPoint& to, LayoutDc& dc, const wxFont& font)
    {
        bool any = false;
        for (const auto& child : children)
            any = child->Select(from, to, dc, font) || any;
        return any;
    }

    void SelectAll()
    {
        for (const auto& child : children)
            child->SelectAll();
    }

    void Unselect()
    {
        for (const auto& child : children)
            child->Unselect();
    }

    bool HasSelectContent() const
    {
        return std::any_of(children.begin(), children.end(),
                           [](const auto& child) { return child->HasSelectContent(); });
    }

    void SetMouseLeftDownCallback(const wxString& source, MessageItemPartBase::Callback callback, int count,
                                  bool clickSelect)
    {
        for (const auto& child : children)
            child->SetMouseLeftDownCallback(source, callback, count, clickSelect);
    }

    bool GetReplaceBitmapSizeType(const wxString& source, int& value) const
    {
        return std::any_of(children.begin(), children.end(),
                           [&](const auto& child) { return child->GetReplaceBitmapSizeType(source, value); });
    }

    void SetReplaceBitmapSizeType(const wxString& source, int value)
    {
        for (const auto& child : children)
            child->SetReplaceBitmapSizeType(source, value);
    }

    // One of the children's texts (`text` names which), in order.
    wxString Joined(wxString (Child::*text)() const) const
    {
        wxString joined;
        for (const auto& child : children)
            joined += ((*child).*text)();
        return joined;
    }

private:
    std::vector<ChildPtr> children;
};
