#pragma once

#include "IMessageItemWebAddressPart.h"
#include "MessageItemTextPart.h"

// A link: underlined and blue, hit as a link; it opens `url`, or its shown text without one.
class MessageItemWebAddressPart : public MessageItemTextPart, public IMessageItemWebAddressPart
{
public:
    MessageItemWebAddressPart(const wxString& text, const wxString& url, bool singleLine = false);

    wxString GetUrl() const;

    wxFont GetFont(const wxFont& itemFont) const override;
    wxColour GetColor(const wxColour& itemColour) const override;
    int GetHitKind() const override;

private:
    wxString url;
};
