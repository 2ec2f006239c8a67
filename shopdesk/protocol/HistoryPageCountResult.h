#pragma once

#include "IMsgResult.h"

// How many pages of history (or of search hits) a conversation has, and how many messages.
// "data" is the page count and must be an integer; the message total sits beside it in the
// envelope.
class HistoryPageCountResult : public IMsgResult
{
public:
    HistoryPageCountResult(const wxString& peerJid, int searchFlag) : peerJid_(peerJid), searchFlag_(searchFlag) {}

    void ParseInternalObject(const web::json::object& object) override;
    void ParseInternalResult(const web::json::value& value) override;

    int GetTotal() const { return total_; }
    int GetPageCount() const { return pageCount_; }
    // 1 for a keyword search, 0 for plain history.
    int GetSearchFlag() const { return searchFlag_; }
    wxString GetUserJid() const { return peerJid_; }

private:
    wxString peerJid_;
    int searchFlag_;
    int total_ = 0;
    int pageCount_ = 0;
};
