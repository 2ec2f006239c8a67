#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BusyHourPlan.h"
#include "ChatProbe.h"
#include "EndToEnd.h"

// A busy hour played against the real program and the test platform, on a desktop with openbox
// and trayer: the steps of a seeded plan, driven as a merchant and buyers drive them (xdotool,
// the platform's control listener), and after every step what a merchant relies on:
// - what the merchant typed is in the editor of the conversation shown when it was typed, and
//   in no other;
// - what every buyer wrote since the service began is shown once, in order, in that buyer's
//   conversation, or the buyer's row waits with a badge; no conversation shows another buyer's
//   message;
// - every buyer who wrote since the service began has one row in "消息", and the count on
//   "消息" is the number of rows with a badge;
// - every message the merchant sent reached the platform under one id, and no other id did
//   (copies under one id after a drop count once).
// The window's state comes from the program's probe (SHOPDESK_CHAT_PROBE), what was sent and
// acknowledged from the platform's records.
class BusyHour
{
public:
    // A broken promise, with what was seen.
    class Violation : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Starts the desktop, the platform and the program, logs in and opens the chat window.
    explicit BusyHour(std::uint32_t seed);

    // Plays steps until `steps` are done or `duration` has passed, checking after each; a
    // violation fails the case, naming the seed, the step and how to replay it. Answers the
    // number of steps played.
    int Play(int steps, std::chrono::seconds duration);
    // Which kinds of step were played.
    const std::set<BusyHourPlan::Kind>& Played() const { return played_; }

private:
    struct SentMessage
    {
        std::string jid;
        std::string body;
        std::string id;
    };

    void Start();
    void Do(const BusyHourPlan::Step& step);
    void Check();
    std::string Violations(const ChatProbeState& state);
    std::string SentViolations();

    // Buyers and colleagues.
    void Writes(int buyer, int messages);
    void Arrives(int buyer);
    void Push(const std::string& stanza);
    void ComesOnline(const std::string& jid);
    void ColleagueOffers(int buyer);

    // The merchant.
    void OpenWindow();
    ChatProbeState Read();
    const ChatProbeState::Row* ReachRow(ChatProbeState& state, const std::string& jid);
    void SwitchTo(const std::string& jid);
    void ClickEditor(const ChatProbeState& state);
    void TypeWhileBuyersArrive(const BusyHourPlan::Step& step);
    void TypeText(const std::string& text, int delayMs);
    void SendTyped(const std::string& jid, const std::string& text);
    void SendPhrase(const std::string& jid);
    void SendPicture(const std::string& jid);
    void SendWhatTheEditorHolds(const std::string& jid);
    void EndService(const std::string& jid);
    void Transfer(const std::string& jid);
    void DropConnection(const BusyHourPlan::Step& step);
    void CloseAndReopen(const BusyHourPlan::Step& step);
    EndToEnd::WindowId WaitForDialog(int minWidth, int maxWidth, int minHeight, int maxHeight);
    EndToEnd::WindowId WaitForQuestion(int minWidth, int maxWidth, int minHeight, int maxHeight);

    // What the platform recorded.
    void WaitForOnline();
    // The merchant's own messages to buyers (no subject), id to body, in the order received.
    const std::vector<std::pair<std::string, std::string>>& MerchantMessages();
    std::string AwaitSent(const std::string& jid, const std::function<bool(const std::string& body)>& matches,
                          const std::string& what);
    size_t ReceivedMark();
    std::string AwaitStanza(size_t mark, const std::string& pattern, const std::string& what);

    EndToEnd e2e_;
    BusyHourPlan plan_;
    ChatProbe probe_;
    EndToEnd::WindowId chat_ = 0;
    // What each conversation's editor should hold.
    std::map<std::string, std::string> editors_;
    std::vector<SentMessage> sent_;
    // Every message a buyer wrote, by id: whose it is.
    std::map<std::string, std::string> writers_;
    std::set<std::string> present_;
    std::vector<std::pair<std::string, std::string>> merchantMessages_;
    size_t receivedRead_ = 0;
    std::set<BusyHourPlan::Kind> played_;
    int step_ = 0;
};
