#pragma once

#include "IMsgResult.h"

// A reply whose "data" is a JSON string; anything else is a malformed reply.
class TextReplyResult : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

protected:
    const wxString& GetText() const { return text_; }

private:
    wxString text_;
};
