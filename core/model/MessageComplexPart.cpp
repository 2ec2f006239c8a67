/*
 * Stores a kind, a text and a map of named attributes for message parts that are more than plain
 * text. The text and the attributes are independent: setting an order id does not change what
 * ToString gives.
 */
#include "MessageComplexPart.h"

const wxString MessageComplexPart::AttributeOrderId = "orderid";
const wxString MessageComplexPart::AttributeOrderUrl = "orderurl";
const wxString MessageComplexPart::AttributeProductId = "productid";
const wxString MessageComplexPart::AttributeProductType = "producttype";
const wxString MessageComplexPart::AttributeProductLink = "productlink";
const wxString MessageComplexPart::AttributePreLine = "preline";
const wxString MessageComplexPart::AttributePostLine = "postline";
const wxString MessageComplexPart::AttributeFileName = "filename";
const wxString MessageComplexPart::AttributeFileUrl = "fileulr";

MessageComplexPart::MessageComplexPart(int kind, const wxString& text)
    : kind_(kind)
    , text_(text)
{
}

wxString MessageComplexPart::ToString() const
{
    // With the default empty text, the part adds nothing to the message content, whatever its
    // attributes hold.
    return text_;
}

wxString MessageComplexPart::ToDisplayString() const
{
    return text_;
}

int MessageComplexPart::GetKind() const
{
    return kind_;
}

void MessageComplexPart::SetAttribute(const wxString& key, const wxString& value)
{
    // emplace leaves an existing entry alone, so a later call cannot correct an attribute.
    attributes_.emplace(key, value);
}

wxString MessageComplexPart::GetAttribute(const wxString& key) const
{
    // find, unlike the [] operator, works on a const map and adds no entry for an absent key.
    const auto found = attributes_.find(key);
    return found == attributes_.end() ? wxString() : found->second;
}

wxString MessageComplexPart::GetText() const
{
    return text_;
}
