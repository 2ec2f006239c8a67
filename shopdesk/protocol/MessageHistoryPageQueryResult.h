#pragma once

#include "protocol/HistoryPageCountResult.h"

// The page count of the history of a personal conversation (with a colleague).
class MessageHistoryPageQueryResult : public HistoryPageCountResult
{
public:
    using HistoryPageCountResult::HistoryPageCountResult;
};
