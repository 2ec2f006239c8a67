#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class MessagePartBase;

// Splits message text into parts in text order; reports no failure.
class MessageParserBase
{
public:
    MessageParserBase() = default;
    virtual ~MessageParserBase() = default;

    virtual std::vector<std::shared_ptr<MessagePartBase>> Parse(const wxString& text) = 0;
};
