#pragma once

#include <cpprest/json.h>
#include <wx/string.h>

// The typed data of a notice, read from the notice's JSON text. A record keeps what it read
// before a parse failed; the ok flag tells whether the whole text was read.
class IQNoticeDataBase
{
public:
    IQNoticeDataBase() = default;
    IQNoticeDataBase(const IQNoticeDataBase&) = default;
    IQNoticeDataBase& operator=(const IQNoticeDataBase&) = default;
    virtual ~IQNoticeDataBase() = default;

    // The data as the JSON text that goes onto the wire.
    virtual wxString To() const = 0;
    // Reads the members of the parsed text; throws on a value of the wrong shape.
    virtual void Parase(const web::json::value& value) = 0;

    void ParseData(wxString text);
    bool IsIqNoticeDataOk() const { return ok_; }

private:
    bool ok_ = false;
};
