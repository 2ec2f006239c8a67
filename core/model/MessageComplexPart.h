#pragma once

#include <map>

#include "MessageComplexPartBase.h"

// Orders, product links and file notices: a kind with named attributes and the text the part
// stands for.
class MessageComplexPart : public MessageComplexPartBase
{
public:
    enum Kind
    {
        Order = 0,
        ProductLink = 1,
        FileNotice = 2
    };

    static const wxString AttributeOrderId;     // "orderid"
    static const wxString AttributeOrderUrl;    // "orderurl"
    static const wxString AttributeProductId;   // "productid"
    static const wxString AttributeProductType; // "producttype": "1", "2" or "3"
    static const wxString AttributeProductLink; // "productlink"
    static const wxString AttributePreLine;     // "preline": "1" when something precedes the link
    static const wxString AttributePostLine;    // "postline": "1" when something follows the link
    static const wxString AttributeFileName;    // "filename"
    static const wxString AttributeFileUrl;     // "fileulr", as the views read it

    explicit MessageComplexPart(int kind, const wxString& text = wxString());
    MessageComplexPart(const MessageComplexPart&) = default;
    MessageComplexPart& operator=(const MessageComplexPart&) = default;
    ~MessageComplexPart() override = default;

    wxString ToString() const override;
    wxString ToDisplayString() const override;
    int GetKind() const override;
    // The first value given for a key stays.
    void SetAttribute(const wxString& key, const wxString& value) override;
    // Empty for an absent key.
    wxString GetAttribute(const wxString& key) const override;
    wxString GetText() const override;

private:
    int kind_;
    std::map<wxString, wxString> attributes_;
    wxString text_;
};
