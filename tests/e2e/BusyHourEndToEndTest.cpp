// A busy hour as a test: seeded interleavings of buyers writing, leaving and coming back while
// the merchant types, switches, ends, sends and hands over, on a desktop with openbox and
// trayer. See BusyHour.h for what is checked after every step.
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BusyHour.h"
#include "BusyHourPlan.h"

using namespace std::chrono_literals;

namespace
{
struct BusyHourSeed
{
    std::uint32_t seed;
    int steps;
};

// The short run of the test command. 5: four new buyers write while the merchant types; 84: a
// buyer writes again after the end of the service that was the only conversation; 10203: after
// such an end, a second end with a row left, then a click on that row. 36 and 1556 play every
// other kind of step. 600: the window closed on three conversations while a new buyer writes,
// then a phrase from "#" for that buyer in the window opened again, where the pointer rests on
// the tip's third row; once the third row's phrase went into the editor instead of the first.
const BusyHourSeed FixedSeeds[] = {{5, 8}, {84, 8}, {10203, 7}, {36, 12}, {1556, 12}, {600, 6}};

std::string Variable(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::vector<std::uint32_t> SeedsOf(const std::string& list)
{
    std::vector<std::uint32_t> seeds;
    std::istringstream in(list);
    for (std::string seed; std::getline(in, seed, ',');)
        seeds.push_back(static_cast<std::uint32_t>(std::stoul(seed)));
    return seeds;
}

void PrintTo(const BusyHourSeed& fixed, std::ostream* out)
{
    *out << "seed " << fixed.seed << ", " << fixed.steps << " steps";
}

class BusyHourFixedSeed : public ::testing::TestWithParam<BusyHourSeed>
{
};
}

// The fixed seeds together play every kind of step, and the two interleavings that once mixed
// conversations up or lost a buyer.
TEST(BusyHourPlanTest, TheFixedSeedsPlayEveryKindOfStep)
{
    std::set<BusyHourPlan::Kind> kinds;
    bool typedWhileNewBuyersWrote = false;
    bool returnedToTheOnlyEndedConversation = false;
    for (const BusyHourSeed& fixed : FixedSeeds)
    {
        BusyHourPlan plan(fixed.seed);
        for (int step = 0; step < fixed.steps; ++step)
        {
            const BusyHourPlan::Step next = plan.Next();
            kinds.insert(next.kind);
            typedWhileNewBuyersWrote =
                typedWhileNewBuyersWrote || (next.kind == BusyHourPlan::Kind::Types && !next.arrivals.empty());
        }
        returnedToTheOnlyEndedConversation =
            returnedToTheOnlyEndedConversation || plan.ReturnedToEndedOnlyConversation();
    }
    for (int kind = 0; kind < BusyHourPlan::KindCount; ++kind)
        EXPECT_EQ(kinds.count(static_cast<BusyHourPlan::Kind>(kind)), 1u)
            << BusyHourPlan::Name(static_cast<BusyHourPlan::Kind>(kind));
    EXPECT_TRUE(typedWhileNewBuyersWrote);
    EXPECT_TRUE(returnedToTheOnlyEndedConversation);
}

// One seed gives the same steps every time.
TEST(BusyHourPlanTest, ASeedGivesItsStepsAgain)
{
    BusyHourPlan first(4);
    BusyHourPlan again(4);
    for (int step = 0; step < 200; ++step)
    {
        const BusyHourPlan::Step one = first.Next();
        const BusyHourPlan::Step other = again.Next();
        ASSERT_EQ(one.kind, other.kind) << step;
        ASSERT_EQ(one.buyer, other.buyer) << step;
        ASSERT_EQ(one.text, other.text) << step;
        ASSERT_EQ(one.arrivals, other.arrivals) << step;
    }
}

TEST_P(BusyHourFixedSeed, ConversationsStayApart)
{
    BusyHour hour(GetParam().seed);
    hour.Play(GetParam().steps, 30min);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BusyHourFixedSeed, ::testing::ValuesIn(FixedSeeds),
                         [](const ::testing::TestParamInfo<BusyHourSeed>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

// The long run, and the replay of a failure: the seeds of SHOPDESK_BUSY_HOUR_SEEDS ("4,13"), one
// after the other, each for SHOPDESK_BUSY_HOUR_MINUTES (30) or until SHOPDESK_BUSY_HOUR_STEPS.
TEST(BusyHour, DISABLED_Replay)
{
    const std::vector<std::uint32_t> seeds = SeedsOf(Variable("SHOPDESK_BUSY_HOUR_SEEDS", "4"));
    const int steps = std::stoi(Variable("SHOPDESK_BUSY_HOUR_STEPS", "1000000"));
    const auto minutes = std::chrono::minutes(std::stoi(Variable("SHOPDESK_BUSY_HOUR_MINUTES", "30")));
    for (const std::uint32_t seed : seeds)
    {
        BusyHour hour(seed);
        const int played = hour.Play(steps, minutes);
        std::cout << "busy hour, seed " << seed << ": " << played << " steps" << std::endl;
        if (HasFailure())
            return;
    }
}
