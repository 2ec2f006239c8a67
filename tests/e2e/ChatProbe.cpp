/*
 * Asks the program for its window state through files and turns the JSON answer into a
 * ChatProbeState. Read() puts a fresh number in the ask file, then polls the answer file until it
 * carries that number, and only then is the answer parsed. The finders and RowReachable() work on
 * that one snapshot, so a caller needs another Read() to see what changed since.
 */
#include "ChatProbe.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <cpprest/json.h>

#include "WaitUntil.h"

namespace
{
EndToEnd::Geometry AreaOf(const web::json::value& rect)
{
    return EndToEnd::Geometry{rect.at(0).as_integer(), rect.at(1).as_integer(), rect.at(2).as_integer(),
                              rect.at(3).as_integer()};
}

// A file that cannot be opened gives an empty string, which Read() takes as no answer yet.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every field is required: at() throws on a missing one instead of leaving a default that could
// pass for real state. Rows, conversations and history keep the order of the answer.
ChatProbeState Parse(const web::json::value& json)
{
    ChatProbeState state;
    state.windowShown = json.at("windowShown").as_bool();
    state.current = json.at("current").as_string();
    state.page = json.at("page").as_integer();
    state.waiting = json.at("waiting").as_integer();
    state.listArea = AreaOf(json.at("listArea"));
    state.conversationsButton = AreaOf(json.at("conversationsButton"));
    for (const auto& row : json.at("rows").as_array())
        state.rows.push_back({row.at("jid").as_string(), row.at("badge").as_integer(), AreaOf(row.at("area"))});
    for (const auto& panel : json.at("conversations").as_array())
    {
        ChatProbeState::Conversation conversation;
        conversation.jid = panel.at("jid").as_string();
        conversation.current = panel.at("current").as_bool();
        conversation.shown = panel.at("shown").as_bool();
        conversation.focused = panel.at("focused").as_bool();
        conversation.editable = panel.at("editable").as_bool();
        conversation.editor = panel.at("editor").as_string();
        conversation.editorArea = AreaOf(panel.at("editorArea"));
        for (const auto& uid : panel.at("history").as_array())
            conversation.history.push_back(uid.as_string());
        state.conversations.push_back(std::move(conversation));
    }
    return state;
}
}

// Points into this state's own rows, so it is valid only while the state lives and its rows stay
// unchanged; null when the buyer has no row.
const ChatProbeState::Row* ChatProbeState::FindRow(const std::string& jid) const
{
    for (const Row& row : rows)
        if (row.jid == jid)
            return &row;
    return nullptr;
}

const ChatProbeState::Conversation* ChatProbeState::FindConversation(const std::string& jid) const
{
    for (const Conversation& conversation : conversations)
        if (conversation.jid == jid)
            return &conversation;
    return nullptr;
}

// Looks at the vertical extent only. In a list from y 100 with height 300, a row of height 40 is
// reachable at y 360, where it ends at 400, but not at 361. A row without height never is.
bool ChatProbeState::RowReachable(const Row& row) const
{
    return row.area.height > 0 && row.area.y >= listArea.y && row.area.y + row.area.height <= listArea.y + listArea.height;
}

ChatProbeState ChatProbe::Read(std::chrono::milliseconds timeout)
{
    const std::string ask = std::to_string(++asked_);
    {
        // The number is written beside the ask file and renamed into place, so a reader never
        // finds the ask file half written. The unnamed stream closes at the end of its statement,
        // before the rename.
        const std::string asking = file_ + ".ask.tmp";
        std::ofstream(asking) << ask;
        std::filesystem::rename(asking, file_ + ".ask");
    }
    web::json::value answer;
    const bool answered = WaitUntil([&] {
        const std::string text = ReadWhole(file_);
        if (text.empty())
            return false;
        answer = web::json::value::parse(text);
        // An answer to an earlier question may still lie in the file; only the number just asked
        // ends the wait.
        return answer.has_field("ask") && answer.at("ask").as_string() == ask;
    }, timeout);
    if (!answered)
        throw std::runtime_error("the chat window's probe did not answer " + ask);
    return Parse(answer);
}
