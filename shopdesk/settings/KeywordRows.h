#pragma once

#include <vector>

#include <wx/string.h>

class KeyWordReplyManager;

// One keyword reply as the settings page holds it: the two texts as typed.
struct KeywordRow
{
    wxString keyword;
    wxString reply;
};

// The keyword replies of the settings page: the rows the merchant edits, plus the entries of
// the table beyond what the rows can show, which travel with every save unchanged so that a
// save never deletes them on the server. Rules work on trimmed texts; a row with both texts
// empty is no entry.
class KeywordRows
{
public:
    KeywordRows(std::vector<KeywordRow> rows, std::vector<KeywordRow> beyondRows);

    // The rows filled from the table: its first `rowCount` entries, the rest kept beyond.
    static KeywordRows FromTable(const KeyWordReplyManager& table, size_t rowCount);
    static wxString Trimmed(const wxString& text);

    // False when a row has a keyword without a reply or a reply without a keyword.
    bool AreValid() const;
    // Whether saving would change the table or its switch.
    bool DifferFrom(const KeyWordReplyManager& table, bool autoReply) const;
    // "replyMsgs": a compact JSON array of {"msg_key", "msg_value"}, rows first.
    wxString SavedForm() const;
    // After the server accepted the save: the table holds what was sent.
    void WriteTo(KeyWordReplyManager& table, bool autoReply) const;

    const std::vector<KeywordRow>& GetRows() const { return rows_; }
    const std::vector<KeywordRow>& GetBeyondRows() const { return beyondRows_; }

private:
    // Every entry a save sends, trimmed, in order.
    std::vector<KeywordRow> Entries() const;

    std::vector<KeywordRow> rows_;
    std::vector<KeywordRow> beyondRows_;
};
