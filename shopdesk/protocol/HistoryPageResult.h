#pragma once

#include <deque>

#include "IMsgResult.h"
#include "Message.h"

// One page of history (or of search hits), oldest first as the server sends it.
class HistoryPageResult : public IMsgResult
{
public:
    HistoryPageResult(const wxString& peerJid, int searchFlag) : peerJid_(peerJid), searchFlag_(searchFlag) {}

    void ParseInternalResult(const web::json::value& value) override;

    std::deque<Message> GetMessages() const { return messages_; }
    wxString GetUserJid() const { return peerJid_; }
    // 1 for a keyword search, 0 for plain history.
    int GetSearchFlag() const { return searchFlag_; }

private:
    wxString peerJid_;
    int searchFlag_;
    std::deque<Message> messages_;
};
