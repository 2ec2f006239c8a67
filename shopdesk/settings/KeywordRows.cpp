/*
 * Carries keyword replies between the stored table and an editable set of rows. FromTable splits
 * the table into the rows that fit and those beyond; Entries joins them again, trimmed and
 * complete. DifferFrom, SavedForm and WriteTo all work from that list, so comparing, serializing
 * and storing agree on what counts. Entries skips a half-filled row, so AreValid has to be asked
 * beforehand to report one.
 */
#include "settings/KeywordRows.h"

#include <cpprest/json.h>

#include "KeyWordReplyManager.h"

KeywordRows::KeywordRows(std::vector<KeywordRow> rows, std::vector<KeywordRow> beyondRows)
    : rows_(std::move(rows)), beyondRows_(std::move(beyondRows))
{
}

KeywordRows KeywordRows::FromTable(const KeyWordReplyManager& table, size_t rowCount)
{
    std::vector<KeywordRow> shown;
    std::vector<KeywordRow> beyond;
    for (const std::vector<wxString>& entry : table.GetKeyWordVec())
    {
        // An entry may hold fewer than two texts; the missing ones become empty. With a rowCount
        // of 2, five entries give two shown and three beyond.
        KeywordRow row{entry.size() > 0 ? entry[0] : wxString(), entry.size() > 1 ? entry[1] : wxString()};
        (shown.size() < rowCount ? shown : beyond).push_back(row);
    }
    return KeywordRows(std::move(shown), std::move(beyond));
}

wxString KeywordRows::Trimmed(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true);
    trimmed.Trim(false);
    return trimmed;
}

// A row passes when both sides are filled or both are blank: "hi" beside "  " fails. The rows
// beyond are not checked.
bool KeywordRows::AreValid() const
{
    for (const KeywordRow& row : rows_)
        if (Trimmed(row.keyword).empty() != Trimmed(row.reply).empty())
            return false;
    return true;
}

std::vector<KeywordRow> KeywordRows::Entries() const
{
    std::vector<KeywordRow> entries;
    // Including the rows beyond keeps them from being lost when the shown ones are saved.
    for (const std::vector<KeywordRow>* part : {&rows_, &beyondRows_})
        for (const KeywordRow& row : *part)
        {
            KeywordRow entry{Trimmed(row.keyword), Trimmed(row.reply)};
            if (!entry.keyword.empty() && !entry.reply.empty())
                entries.push_back(entry);
        }
    return entries;
}

bool KeywordRows::DifferFrom(const KeyWordReplyManager& table, bool autoReply) const
{
    if (autoReply != table.IsAutoReply())
        return true;
    const std::vector<std::vector<wxString>> stored = table.GetKeyWordVec();
    size_t counted = 0;
    for (const KeywordRow& entry : Entries())
    {
        ++counted;
        const int found = table.FindKeyWord(entry.keyword);
        // The order of the tests matters: a negative index or a short entry must be caught before
        // it is used.
        if (found < 0 || stored[found].size() < 2 || stored[found][1] != entry.reply)
            return true;
    }
    // Each entry has matched by now, so the count decides: 3 stored against 2 entries is a
    // difference.
    return stored.size() != counted;
}

wxString KeywordRows::SavedForm() const
{
    web::json::value list = web::json::value::array();
    for (const KeywordRow& entry : Entries())
    {
        // With true the members keep their insertion order, so msg_key is written before
        // msg_value.
        web::json::value item = web::json::value::object(true);
        item["msg_key"] = web::json::value::string(entry.keyword.utf8_string());
        item["msg_value"] = web::json::value::string(entry.reply.utf8_string());
        // Assigning at the index equal to the size appends, as the JSON array grows to fit.
        list[list.size()] = item;
    }
    return wxString::FromUTF8(list.serialize());
}

void KeywordRows::WriteTo(KeyWordReplyManager& table, bool autoReply) const
{
    // The rows are copies, so clearing the table does not touch what is written next.
    table.Clear();
    for (const KeywordRow& entry : Entries())
        table.InserKeyWordVec(entry.keyword, entry.reply);
    table.SetAutoReply(autoReply);
}
