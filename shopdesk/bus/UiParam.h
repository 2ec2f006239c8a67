#pragma once

#include <map>

#include <wx/string.h>

#include "bus/UiAddress.h"

// One message of the UI bus: the module it is for, what it asks, and named texts. It lives on
// the sender's stack; a receiver may write its answer into it (the sender reads it after
// `MainUi::Dispatch` returns), and casts it down to the subclass its command carries.
class UiParam
{
public:
    explicit UiParam(UiAddress address);
    virtual ~UiParam() = default;

    int GetTarget() const { return target_; }
    int GetCommand() const { return command_; }
    int GetReserved() const { return reserved_; }

    // The first value given for a key stays: a later one for the same key is dropped.
    void AddParam(const wxString& key, const wxString& value);
    // Empty when the key is absent, so receivers treat empty and missing alike.
    wxString GetParam(const wxString& key) const;
    const std::map<wxString, wxString>& GetParams() const { return params_; }

private:
    int target_;
    int command_;
    int reserved_ = 0;
    std::map<wxString, wxString> params_;
};
