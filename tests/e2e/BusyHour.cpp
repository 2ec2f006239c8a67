/*
 * Plays a seeded plan of busy-hour steps against the running chat program: buyers and a colleague
 * are played through stanzas pushed by the platform's test server, the merchant through real
 * clicks and keys. While a step acts it books what should follow from it: drafts in editors_,
 * buyers' messages in writers_, the merchant's messages in sent_. Check then holds these books
 * against the program's probe and the platform's record, so an action that is not booked turns
 * into a violation. Start has to come first, and chat_ is 0 until the first buyer's step has
 * opened the window. A failing step throws, and Play reports it and stops there.
 */
#include "BusyHour.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "MainBar.h"
#include "ParseStanza.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
// Bare addresses: "/pc" is added where a stanza names its sender, while the books and the probe's
// rows go by the bare form.
const char* const Seller = "demo@im.korvex.test";
const char* const PreSaleColleague = "xiaomei@im.korvex.test";
const char* const ProbeFile = "chat-probe.json";
// The phrase "#" offers first, the team's, and the tip's size.
const char* const PhraseText = "本店所有商品支持七天无理由退换。";
// SendPhrase knows the tip by exactly this width and height, so a change in the tip's layout has
// to be followed here.
const int PhraseTipWidth = 400;
const int PhraseTipHeight = 156;
// A picture of the program's own art, pasted into the editor.
const char* const Picture = "images/suggestion-title.png";
// The chat window's controls, from its right and bottom edges.
const int EndServiceFromRight = 442;
// Distances are subtracted from the window's current size, so a resized window still gets its
// click: in a window 1000 wide, a control 442 from the right is clicked at x 558.
const int BottomRowFromBottom = 26;
const int TransferFromRight = 636;
const int ToolbarFromBottom = 213;
// The close question of two or more conversations and its "确定".
const int CloseQuestionWidth = 330;
// Passed as both the smallest and the largest size to WaitForQuestion, so only a window of exactly
// 330 by 180 counts as this question.
const int CloseQuestionHeight = 180;
const int CloseQuestionConfirmX = 95;
const int CloseQuestionConfirmFromBottom = 28;
// A merchant types at this pace; the buyers' first messages come in between.
const int TypingDelayMs = 40;
// Bounds the waits for what the screen shows. Waits that may have to sit through a reconnection
// take ReconnectTimeout instead.
const auto StepTimeout = 30s;
// A dropped connection comes back after the client's reconnection delay.
const auto ReconnectTimeout = 90s;

// Asks again every 50 ms: the platform's records and the probe are read through their files and
// sockets, too much to ask for at the 2 ms pace of WaitUntil.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // The pause comes only after a refusal, so a condition that already holds returns without any
    // delay. The result is false once the timeout is over, and some callers ignore it on purpose.
    return WaitUntil([&] {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
        return false;
    }, timeout);
}

// Matches the whole text, not a part of it. The pieces between the stars are looked for from left
// to right, each at its earliest place, which leaves the most text for the rest, so no going back
// is needed. "a*b*" on "axbz" finds "a" at 0 and "b" at 2, and the empty last piece accepts the
// "z".
bool WildcardMatch(const std::string& text, const std::string& pattern)
{
    size_t at = 0;
    size_t piece = 0;
    // Until the first star is passed a piece has to stand exactly at the start; a pattern without
    // a star therefore has to equal the text.
    bool anchored = true;
    // The bound includes the pattern's size: after a trailing star one more pass is needed, with
    // an empty last piece that fits whatever text is left.
    while (piece <= pattern.size())
    {
        const size_t star = pattern.find('*', piece);
        const std::string part = pattern.substr(piece, star == std::string::npos ? std::string::npos : star - piece);
        // The last piece has to end the text. The size test keeps it from sharing characters with
        // what is already matched: "ab*ba" does not match "aba", as 3 is less than 2 + 2.
        if (star == std::string::npos)
            return anchored ? text.substr(at) == part
                            : text.size() >= part.size() + at && text.compare(text.size() - part.size(), part.size(), part) == 0;
        const size_t found = anchored ? (text.compare(at, part.size(), part) == 0 ? at : std::string::npos)
                                      : text.find(part, at);
        if (found == std::string::npos)
            return false;
        at = found + part.size();
        piece = star + 1;
        anchored = false;
    }
    return true;
}

// Strips spaces and line breaks at both ends and leaves those inside. Comparisons of sent text run
// both sides through it, so a trailing break added or lost on the way does not count as a
// difference.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \n");
    const size_t last = text.find_last_not_of(" \n");
    // Text of nothing but blanks has no first character to keep; this is tested before substr,
    // which would throw on that position. For "  ab\n" first is 2 and last is 3, which gives a
    // length of 2.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Puts the probe's state into the text of a failure. Of a history only ids starting with "busy"
// are listed, so other entries are missing here even when the window shows them.
std::string Describe(const ChatProbeState& state)
{
    std::ostringstream out;
    out << "window " << (state.windowShown ? "shown" : "hidden") << ", page " << state.page << ", current '"
        << state.current << "', 消息 count " << state.waiting << "\n  rows:";
    for (const auto& row : state.rows)
        out << " " << row.jid << "(" << row.badge << ")";
    for (const auto& conversation : state.conversations)
    {
        out << "\n  " << conversation.jid << (conversation.current ? " [current]" : "")
            << (conversation.focused ? " [focused]" : "") << " editor '" << conversation.editor << "' history:";
        for (const std::string& uid : conversation.history)
            if (uid.rfind("busy", 0) == 0)
                out << " " << uid;
    }
    return out.str();
}
}

// The probe starts with an empty path, because the real one depends on the case folder; Start puts
// the usable probe in its place before anything reads it.
BusyHour::BusyHour(std::uint32_t seed) : plan_(seed), probe_(std::string())
{
    Start();
}

// The order matters: the environment has to hold the probe's path before the program is launched,
// as a process gets its environment at its start, and the colleague's presence can only be pushed
// to a merchant who is logged in. Failures here leave the constructor, so they never reach the
// report in Play.
void BusyHour::Start()
{
    probe_ = ChatProbe(e2e_.CaseFolder() + "/" + ProbeFile);
    e2e_.SetEnvironment("SHOPDESK_CHAT_PROBE", e2e_.CaseFolder() + "/" + ProbeFile);
    if (!StartWindowManager(e2e_))
        throw std::runtime_error("no window manager");
    if (!StartLoggedInAsDemo(e2e_))
        throw std::runtime_error("the merchant could not log in");
    if (!StartTrayHost(e2e_))
        throw std::runtime_error("no tray host");
    ComesOnline(PreSaleColleague);
}

// Sets chat_, which the clicks of later steps are aimed at. It has to run again after the window
// was closed, as the reopened window may have another id.
void BusyHour::OpenWindow()
{
    chat_ = OpenChatWindowFromMainBar(e2e_);
    if (chat_ == 0)
        throw Violation("the chat window does not open from the main bar");
}

// Ends at the step count or the time limit, whichever comes first; time is looked at only between
// steps, so a step once begun runs to its end. The result is the number of the last step tried,
// whether it held or failed: three good steps leave step_ at 4 and return 3, a failure in the
// third returns 3 as well.
int BusyHour::Play(int steps, std::chrono::seconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    std::ofstream log(e2e_.CaseFolder() + "/steps.txt");
    for (step_ = 1; step_ <= steps && std::chrono::steady_clock::now() < end; ++step_)
    {
        const BusyHourPlan::Step step = plan_.Next();
        std::ostringstream what;
        what << "step " << step_ << ": " << BusyHourPlan::Name(step.kind);
        if (step.buyer >= 0)
            what << " (" << plan_.BuyerAt(step.buyer).jid << ")";
        for (int arrival : step.arrivals)
            what << " + " << plan_.BuyerAt(arrival).jid;
        if (!step.text.empty())
            what << " '" << step.text << "'";
        // std::endl flushes before the step runs, so the log names the step even if the test
        // process dies in it.
        log << what.str() << std::endl;
        try
        {
            Do(step);
            // Recorded once the step's actions went through, before the check: a kind counts as
            // played even if the check after it fails.
            played_.insert(step.kind);
            Check();
            if (step_ % 10 == 0)
                Screenshot(e2e_, "busy-step-" + std::to_string(step_));
        }
        catch (const std::exception& failure)
        {
            Screenshot(e2e_, "failed-step-" + std::to_string(step_));
            // ADD_FAILURE neither throws nor returns, so the return below is what ends the run.
            // The command gives the failing step as the step count, so a replay stops right there.
            ADD_FAILURE() << "busy hour, seed " << plan_.Seed() << ", " << what.str() << ":\n"
                          << failure.what() << "\nReplay: SHOPDESK_BUSY_HOUR_SEEDS=" << plan_.Seed()
                          << " SHOPDESK_BUSY_HOUR_STEPS=" << step_
                          << " scripts/own-display.sh build/bin/e2e_tests --gtest_also_run_disabled_tests"
                             " --gtest_filter=BusyHour.DISABLED_Replay";
            return step_;
        }
    }
    return step_ - 1;
}

void BusyHour::Do(const BusyHourPlan::Step& step)
{
    using Kind = BusyHourPlan::Kind;
    // A negative index means a step without a buyer; the empty address then stands for "none", as
    // DropConnection also reads it.
    const std::string jid = step.buyer >= 0 ? plan_.BuyerAt(step.buyer).jid : std::string();
    switch (step.kind)
    {
    // For the program these three are the same event, a buyer writing; which buyer and how many
    // messages is the plan's decision.
    case Kind::FirstMessage:
    case Kind::WritesAgain:
    case Kind::ReturnsAfterEnd:
        Writes(step.buyer, step.messages);
        // True until the first message has come in. CloseAndReopen ends with a window of its own,
        // so later messages do not open one.
        if (chat_ == 0)
            OpenWindow();
        break;
    case Kind::Types:
        TypeWhileBuyersArrive(step);
        break;
    case Kind::Switches:
        SwitchTo(jid);
        break;
    case Kind::SendsText:
        SendTyped(jid, step.text);
        break;
    case Kind::SendsPhrase:
        SendPhrase(jid);
        break;
    case Kind::SendsPicture:
        SendPicture(jid);
        break;
    case Kind::EndsService:
        EndService(jid);
        break;
    case Kind::Transfers:
        Transfer(jid);
        break;
    case Kind::ColleagueOffers:
        ColleagueOffers(step.buyer);
        break;
    case Kind::ConnectionDrops:
        DropConnection(step);
        break;
    case Kind::ClosesWindow:
        CloseAndReopen(step);
        break;
    }
}

// ---- buyers and colleagues ----

void BusyHour::WaitForOnline()
{
    // Waits as long as a reconnection may take, since a step can begin while the client is still
    // coming back.
    if (!e2e_.Platform().GetXmppServer().WaitForOnline(Seller, ReconnectTimeout))
        throw Violation("the merchant is not online again");
}

// Delivers a stanza to the merchant as if the platform had sent it. The connection may go between
// the wait and the push, hence the three attempts; a merchant who stays away ends this earlier,
// through the throw in WaitForOnline.
void BusyHour::Push(const std::string& stanza)
{
    const XmppTestServerRemote& xmpp = e2e_.Platform().GetXmppServer();
    // A push while the connection is down reaches nobody: again once the merchant is back.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        WaitForOnline();
        if (xmpp.Push(Seller, ParseStanza(stanza)))
            return;
    }
    throw Violation("the platform could not deliver " + stanza);
}

void BusyHour::ComesOnline(const std::string& jid)
{
    // insert reports true only for a new address, so presence goes out once for each person,
    // however often they write.
    if (present_.insert(jid).second)
        Push("<presence from='" + jid + "/pc' to='" + Seller + "'/>");
}

// Has a buyer write everything the plan holds for them, for steps that name their buyers in a list
// of arrivals.
void BusyHour::Arrives(int buyer)
{
    const BusyHourPlan::Buyer& writer = plan_.BuyerAt(buyer);
    Writes(buyer, static_cast<int>(writer.messages.size()));
}

// The newest `messages` of what the plan has the buyer write, each pushed and acknowledged.
void BusyHour::Writes(int buyer, int messages)
{
    const BusyHourPlan::Buyer& writer = plan_.BuyerAt(buyer);
    ComesOnline(writer.jid);
    const auto& ids = writer.messages;
    // Runs from older to newer: with five ids and messages = 2 it starts at the fourth. messages
    // must not exceed the number of ids, or the iterator would start before the list.
    for (auto id = ids.end() - messages; id != ids.end(); ++id)
    {
        // Booked before the push, since the message may show at once: Violations skips ids it
        // finds no writer for, and MerchantMessages needs the buyer's address here to recognise
        // replies.
        writers_[*id] = writer.jid;
        Push("<message id='" + *id + "' type='chat' from='" + writer.jid + "/pc' to='" + Seller + "'><body>买家消息 " +
             *id + "</body></message>");
        // The next message waits for this acknowledgement, so the messages of one call reach the
        // program one at a time and in order.
        if (e2e_.Platform().GetXmppServer().WaitForStanza(Seller, "<ack id=\"" + *id + "\"*", ReconnectTimeout).empty())
            throw Violation("the program did not acknowledge " + *id);
    }
}

void BusyHour::ColleagueOffers(int buyer)
{
    const std::string jid = plan_.BuyerAt(buyer).jid;
    // Taken before the offer goes out; taken later, a quick answer could lie before the mark and
    // be missed.
    const size_t mark = ReceivedMark();
    // The step number keeps the ids of offers in different steps apart. The subject's value holds
    // the buyer's address and, after the comma, a display name.
    Push("<message id='offer-" + std::to_string(step_) + "' type='chat' from='" + PreSaleColleague + "/pc' to='" +
         Seller + "'><body>请帮忙接待</body><subject value='" + jid + ",客人'>requestShift</subject></message>");
    // Asked about (the merchant's setting): the answer box, whose "接受" takes the buyer.
    const EndToEnd::WindowId box = WaitForDialog(300, 560, 150, 400);
    if (box == 0)
        throw Violation("no answer box for the colleague's offer");
    Screenshot(e2e_, "offer-" + std::to_string(step_));
    const EndToEnd::Geometry area = e2e_.WindowGeometry(box);
    // Measured from the lower right corner of the box: one of 400 by 200 is clicked at 340, 166.
    e2e_.Click(box, area.width - 60, area.height - 34);
    // The pieces have to come in this order: the colleague as addressee, then the buyer, then the
    // answer.
    AwaitStanza(mark, "<message*to=\"" + std::string(PreSaleColleague) + "*" + jid + "*responseShiftYes*",
                "the merchant taking the colleague's offer");
}

// ---- the merchant ----

ChatProbeState BusyHour::Read()
{
    return probe_.Read(StepTimeout);
}

// The row of `jid` brought into view, or none.
const ChatProbeState::Row* BusyHour::ReachRow(ChatProbeState& state, const std::string& jid)
{
    // The pointer belongs to `state`, so it is looked up again after each new reading, and callers
    // must not use it beyond their next one.
    const ChatProbeState::Row* row = state.FindRow(jid);
    // A row below or above the list's view: the wheel brings it into view, as for a merchant.
    for (int turn = 0; turn < 20 && row != nullptr && !state.RowReachable(*row); ++turn)
    {
        // The wheel goes to what lies under the pointer, so that is first put in the middle of the
        // list. Under X11 button 4 scrolls up and 5 down: with the list starting at y 100, a row
        // at y 60 takes a 4.
        e2e_.RunTool("xdotool", {"mousemove", std::to_string(state.listArea.x + state.listArea.width / 2),
                                 std::to_string(state.listArea.y + state.listArea.height / 2), "click",
                                 row->area.y < state.listArea.y ? "4" : "5"});
        state = Read();
        row = state.FindRow(jid);
    }
    // Null covers both a row that does not exist and one still out of view after twenty turns.
    return row != nullptr && state.RowReachable(*row) ? row : nullptr;
}

// Leaves `jid` as the conversation on screen or throws. If it is there already, nothing is
// clicked.
void BusyHour::SwitchTo(const std::string& jid)
{
    ChatProbeState state = Read();
    // With no conversation left the window may show "最近": the merchant goes back to "消息".
    if (state.current != jid && state.page != 0)
    {
        const EndToEnd::Geometry& button = state.conversationsButton;
        ClickAt(e2e_, button.x + button.width / 2, button.y + button.height / 2, 1);
        // Each try stores its reading in `state`, so the clicks below and the failure text work
        // with the newest one.
        if (!Eventually([&] { return (state = Read()).page == 0; }, StepTimeout))
            throw Violation("\"消息\" does not show its rows\n" + Describe(state));
    }
    // The list sorts its rows a moment after they change: a row that moved under the pointer
    // is clicked again where it went.
    for (int click = 0; click < 3 && state.current != jid; ++click)
    {
        const ChatProbeState::Row* row = ReachRow(state, jid);
        if (row == nullptr)
            throw Violation("no row to click for " + jid + "\n" + Describe(state));
        // A copy, because the wait below replaces `state` and the row with it, while the old
        // position is needed to see whether the row moved.
        const EndToEnd::Geometry clicked = row->area;
        ClickAt(e2e_, clicked.x + clicked.width / 3, clicked.y + clicked.height / 2, 1);
        bool moved = false;
        // Ends on either outcome: the conversation is shown, or the row now lies at another height
        // and is worth another click.
        Eventually([&] {
            state = Read();
            const ChatProbeState::Row* now = state.FindRow(jid);
            moved = now != nullptr && now->area.y != clicked.y;
            return state.current == jid || moved;
        }, StepTimeout);
        // The row stayed where it was clicked and still nothing was shown within the timeout;
        // another click would only repeat that.
        if (state.current != jid && !moved)
            break;
    }
    if (state.current != jid)
        throw Violation("a click on the row of " + jid + " does not show its conversation\n" + Describe(state));
}

// Gives the editor of the conversation on screen the keyboard. The position comes from `state`, so
// callers pass a fresh reading, taken after any switch.
void BusyHour::ClickEditor(const ChatProbeState& state)
{
    const ChatProbeState::Conversation* shown = state.FindConversation(state.current);
    if (shown == nullptr)
        throw Violation("no conversation on screen to type into\n" + Describe(state));
    ClickAt(e2e_, shown->editorArea.x + shown->editorArea.width / 2, shown->editorArea.y + shown->editorArea.height / 2,
            1);
    // A click into a reply of several lines puts the caret inside it; the merchant goes on at
    // its end, and what is typed is checked as appended there.
    e2e_.Key("ctrl+End");
}

void BusyHour::TypeText(const std::string& text, int delayMs)
{
    // "--" ends xdotool's options, so a text starting with a dash is typed and not read as one.
    // The call returns when all is typed; at 40 ms a character, a hundred characters take about 4
    // seconds of the limit.
    e2e_.RunTool("xdotool", {"type", "--delay", std::to_string(delayMs), "--", text}, 120s);
}

// The merchant types into the conversation on screen while the step's new buyers write their
// first messages, one by one as the text grows.
void BusyHour::TypeWhileBuyersArrive(const BusyHourPlan::Step& step)
{
    const ChatProbeState before = Read();
    const ChatProbeState::Conversation* shown = before.FindConversation(before.current);
    // With no conversation on screen there is nothing to type into, but the buyers still have to
    // write, as the plan already counts on their messages.
    if (shown == nullptr)
    {
        for (int buyer : step.arrivals)
            Arrives(buyer);
        return;
    }
    ClickEditor(before);
    ChildProcess::Options options;
    options.environment = e2e_.Environment();
    options.output = ChildProcess::Output::Discard;
    // Runs as a child of its own and not through TypeText, which would block until the text is
    // complete and leave no time for buyers in between.
    ChildProcess typing("xdotool", {"type", "--delay", std::to_string(TypingDelayMs), "--", step.text}, options);
    // The draft already in the editor is not part of this step's growth. Both sizes are in bytes,
    // so they can be added and compared.
    const size_t base = shown->editor.size();
    // The text is split into one share more than there are buyers, so that even the last writes
    // before it is complete: 90 bytes and two buyers give 30 and 60.
    for (size_t index = 0; index < step.arrivals.size(); ++index)
    {
        // Once the typed text has grown by its share, or the typing ended.
        const size_t share = step.text.size() * (index + 1) / (step.arrivals.size() + 1);
        // The result is not used: if the editor has not grown enough after 10 seconds, or is gone,
        // the buyer writes all the same.
        Eventually([&] {
            if (!typing.IsRunning())
                return true;
            const ChatProbeState now = Read();
            const ChatProbeState::Conversation* editor = now.FindConversation(before.current);
            return editor == nullptr || editor->editor.size() >= base + share;
        }, 10s);
        Arrives(step.arrivals[index]);
    }
    const auto exit = typing.WaitForExit(120s);
    if (!exit || !exit->Succeeded())
        throw std::runtime_error("xdotool did not type");
    // All of the text is booked to the conversation that was current when typing began. Should an
    // arriving buyer pull the keyboard elsewhere, the editors no longer agree with this and Check
    // reports it. An editor that was not editable is expected to stay as it was.
    if (shown->editable)
        editors_[before.current] += step.text;
}

// Expects the caret in the editor of `jid` already; it switches and clicks nothing itself. What
// must arrive is taken from the booked draft, not from the screen, so lost characters show up as a
// message that never comes.
void BusyHour::SendWhatTheEditorHolds(const std::string& jid)
{
    const std::string body = Trimmed(editors_[jid]);
    e2e_.Key("Return");
    // A blank draft is not expected to be sent, so there is no message to wait for.
    if (!body.empty())
    {
        const std::string id = AwaitSent(jid, [&](const std::string& sent) { return Trimmed(sent) == body; },
                                         "the reply '" + body + "'");
        // From here on AwaitSent passes over this id, so the same text sent again later is not
        // mistaken for this message.
        sent_.push_back({jid, body, id});
    }
    editors_[jid].clear();
}

void BusyHour::SendTyped(const std::string& jid, const std::string& text)
{
    SwitchTo(jid);
    ClickEditor(Read());
    TypeText(text, TypingDelayMs);
    // Appended, as a draft from an earlier step may still be there: "ab" left over and "cd" typed
    // now go out as one reply, "abcd". It has to be booked before the sending, which reads the
    // draft from here.
    editors_[jid] += text;
    SendWhatTheEditorHolds(jid);
}

void BusyHour::SendPhrase(const std::string& jid)
{
    SwitchTo(jid);
    ClickEditor(Read());
    // A leftover draft goes out first, because the tip is expected for an editor that holds "#"
    // alone.
    if (!editors_[jid].empty())
        SendWhatTheEditorHolds(jid);
    // "#" alone offers every phrase, the team's first: Return takes that one.
    e2e_.Type("#");
    const bool offered = Eventually([&] {
        return VisibleProgramWindow(e2e_, [](const EndToEnd::Geometry& g) {
                   return g.width == PhraseTipWidth && g.height == PhraseTipHeight;
               }) != 0;
    }, StepTimeout);
    if (!offered)
        throw Violation("no phrase tip after \"#\"");
    e2e_.Key("Return");
    ChatProbeState state;
    // The first Return only takes the phrase over. Without this wait the second one could come
    // while the editor still holds "#".
    const bool taken = Eventually([&] {
        state = Read();
        const ChatProbeState::Conversation* conversation = state.FindConversation(jid);
        return conversation != nullptr && Trimmed(conversation->editor) == PhraseText;
    }, StepTimeout);
    if (!taken)
        throw Violation("Return on the phrase tip does not put the phrase into the editor\n" + Describe(state));
    e2e_.Key("Return");
    const std::string id = AwaitSent(jid, [](const std::string& body) { return Trimmed(body) == PhraseText; },
                                     "the phrase");
    sent_.push_back({jid, PhraseText, id});
    editors_[jid].clear();
}

void BusyHour::SendPicture(const std::string& jid)
{
    SwitchTo(jid);
    ClickEditor(Read());
    // Sent beforehand, so that the picture's message does not also carry an old draft.
    if (!editors_[jid].empty())
        SendWhatTheEditorHolds(jid);
    // xclip stays behind to serve the picture.
    e2e_.RunTool("sh", {"-c", "xclip -selection clipboard -t image/png -i '" + e2e_.Installed(Picture) +
                                  "' >/dev/null 2>&1 &"});
    // The copying xclip runs in the background, so the paste waits until the clipboard answers
    // with the formats it offers. A failing query means "not yet" and is asked again.
    Eventually([&] {
        try
        {
            return !e2e_.RunTool("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"}, 5s).empty();
        }
        catch (const std::exception&)
        {
            return false;
        }
    }, StepTimeout);
    e2e_.Key("ctrl+v");
    e2e_.Key("Return");
    // The picture's name in the message is not known beforehand, so only the start of the body is
    // compared; the id tells it from pictures sent before.
    const std::string id = AwaitSent(jid, [](const std::string& body) { return body.rfind("[img:", 0) == 0; },
                                     "the picture");
    sent_.push_back({jid, "[img:", id});
}

// Finds a window by its size alone, both bounds included, so the range has to fit the wanted box
// and no other window visible then. Returns 0 after the timeout and leaves it to the caller to say
// what is missing.
EndToEnd::WindowId BusyHour::WaitForDialog(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    EndToEnd::WindowId dialog = 0;
    Eventually([&] {
        dialog = VisibleProgramWindow(e2e_, [&](const EndToEnd::Geometry& g) {
            return g.width >= minWidth && g.width <= maxWidth && g.height >= minHeight && g.height <= maxHeight;
        });
        return dialog != 0;
    }, StepTimeout);
    return dialog;
}

// A question the merchant answers: shown, and in front with the keyboard, as the desktop gives
// it once it placed it. A click sent before that could go to where the box was not yet.
EndToEnd::WindowId BusyHour::WaitForQuestion(int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    const EndToEnd::WindowId question = WaitForDialog(minWidth, maxWidth, minHeight, maxHeight);
    // A question that never appeared is returned as 0 for the caller to name; only one that is
    // shown but does not become the active window throws here.
    if (question != 0 && !Eventually([&] { return ActiveWindow(e2e_) == question; }, StepTimeout))
        throw Violation("the question is shown but never gets the keyboard");
    return question;
}

void BusyHour::EndService(const std::string& jid)
{
    SwitchTo(jid);
    const EndToEnd::Geometry window = e2e_.WindowGeometry(chat_);
    // Both records are marked before the click: the end of a service shows as a request to one
    // server and as a stanza on the other, and the same buyer may have been through an earlier
    // end.
    const size_t before = e2e_.Platform().GetIMServer().GetRequests().size();
    const size_t mark = ReceivedMark();
    e2e_.Click(chat_, window.width - EndServiceFromRight, window.height - BottomRowFromBottom);
    const EndToEnd::WindowId question = WaitForQuestion(400, 520, 200, 300);
    if (question == 0)
        throw Violation("no question after \"结束服务\"");
    const EndToEnd::Geometry asked = e2e_.WindowGeometry(question);
    // Left of the middle and up from the lower edge: a question of 450 by 250 is clicked at 155,
    // 209.
    e2e_.Click(question, asked.width / 2 - 70, asked.height - 41);
    const bool ended = Eventually([&] {
        const auto requests = e2e_.Platform().GetIMServer().GetRequests();
        for (size_t index = before; index < requests.size(); ++index)
            if (requests[index].path == "im/serve/endService" && requests[index].Field("servedJid") == jid)
                return true;
        return false;
    }, StepTimeout);
    if (!ended)
        throw Violation("the platform was not told the end of the service of " + jid);
    AwaitStanza(mark, "<message*to=\"" + jid + "\"*endService*", "the buyer told the end of the service");
    // The window moves on to the selected row once the end is through, after the buyer was
    // told: keys the merchant types next belong to that conversation, so the step ends there.
    ChatProbeState state;
    // With no rows left there is nothing to move on to, so the window may still name the ended
    // conversation; otherwise it has to show another one.
    if (!Eventually([&] {
            state = Read();
            return state.FindRow(jid) == nullptr && (state.rows.empty() || state.current != jid);
        }, StepTimeout))
        throw Violation("the window stays on the ended conversation of " + jid + "\n" + Describe(state));
}

void BusyHour::Transfer(const std::string& jid)
{
    SwitchTo(jid);
    const EndToEnd::Geometry window = e2e_.WindowGeometry(chat_);
    // One mark serves both waits below, for the offer and for the hand-over, as both stanzas
    // follow this click.
    const size_t mark = ReceivedMark();
    e2e_.Click(chat_, window.width - TransferFromRight, window.height - ToolbarFromBottom);
    // "售前", and in it the first colleague present, 小美.
    e2e_.Key("Down");
    e2e_.Key("Right");
    e2e_.Key("Return");
    const EndToEnd::WindowId reason = WaitForDialog(400, 520, 200, 300);
    if (reason == 0)
        throw Violation("no reason box for the transfer");
    e2e_.Paste("请跟进");
    const EndToEnd::Geometry asked = e2e_.WindowGeometry(reason);
    e2e_.Click(reason, asked.width - 60, asked.height - 34);
    AwaitStanza(mark, "<message*to=\"" + std::string(PreSaleColleague) + "\"*" + jid + "*requestShift*",
                "the offer to the colleague");
    // The test answers in the colleague's place, and only after the offer was seen, as a real
    // answer could not come earlier.
    Push("<message id='accept-" + std::to_string(step_) + "' type='chat' from='" + PreSaleColleague + "/pc' to='" +
         Seller + "'><body>好的</body><subject value='" + jid + "'>responseShiftYes</subject></message>");
    AwaitStanza(mark, "<message*to=\"" + jid + "\"*shiftKf*", "the buyer handed over");
    // "小美 接受了您的转接", closed as the merchant closes it.
    const EndToEnd::WindowId tip = WaitForDialog(400, 520, 200, 300);
    if (tip == 0)
        throw Violation("no word that the colleague took " + jid);
    Screenshot(e2e_, "handed-over-" + std::to_string(step_));
    const EndToEnd::Geometry told = e2e_.WindowGeometry(tip);
    e2e_.Click(tip, told.width / 2, told.height - 41);
    // The tip counts as closed once no visible window has its exact size any more.
    if (!Eventually([&] { return VisibleProgramWindow(e2e_, [&](const EndToEnd::Geometry& g) {
                                     return g.width == told.width && g.height == told.height;
                                 }) == 0; },
                    StepTimeout))
        throw Violation("the word that the colleague took " + jid + " stays after its button");
}

// Without a buyer the connection only drops and comes back. With one, a reply is typed before the
// drop and sent right after it, so that sending meets the lost connection.
void BusyHour::DropConnection(const BusyHourPlan::Step& step)
{
    const std::string jid = step.buyer >= 0 ? plan_.BuyerAt(step.buyer).jid : std::string();
    if (!jid.empty())
    {
        SwitchTo(jid);
        ClickEditor(Read());
        TypeText(step.text, TypingDelayMs);
        editors_[jid] += step.text;
    }
    if (!e2e_.Platform().GetXmppServer().Drop(Seller))
        throw Violation("the merchant was not connected");
    if (jid.empty())
    {
        WaitForOnline();
        return;
    }
    // Includes any draft from before, since the whole editor goes out with Return.
    const std::string body = Trimmed(editors_[jid]);
    e2e_.Key("Return");
    WaitForOnline();
    // Refused while the program knew the connection down ("发送失败，请检查网络…"): the text stays
    // in the editor, and the merchant sends it again once back. Taken before it knew, it goes
    // again with the next session under its own id.
    const ChatProbeState state = Read();
    const ChatProbeState::Conversation* conversation = state.FindConversation(jid);
    // The same text still in the editor is the sign of a refusal. Pressing Return without this
    // test would be wrong for a reply already taken, whose editor is empty.
    if (conversation != nullptr && Trimmed(conversation->editor) == body)
    {
        ClickEditor(state);
        e2e_.Key("Return");
    }
    // Both ways have to end in one new message with this body; a second copy under another id
    // would be reported by SentViolations.
    const std::string id =
        AwaitSent(jid, [&](const std::string& sent) { return Trimmed(sent) == body; }, "the reply '" + body + "'");
    sent_.push_back({jid, body, id});
    editors_[jid].clear();
}

void BusyHour::CloseAndReopen(const BusyHourPlan::Step& step)
{
    // Read before closing, because the number of rows decides whether the program asks: two or
    // more bring the question, none or one closes at once.
    const ChatProbeState before = Read();
    e2e_.Focus(chat_);
    e2e_.Key("alt+F4");
    if (before.rows.size() >= 2)
    {
        const EndToEnd::WindowId question = WaitForQuestion(CloseQuestionWidth, CloseQuestionWidth,
                                                            CloseQuestionHeight, CloseQuestionHeight);
        if (question == 0)
            throw Violation("no question before the window closes " + std::to_string(before.rows.size()) +
                            " conversations");
        // The y is counted from the lower edge, 180 - 28 = 152.
        e2e_.Click(question, CloseQuestionConfirmX, CloseQuestionHeight - CloseQuestionConfirmFromBottom);
    }
    ChatProbeState state;
    if (!Eventually([&] { return !(state = Read()).windowShown; }, StepTimeout))
        throw Violation("the chat window stays\n" + Describe(state));
    // Drafts are expected to go with the window, so the reopened editors have to be empty.
    // Messages written and sent stay booked.
    editors_.clear();
    // These buyers write while no chat window is shown; the check after the step expects their
    // rows in the reopened one.
    for (int buyer : step.arrivals)
        Arrives(buyer);
    OpenWindow();
}

// ---- what the platform recorded ----

size_t BusyHour::ReceivedMark()
{
    // The count is also the index of the next stanza: with ten recorded, a search from this mark
    // starts at index 10.
    return e2e_.Platform().GetXmppServer().GetReceived(Seller).size();
}

// The first stanza the merchant sent after `mark` that matches the pattern ("*" for any run of
// characters): an earlier step's stanza of the same kind does not count for this one.
std::string BusyHour::AwaitStanza(size_t mark, const std::string& pattern, const std::string& what)
{
    // Stays empty if nothing matched, which is how the timeout is told from a find.
    std::string found;
    Eventually([&] {
        const std::vector<std::string> received = e2e_.Platform().GetXmppServer().GetReceived(Seller);
        for (size_t index = mark; index < received.size(); ++index)
            if (WildcardMatch(received[index], pattern))
            {
                found = received[index];
                return true;
            }
        return false;
    }, ReconnectTimeout);
    if (found.empty())
        throw Violation("the platform did not see " + what);
    return found;
}

// Collects id and body of the merchant's chat messages to buyers. receivedRead_ moves past skipped
// stanzas too, so each one is judged once, against the writers_ of that moment; a buyer has to be
// booked there before a reply to them is read.
const std::vector<std::pair<std::string, std::string>>& BusyHour::MerchantMessages()
{
    // The platform's record only grows: what was read once is kept.
    const std::vector<std::string> received = e2e_.Platform().GetXmppServer().GetReceived(Seller);
    for (; receivedRead_ < received.size(); ++receivedRead_)
    {
        const std::string& text = received[receivedRead_];
        if (text.rfind("<message", 0) != 0)
            continue;
        const XmlElement stanza = ParseStanza(text);
        const std::string to = stanza.GetAttr("to");
        // Cuts the resource: "a@b/pc" becomes "a@b". Without a slash find gives npos and the
        // address stays whole.
        const std::string bare = to.substr(0, to.find('/'));
        const bool toBuyer = std::any_of(writers_.begin(), writers_.end(),
                                         [&](const auto& entry) { return entry.second == bare; });
        const XmlElement* body = stanza.FirstChild("body", XmppNamespaces::Client);
        // A subject marks stanzas about hand-overs and the like, which the program sends by itself
        // and which are not replies of the merchant.
        if (!toBuyer || body == nullptr || stanza.FirstChild("subject", XmppNamespaces::Client) != nullptr)
            continue;
        merchantMessages_.emplace_back(stanza.GetAttr("id"), body->GetText());
    }
    return merchantMessages_;
}

// The id of the merchant's new message to the buyer that matches, once the platform has it.
std::string BusyHour::AwaitSent(const std::string& jid, const std::function<bool(const std::string&)>& matches,
                                const std::string& what)
{
    // Ids already booked are left out, so a text sent twice is found as two messages and not as
    // the first one again.
    std::set<std::string> known;
    for (const SentMessage& sent : sent_)
        known.insert(sent.id);
    std::string id;
    Eventually([&] {
        for (const auto& [messageId, body] : MerchantMessages())
            if (known.count(messageId) == 0 && matches(body))
            {
                id = messageId;
                return true;
            }
        return false;
    }, ReconnectTimeout);
    if (id.empty())
        throw Violation("the platform did not get " + what + " for " + jid);
    return id;
}

// Compares sent_ with the platform's record in both directions: no id used twice, nothing there
// that no step sent, nothing missing. Returns the first difference, or an empty text.
std::string BusyHour::SentViolations()
{
    std::set<std::string> sentIds;
    for (const SentMessage& sent : sent_)
        if (!sentIds.insert(sent.id).second)
            return "two of the merchant's messages went under one id, " + sent.id;
    std::set<std::string> seen;
    for (const auto& [id, body] : MerchantMessages())
    {
        if (sentIds.count(id) == 0)
            return "the platform got a message the merchant did not send: " + id + " '" + body + "'";
        seen.insert(id);
    }
    for (const SentMessage& sent : sent_)
        if (seen.count(sent.id) == 0)
            return "the merchant's message " + sent.id + " never reached the platform";
    return std::string();
}

// ---- the checks ----

std::string BusyHour::Violations(const ChatProbeState& state)
{
    // Differences are gathered and not returned at the first, so one failure shows all that is
    // wrong on screen at that moment.
    std::ostringstream out;
    if (!state.windowShown)
        out << "the chat window is not shown\n";
    for (const auto& conversation : state.conversations)
    {
        // A conversation without an entry is one nobody typed into, and its editor has to be
        // empty. The comparison is exact, blanks included.
        const auto expected = editors_.find(conversation.jid);
        const std::string typed = expected == editors_.end() ? std::string() : expected->second;
        if (conversation.editor != typed)
            out << "the editor of " << conversation.jid << " holds '" << conversation.editor << "', typed there: '"
                << typed << "'\n";
        std::set<std::string> shown;
        for (const std::string& uid : conversation.history)
        {
            // Ids that no buyer wrote, such as those of the merchant's own messages, are not
            // judged here.
            const auto writer = writers_.find(uid);
            if (writer == writers_.end())
                continue;
            if (!shown.insert(uid).second)
                out << uid << " shows twice in the conversation of " << conversation.jid << "\n";
            if (writer->second != conversation.jid)
                out << uid << " of " << writer->second << " shows in the conversation of " << conversation.jid << "\n";
        }
    }
    int badged = 0;
    std::set<std::string> rowJids;
    for (const auto& row : state.rows)
    {
        // Counts rows with a badge, not the badges' numbers: badges of 3, 0 and 1 make 2, which
        // the "消息" count has to equal.
        badged += row.badge > 0 ? 1 : 0;
        if (!rowJids.insert(row.jid).second)
            out << "two rows for " << row.jid << "\n";
    }
    if (state.waiting != badged)
        out << "\"消息\" counts " << state.waiting << ", " << badged << " rows have a badge\n";
    for (const auto& buyer : plan_.Buyers())
    {
        // Only buyers the plan has as waiting must be visible; for the others a missing row is no
        // violation.
        if (buyer.standing != BusyHourPlan::Standing::Waiting)
            continue;
        const ChatProbeState::Row* row = state.FindRow(buyer.jid);
        if (row == nullptr)
        {
            out << buyer.jid << " wrote " << buyer.messages.back() << " and has no row in \"消息\"\n";
            continue;
        }
        const ChatProbeState::Conversation* conversation = state.FindConversation(buyer.jid);
        // Keeps the order of the history, so the comparison below fails for a message out of place
        // as well as for one missing.
        std::vector<std::string> shown;
        if (conversation != nullptr)
            for (const std::string& uid : conversation->history)
                if (std::find(buyer.messages.begin(), buyer.messages.end(), uid) != buyer.messages.end())
                    shown.push_back(uid);
        // Messages not yet shown are acceptable as long as the badge tells the merchant of them.
        // If a buyer wrote two and one shows, a badge of 1 passes and a badge of 0 is a violation.
        if (shown != buyer.messages && row->badge == 0)
        {
            out << buyer.jid << " wrote";
            for (const std::string& id : buyer.messages)
                out << " " << id;
            out << "; its conversation shows";
            for (const std::string& id : shown)
                out << " " << id;
            out << (conversation ? "" : " (none open)") << " and its row has no badge\n";
        }
    }
    const std::string text = out.str();
    return text.empty() ? text : text + Describe(state);
}

void BusyHour::Check()
{
    std::string violations;
    // The program needs a moment to settle after a step, so a difference counts only if some
    // violation is found on every try until the timeout. The platform's record is looked at once
    // the screen agrees, and the text of the last try is the one thrown.
    const bool kept = Eventually([&] {
        violations = Violations(Read());
        if (violations.empty())
            violations = SentViolations();
        return violations.empty();
    }, StepTimeout);
    if (!kept)
        throw Violation(violations);
}
