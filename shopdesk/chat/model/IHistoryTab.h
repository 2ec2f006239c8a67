#pragma once

#include <wx/string.h>

class HistoryPageCountResult;
class HistoryPageResult;

// What the information column and the answers to the chat window's requests ask of the
// history tab: whose history it shows, and the pages the server sent back.
class IHistoryTab
{
public:
    virtual ~IHistoryTab() = default;

    virtual void Show(const wxString& jid) = 0;
    virtual void Reset() = 0;
    // Answers, applied only for the peer shown.
    virtual void OnPageCount(const HistoryPageCountResult& result) = 0;
    virtual void OnPage(const HistoryPageResult& result) = 0;
};
