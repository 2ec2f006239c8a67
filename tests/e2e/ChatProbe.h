#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "EndToEnd.h"

// What the chat window's probe (SHOPDESK_CHAT_PROBE) tells of the window: the rows of "消息"
// with their badges, the count on its button, and every open conversation with its editor's
// text and the message ids its history shows, top to bottom. Areas are on the screen.
struct ChatProbeState
{
    struct Row
    {
        std::string jid;
        int badge = 0;
        EndToEnd::Geometry area;
    };
    struct Conversation
    {
        std::string jid;
        bool current = false;
        bool shown = false;
        bool focused = false;
        bool editable = false;
        std::string editor;
        EndToEnd::Geometry editorArea;
        std::vector<std::string> history;
    };

    bool windowShown = false;
    // The peer of the conversation in the centre; empty while none is there.
    std::string current;
    int page = 0;
    int waiting = 0;
    // The "消息" button that shows the page of the rows.
    EndToEnd::Geometry conversationsButton;
    std::vector<Row> rows;
    EndToEnd::Geometry listArea;
    std::vector<Conversation> conversations;

    const Row* FindRow(const std::string& jid) const;
    const Conversation* FindConversation(const std::string& jid) const;
    // Whether the row stands whole inside the list, where a click reaches it.
    bool RowReachable(const Row& row) const;
};

// Asks the running program for its state through the probe's files and waits for the answer.
class ChatProbe
{
public:
    explicit ChatProbe(std::string file) : file_(std::move(file)) {}

    // Throws when no answer comes within the time-out.
    ChatProbeState Read(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    std::string file_;
    int asked_ = 0;
};
