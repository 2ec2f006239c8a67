#pragma once

#include <deque>

#include <wx/clntdata.h>
#include <wx/datetime.h>

#include "Message.h"

// What a row of the served-buyer list knows of its conversation: the peer, when it last
// chatted, every message delivered since the row was made, and the star mark.
class MessageDequeClientData : public wxClientData
{
public:
    explicit MessageDequeClientData(const wxString& jid);
    ~MessageDequeClientData() override = default;

    wxString GetKey() const { return jid_; }
    std::deque<Message> GetMessages() const { return messages_; }
    // Moves the given messages behind the held ones.
    void Append(std::deque<Message>&& messages);

    wxDateTime GetTime() const { return time_; }
    void SetTime(const wxDateTime& time) { time_ = time; }
    int GetStarState() const { return starState_; }
    void SetStarState(int starState) { starState_ = starState; }

private:
    wxString jid_;
    wxDateTime time_;
    std::deque<Message> messages_;
    int starState_ = 0;
};
