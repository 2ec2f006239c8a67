#pragma once

#include <wx/string.h>

// Where the answer to a colleague's request to hand over a buyer goes: the IM server's
// takeShift request with these seven values in this order; status "1" accepts, "0" refuses.
class IShiftAnswerSender
{
public:
    virtual ~IShiftAnswerSender() = default;

    virtual void TakeShift(const wxString& serverJid, const wxString& oldServerJid, const wxString& servedJid,
                           const wxString& inputText, const wxString& extendShiftServeType,
                           const wxString& extendShiftGroupId, const wxString& status) = 0;
};
