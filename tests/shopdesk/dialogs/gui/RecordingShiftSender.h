#pragma once

#include <vector>

#include "dialogs/IShiftAnswerSender.h"

// Keeps every answer a transfer dialog sent, with its seven values in the order given.
class RecordingShiftSender : public IShiftAnswerSender
{
public:
    void TakeShift(const wxString& serverJid, const wxString& oldServerJid, const wxString& servedJid,
                   const wxString& inputText, const wxString& extendShiftServeType, const wxString& extendShiftGroupId,
                   const wxString& status) override
    {
        answers.push_back({serverJid, oldServerJid, servedJid, inputText, extendShiftServeType, extendShiftGroupId,
                           status});
    }

    std::vector<std::vector<wxString>> answers;
};
