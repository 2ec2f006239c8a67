#include "delegates/NextLoopTurn.h"

#include <algorithm>

#include <glib.h>

namespace
{
wxDEFINE_EVENT(NEXT_LOOP_TURN, wxThreadEvent);
// Below GTK's events (G_PRIORITY_DEFAULT) and its redraws (G_PRIORITY_HIGH_IDLE + 20), above
// wx's idle processing (G_PRIORITY_LOW).
constexpr int StepPriority = G_PRIORITY_DEFAULT_IDLE;
// The pause after each step, in which wx's idle processing runs: CallAfter steps and the events
// the engine's threads queue would otherwise wait for the whole backlog.
constexpr unsigned PauseBetweenStepsMs = 1;
// Where drawing never rests (a slow machine, an animation), a step runs at the events' priority
// after this wait, so that the backlog still moves.
constexpr unsigned LongestWaitMs = 50;
}

unsigned NextLoopTurn::source_ = 0;
unsigned NextLoopTurn::deadline_ = 0;

NextLoopTurn::NextLoopTurn(std::function<void()> step) : step_(std::move(step))
{
    Bind(NEXT_LOOP_TURN, &NextLoopTurn::OnTurn, this);
}

NextLoopTurn::~NextLoopTurn()
{
    std::deque<NextLoopTurn*>& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

// Never destroyed: a step's owner may outlive the program's statics.
std::deque<NextLoopTurn*>& NextLoopTurn::Waiting()
{
    static auto* waiting = new std::deque<NextLoopTurn*>();
    return *waiting;
}

void NextLoopTurn::Queue()
{
    if (queued_)
        return;
    queued_ = true;
    Waiting().push_back(this);
    ArmSource();
}

void NextLoopTurn::ArmSource()
{
    if (source_ != 0 || Waiting().empty())
        return;
    source_ = g_timeout_add_full(StepPriority, PauseBetweenStepsMs, &NextLoopTurn::OnSource, nullptr, nullptr);
    deadline_ = g_timeout_add_full(G_PRIORITY_DEFAULT, LongestWaitMs, &NextLoopTurn::OnSource, nullptr, nullptr);
}

// Whichever of the two sources fired, the other goes. The step goes through wx's event
// handling, which hands what it throws to the application.
int NextLoopTurn::OnSource(void*)
{
    const unsigned fired = g_source_get_id(g_main_current_source());
    g_source_remove(fired == source_ ? deadline_ : source_);
    source_ = 0;
    deadline_ = 0;
    std::deque<NextLoopTurn*>& waiting = Waiting();
    if (!waiting.empty())
    {
        NextLoopTurn* turn = waiting.front();
        waiting.pop_front();
        turn->queued_ = false;
        wxThreadEvent event(NEXT_LOOP_TURN);
        turn->SafelyProcessEvent(event);
    }
    ArmSource();
    return G_SOURCE_REMOVE;
}

void NextLoopTurn::OnTurn(wxThreadEvent&)
{
    step_();
}
