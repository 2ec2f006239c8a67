#pragma once

#include <wx/string.h>

// One kind of message push notice and whether the merchant wants it.
class NoticeMessage
{
public:
    wxString GetDescription() const { return description_; }
    void SetDescription(const wxString& description) { description_ = description; }
    wxString GetId() const { return id_; }
    void SetId(const wxString& id) { id_ = id; }
    bool GetOn() const { return on_; }
    void SetOn(bool on) { on_ = on; }

private:
    wxString description_;
    wxString id_;
    bool on_ = false;
};
