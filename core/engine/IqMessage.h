#pragma once

#include <wx/string.h>

// An IQ the client sends on its own initiative; its id defaults to the current second.
class IqMessage
{
public:
    IqMessage();
    IqMessage(const IqMessage&) = default;
    IqMessage& operator=(const IqMessage&) = default;
    virtual ~IqMessage() = default;

    void SetUid(const wxString& uid) { uid_ = uid; }
    wxString GetUid() const { return uid_; }

private:
    wxString uid_;
};
