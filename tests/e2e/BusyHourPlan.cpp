/*
 * Draws steps from one seeded generator and applies each to its own record of buyers before
 * handing it out, so the plan never asks the running program anything. Next() lets Choose() weigh
 * the kinds by where the buyers stand, then fills in the step and moves buyers between standings.
 * Those weights also keep the branches of Next() from drawing out of an empty list. All draws
 * share one state, so adding, removing or reordering a Pick() gives existing seeds, the tests'
 * fixed ones among them, other steps.
 */
#include "BusyHourPlan.h"

#include <array>

namespace
{
// The data set's buyers, with history and details on the platform; later buyers are new to it.
const char* const KnownBuyers[] = {"buyer@im.korvex.test", "buyer2@im.korvex.test", "buyer3@im.korvex.test"};
// 25 letters, without l. Words() draws an index below 25, so the two change together.
const char* const Letters = "abcdefghijkmnopqrstuvwxyz";
}

// Seed 0 starts from state 1, since xorshift never leaves a state of zero.
BusyHourPlan::BusyHourPlan(std::uint32_t seed) : seed_(seed), state_(seed * 2654435761u + 1u)
{
}

// Answers 0 to count - 1. The count must be above zero, as it is the divisor.
int BusyHourPlan::Pick(int count)
{
    // xorshift32: the same steps from a seed on every machine and library.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<std::uint32_t>(count));
}

// Indices come in the order the buyers were created, in a list of their own that stays as it was
// when standings change later.
std::vector<int> BusyHourPlan::Where(Standing standing) const
{
    std::vector<int> found;
    for (size_t index = 0; index < buyers_.size(); ++index)
        if (buyers_[index].standing == standing)
            found.push_back(static_cast<int>(index));
    return found;
}

int BusyHourPlan::WaitingCount() const
{
    return static_cast<int>(Where(Standing::Waiting).size());
}

// The first three buyers of a plan are the known ones. With seed 5 the fourth has index 3 and a
// name beginning "busy5-3". Buyers are passed on by index because a later push_back may move the
// elements.
int BusyHourPlan::NewBuyer()
{
    Buyer buyer;
    const size_t index = buyers_.size();
    buyer.known = index < std::size(KnownBuyers);
    buyer.jid = buyer.known ? KnownBuyers[index]
                            : "busy" + std::to_string(seed_) + "-" + std::to_string(index) + "@im.korvex.test";
    // Not waiting until the first message.
    buyer.standing = Standing::Away;
    buyers_.push_back(buyer);
    return static_cast<int>(index);
}

std::string BusyHourPlan::Message()
{
    return "busy" + std::to_string(seed_) + "-m" + std::to_string(++messageCount_);
}

// Gives three to eight words of two to seven letters after the marker. The closing space keeps
// pieces apart when several are joined.
std::string BusyHourPlan::Words()
{
    // A marker that tells every typed piece apart, then a few short words.
    std::string text = "t" + std::to_string(++wordCount_);
    const int words = 3 + Pick(6);
    for (int word = 0; word < words; ++word)
    {
        text += ' ';
        const int length = 2 + Pick(6);
        for (int letter = 0; letter < length; ++letter)
            text += Letters[Pick(25)];
    }
    return text + ' ';
}

void BusyHourPlan::Writes(int buyer, int messages)
{
    Buyer& writer = buyers_.at(static_cast<size_t>(buyer));
    // Compared before the writer's standing changes: once the writer is Waiting, the count could
    // no longer be 0.
    if (buyer == endedOnly_ && WaitingCount() == 0)
        returnedToOnly_ = true;
    endedOnly_ = -1;
    // A buyer who was not waiting begins a new service, so the earlier messages are dropped; one
    // who still waits adds to them.
    if (writer.standing != Standing::Waiting)
        writer.messages.clear();
    writer.standing = Standing::Waiting;
    for (int message = 0; message < messages; ++message)
        writer.messages.push_back(Message());
}

BusyHourPlan::Kind BusyHourPlan::Choose()
{
    const int waiting = WaitingCount();
    const bool room = waiting < MaxWaiting;
    const bool returning = !Where(Standing::Ended).empty() || !Where(Standing::Away).empty();
    bool knownWaiting = false;
    for (int index : Where(Standing::Waiting))
        knownWaiting = knownWaiting || buyers_[static_cast<size_t>(index)].known;
    // Weights per kind, in the order of Kind; 0 where the step cannot be taken now.
    const std::array<int, KindCount> weights{
        room ? 3 : 0,             // FirstMessage
        waiting > 0 ? 3 : 0,      // WritesAgain
        returning && room ? 3 : 0, // ReturnsAfterEnd
        waiting > 0 ? 4 : 0,      // Types
        waiting > 1 ? 3 : 0,      // Switches
        waiting > 0 ? 2 : 0,      // SendsText
        waiting > 0 ? 1 : 0,      // SendsPhrase
        waiting > 0 ? 1 : 0,      // SendsPicture
        waiting > 0 ? 3 : 0,      // EndsService
        knownWaiting ? 1 : 0,     // Transfers
        1,                        // ColleagueOffers
        1,                        // ConnectionDrops
        waiting > 0 ? 1 : 0,      // ClosesWindow
    };
    // The last draws always weigh something, so the total is never 0. With one known buyer waiting
    // and none ended or away it is 21; a draw of 6 passes FirstMessage (3 left) and WritesAgain (0
    // left), skips ReturnsAfterEnd with its weight of 0, and lands on Types.
    int total = 0;
    for (int weight : weights)
        total += weight;
    int drawn = Pick(total);
    for (int kind = 0; kind < KindCount; ++kind)
    {
        if (drawn < weights[static_cast<size_t>(kind)])
            return static_cast<Kind>(kind);
        drawn -= weights[static_cast<size_t>(kind)];
    }
    // Not reached, as the draw is below the total; it gives the function a value on every path.
    return Kind::FirstMessage;
}

BusyHourPlan::Step BusyHourPlan::Next()
{
    Step step;
    // The hour begins with a buyer writing.
    step.kind = buyers_.empty() ? Kind::FirstMessage : Choose();
    // Taken before the step changes anything, so it still lists buyers whom the step itself ends
    // or sends away.
    const std::vector<int> waiting = Where(Standing::Waiting);
    const auto anyWaiting = [&] { return waiting.at(static_cast<size_t>(Pick(static_cast<int>(waiting.size())))); };
    // Draws 0 to `most` new buyers, but counts the rows again before each: with 8 waiting and 4
    // drawn, one arrives and the limit of 9 stops the rest.
    const auto arrivals = [&](int most) {
        const int count = Pick(most + 1);
        for (int arrival = 0; arrival < count && WaitingCount() < MaxWaiting; ++arrival)
        {
            const int buyer = NewBuyer();
            step.arrivals.push_back(buyer);
            Writes(buyer, 1);
        }
    };
    switch (step.kind)
    {
    case Kind::FirstMessage:
    {
        const std::vector<int> offered = Where(Standing::Offered);
        // The coin is drawn only when an offer stands open. The oldest offer is then taken up, or
        // a new buyer writes instead.
        step.buyer = !offered.empty() && Pick(2) == 0 ? offered.front() : NewBuyer();
        step.messages = 1 + Pick(2);
        Writes(step.buyer, step.messages);
        break;
    }
    case Kind::WritesAgain:
        step.buyer = anyWaiting();
        step.messages = 1 + Pick(3);
        Writes(step.buyer, step.messages);
        break;
    case Kind::ReturnsAfterEnd:
    {
        std::vector<int> back = Where(Standing::Ended);
        for (int away : Where(Standing::Away))
            back.push_back(away);
        step.buyer = back.at(static_cast<size_t>(Pick(static_cast<int>(back.size()))));
        step.messages = 1 + Pick(2);
        Writes(step.buyer, step.messages);
        break;
    }
    case Kind::Types:
        // Long enough for several buyers to write meanwhile.
        step.text = Words() + Words() + Words();
        arrivals(4);
        break;
    case Kind::Switches:
        step.buyer = anyWaiting();
        break;
    case Kind::SendsText:
    case Kind::SendsPhrase:
    case Kind::SendsPicture:
        step.buyer = anyWaiting();
        step.text = Words();
        break;
    case Kind::EndsService:
        step.buyer = anyWaiting();
        buyers_[static_cast<size_t>(step.buyer)].standing = Standing::Ended;
        // Counted after the standing changed, so 0 means that this was the last conversation.
        // Writes() looks for this buyer's return.
        if (WaitingCount() == 0)
            endedOnly_ = step.buyer;
        break;
    case Kind::Transfers:
    {
        std::vector<int> known;
        for (int index : waiting)
            if (buyers_[static_cast<size_t>(index)].known)
                known.push_back(index);
        step.buyer = known.at(static_cast<size_t>(Pick(static_cast<int>(known.size()))));
        buyers_[static_cast<size_t>(step.buyer)].standing = Standing::Away;
        break;
    }
    // An offered buyer takes no row and is not among those who can return; the first message comes
    // through FirstMessage.
    case Kind::ColleagueOffers:
        step.buyer = NewBuyer();
        buyers_[static_cast<size_t>(step.buyer)].standing = Standing::Offered;
        break;
    // Without an answer the buyer stays -1 and the text empty. The check for waiting buyers comes
    // first, so nobody is drawn from an empty list.
    case Kind::ConnectionDrops:
        // The merchant answers while the connection is down.
        if (!waiting.empty() && Pick(2) == 0)
        {
            step.buyer = anyWaiting();
            step.text = Words();
        }
        break;
    case Kind::ClosesWindow:
        // Everyone leaves before the arrival is drawn, so a buyer who writes now has room and is
        // the only one waiting.
        for (int index : waiting)
            buyers_[static_cast<size_t>(index)].standing = Standing::Away;
        arrivals(1);
        break;
    }
    return step;
}

const char* BusyHourPlan::Name(Kind kind)
{
    // In the order of Kind, which indexes it.
    static const char* const names[KindCount] = {
        "a buyer writes for the first time",
        "a buyer writes again",
        "a buyer returns after the end of the service",
        "the merchant types while buyers write",
        "the merchant switches conversations",
        "the merchant sends a reply",
        "the merchant sends a phrase",
        "the merchant sends a picture",
        "the merchant ends a service",
        "the merchant hands a buyer to a colleague",
        "a colleague's offer arrives",
        "the connection drops",
        "the chat window is closed and opened again",
    };
    return names[static_cast<int>(kind)];
}
