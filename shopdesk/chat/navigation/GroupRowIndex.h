#pragma once

#include <wx/string.h>

#include <functional>
#include <unordered_map>

class GroupListBox;

// Where a contact's row of a group list is, by group and jid, so that updating one of
// thousands of contacts does not walk every row. A row found here is checked against the
// list, so a row deleted or moved since answers "none" rather than a wrong id.
class GroupRowIndex
{
public:
    // Reads the jid a row's client data names.
    using JidOf = std::function<wxString(const wxClientData*)>;

    GroupRowIndex(GroupListBox* list, JidOf jidOf);

    long Find(const wxString& group, const wxString& jid);
    // Records the row where the list now holds it.
    void Record(const wxString& jid, long id);
    void Clear();

private:
    static wxString Key(const wxString& group, const wxString& jid);

    GroupListBox* list;
    JidOf jidOf;
    std::unordered_map<wxString, long> rows;
};
