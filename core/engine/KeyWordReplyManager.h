#pragma once

#include <vector>

#include <wx/string.h>

// The merchant's keyword auto-replies: keyword and reply pairs in insertion order, with an
// on/off switch. The GUI program fills it and answers with it; nothing here locks.
class KeyWordReplyManager
{
public:
    virtual ~KeyWordReplyManager() = default;

    bool IsAutoReply() const { return autoReply_; }
    void SetAutoReply(bool autoReply) { autoReply_ = autoReply; }
    // Each entry holds two texts: the keyword, then its reply.
    std::vector<std::vector<wxString>> GetKeyWordVec() const { return table_; }
    // Index of the entry whose keyword equals the text exactly; -1 when none.
    int FindKeyWord(const wxString& text) const;
    // Replaces the reply of a known keyword in place, or appends a new entry.
    void InserKeyWordVec(const wxString& keyword, const wxString& reply);
    // Empties the table; the switch stays.
    void Clear() { table_.clear(); }

private:
    bool autoReply_ = true;
    std::vector<std::vector<wxString>> table_;
};
