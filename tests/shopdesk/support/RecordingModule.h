#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "bus/UiParam.h"
#include "bus/UiUpdateBase.h"
#include "delegates/MainUi.h"

// What the modules of one test saw, in order.
struct BusLog
{
    ~BusLog() { *alive = false; }

    std::vector<std::pair<int, int>> updates;  // (module id, command)
    std::vector<int> filtered;                 // module ids, in the order they looked
    int built = 0;
    // The modules stay on the process's bus after their case; what reaches them then (windows
    // torn down at exit turn the event loop) is not recorded into a log that is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// A module that records what reaches it and answers as told.
class RecordingModule : public UiUpdateBase
{
public:
    using Action = std::function<void(RecordingModule*, UiParam*)>;

    RecordingModule(BusLog& log, bool answer, int filterAnswer, Action action)
        : log_(log), logAlive_(log.alive), answer_(answer), filterAnswer_(filterAnswer), action_(std::move(action))
    {
        ++log_.built;
    }

    bool Update(UiParam* param) override
    {
        if (!*logAlive_)
            return false;
        log_.updates.emplace_back(GetModuleId(), param->GetCommand());
        const bool answer = answer_;
        if (action_)
            action_(this, param);  // may delete this module
        return answer;
    }

    int FilterEvent(wxEvent&) override
    {
        if (!*logAlive_)
            return -1;
        log_.filtered.push_back(GetModuleId());
        return filterAnswer_;
    }

    void Close() override
    {
        MainUi::Instance()->RemoveModule(this);
        delete this;
    }

    // Registers a recording creator for `id` on the process's bus.
    static void Install(int id, BusLog& log, bool answer = true, int filterAnswer = -1, Action action = nullptr)
    {
        MainUi::Instance()->GetFactory().SetCreator(id, [&log, answer, filterAnswer, action](wxWindow*) {
            return new RecordingModule(log, answer, filterAnswer, action);
        });
    }

private:
    BusLog& log_;
    std::shared_ptr<bool> logAlive_;
    bool answer_;
    int filterAnswer_;
    Action action_;
};
