#pragma once

#include <wx/string.h>

// A contact group: one per team role of the logged-in merchant.
class Group
{
public:
    Group() = default;
    Group(const wxString& name, int id) : name_(name), id_(id) {}

    void SetGroupName(const wxString& name) { name_ = name; }
    wxString GetGroupName() const { return name_; }

    void SetGroupId(int id) { id_ = id; }
    int GetGroupId() const { return id_; }

private:
    wxString name_;
    int id_ = 0;
};
