/*
 * Keeps a row's message queue and its time, which starts as the moment of creation. Append moves
 * messages in, so the caller must not read its deque afterwards.
 */
#include "chat/model/MessageDequeClientData.h"

#include <iterator>

MessageDequeClientData::MessageDequeClientData(const wxString& jid) : jid_(jid), time_(wxDateTime::UNow())
{
}

void MessageDequeClientData::Append(std::deque<Message>&& messages)
{
    if (messages_.empty())
    {
        messages_ = std::move(messages);
        return;
    }
    messages_.insert(messages_.end(), std::make_move_iterator(messages.begin()),
                     std::make_move_iterator(messages.end()));
}
