#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The steps of a busy hour, drawn from a seed: which buyer writes, what the merchant types,
// which conversation is ended or handed over. The plan keeps what the merchant should see
// (who waits in "消息", whose service ended) from its own steps alone, so one seed always
// gives the same steps and a failure replays from its seed and step number.
class BusyHourPlan
{
public:
    enum class Kind
    {
        FirstMessage,
        WritesAgain,
        ReturnsAfterEnd,
        Types,
        Switches,
        SendsText,
        SendsPhrase,
        SendsPicture,
        EndsService,
        Transfers,
        ColleagueOffers,
        ConnectionDrops,
        ClosesWindow,
    };
    static constexpr int KindCount = 13;

    // Where a buyer stands for the merchant.
    enum class Standing
    {
        // Wrote since the service began: a row in "消息".
        Waiting,
        // The merchant ended the service.
        Ended,
        // Handed to a colleague, or the window closed on the conversation.
        Away,
        // Offered by a colleague and taken; not written yet.
        Offered,
    };

    struct Buyer
    {
        std::string jid;
        Standing standing = Standing::Waiting;
        // The data set's buyers are known to the platform; only they are handed over.
        bool known = false;
        // What the buyer wrote since the service began, oldest first.
        std::vector<std::string> messages;
    };

    struct Step
    {
        Kind kind = Kind::FirstMessage;
        // The buyer concerned, an index into Buyers(); -1 for none.
        int buyer = -1;
        // Typed by the merchant.
        std::string text;
        // Buyers writing their first message meanwhile (while the merchant types, while the
        // window is closed, while the connection is down).
        std::vector<int> arrivals;
        // The number of messages the buyer writes.
        int messages = 0;
    };

    // Rows of "消息" the plan allows at most.
    static constexpr int MaxWaiting = 9;

    explicit BusyHourPlan(std::uint32_t seed);

    // The next step, already applied to what the merchant should see.
    Step Next();

    std::uint32_t Seed() const { return seed_; }
    const std::vector<Buyer>& Buyers() const { return buyers_; }
    const Buyer& BuyerAt(int index) const { return buyers_.at(static_cast<size_t>(index)); }
    int WaitingCount() const;
    // Whether a step ended the service of a buyer while it was the only conversation and that
    // buyer wrote again before anyone else wrote.
    bool ReturnedToEndedOnlyConversation() const { return returnedToOnly_; }
    static const char* Name(Kind kind);

private:
    int Pick(int count);
    std::vector<int> Where(Standing standing) const;
    int NewBuyer();
    std::string Message();
    std::string Words();
    void Writes(int buyer, int messages);
    Kind Choose();

    std::uint32_t seed_;
    std::uint32_t state_;
    std::vector<Buyer> buyers_;
    int messageCount_ = 0;
    int wordCount_ = 0;
    // The buyer whose service ended as the only conversation, until someone writes.
    int endedOnly_ = -1;
    bool returnedToOnly_ = false;
};
