#pragma once

#include "protocol/HistoryPageResult.h"

// One page of the history of a personal conversation (with a colleague).
class MessageHistoryQueryResult : public HistoryPageResult
{
public:
    using HistoryPageResult::HistoryPageResult;
};
