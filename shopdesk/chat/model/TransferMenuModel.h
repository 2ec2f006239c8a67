#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

class UserInfo;

// The colleagues a buyer can be handed to, grouped under their team groups in the order the
// groups are first met, each item numbered from 12000 up. A colleague who is away is listed
// but cannot be chosen; a group whose members are all away cannot be opened. When the team has
// no "售前" or no "售后" group, a top-level item of that name explains how to get one.
class TransferMenuModel
{
public:
    static constexpr int FirstId = 12000;
    static constexpr int LastId = 14000;

    struct Colleague
    {
        int id = 0;
        wxString label;
        bool enabled = false;
        wxString jid;
        wxString groupId;
        wxString serveType;
    };
    struct Group
    {
        int id = 0;
        wxString name;
        bool enabled = false;
        std::vector<Colleague> colleagues;
    };

    static TransferMenuModel Build(const std::map<wxString, std::shared_ptr<UserInfo>>& users, const wxString& ownJid);

    const std::vector<Group>& GetGroups() const { return groups_; }
    // The top-level explanation items; -1 when the team has that group.
    int GetPreSaleId() const { return preSaleId_; }
    int GetAfterSaleId() const { return afterSaleId_; }
    // The colleague shown under this id, or null.
    const Colleague* Find(int id) const;

    // "<account> 【<presence>】", the account without a shop name before its first ":".
    static wxString ColleagueLabel(const wxString& account, int show);
    static bool IsPresent(int show);

private:
    Group& GroupNamed(const wxString& name, int& nextId);
    bool HasGroup(const wxString& name) const;

    std::vector<Group> groups_;
    std::map<int, Colleague> colleagues_;
    int preSaleId_ = -1;
    int afterSaleId_ = -1;
};
