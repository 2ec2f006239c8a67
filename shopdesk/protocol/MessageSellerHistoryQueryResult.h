#pragma once

#include <deque>

#include "IMsgResult.h"
#include "Message.h"

// Messages of a conversation by sequence id: the newest few, those after the last one the
// client holds, or a gap the client noticed.
class MessageSellerHistoryQueryResult : public IMsgResult
{
public:
    explicit MessageSellerHistoryQueryResult(const wxString& peerJid) : peerJid_(peerJid) {}

    void ParseInternalResult(const web::json::value& value) override;

    std::deque<Message> GetMessages() const { return messages_; }
    wxString GetUserJid() const { return peerJid_; }

private:
    wxString peerJid_;
    std::deque<Message> messages_;
};
