#pragma once

#include <memory>

#include <wx/colour.h>

// A text part (links included), as made by the history window.
class IMessageItemTextPart
{
public:
    IMessageItemTextPart() = default;
    IMessageItemTextPart(const IMessageItemTextPart&) = default;
    IMessageItemTextPart& operator=(const IMessageItemTextPart&) = default;
    virtual ~IMessageItemTextPart() = default;

    // The part's own text colour; an invalid colour gives back the part's usual colour.
    virtual void SetColor(wxColour colour) = 0;
};
