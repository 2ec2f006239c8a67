#pragma once

#include "MessageWebAddressPartBase.h"

// A web address found in message text.
class MessageWebAddressPart : public MessageWebAddressPartBase
{
public:
    explicit MessageWebAddressPart(const wxString& address = wxString());
    MessageWebAddressPart(const MessageWebAddressPart&) = default;
    MessageWebAddressPart& operator=(const MessageWebAddressPart&) = default;
    ~MessageWebAddressPart() override = default;

    wxString ToString() const override;
    wxString ToDisplayString() const override;
    wxString GetAddress() const override;
    // True when the host is the platform's or the sister site's domain or one of their
    // sub-domains, written in lower case.
    bool IsSafeLink() const override;

    void SetAddress(const wxString& address);

private:
    wxString address_;
};
