#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

#include "protocol/ShuntInfo.h"
#include "settings/ShuntAccountRules.h"

class ShapedCheckBox;
class wxGridSizer;
class wxPanel;
class wxWindow;

// The "分流设置" section of the reminder page: the distribution check box and one check box
// per account of the team, kept by JID in ascending order; only an administrator may change
// them.
class SettingsShuntSection
{
public:
    SettingsShuntSection(wxWindow* heading, ShapedCheckBox* shuntCheck, wxPanel* panel, wxGridSizer* grid);

    void Build(bool status, const std::vector<ShuntInfo>& entries, bool admin);
    // The account boxes follow the distribution check box.
    void FollowShuntCheck();
    // The accounts in JID order, as the merchant left them.
    std::vector<ShuntAccountRules::Account> Accounts() const;
    bool IsEmpty() const { return accounts_.empty(); }
    // The box of that JID; null when the map has none.
    ShapedCheckBox* Find(const wxString& jid) const;
    const std::vector<ShapedCheckBox*>& GetAllChecks() const { return allChecks_; }

private:
    struct Entry
    {
        ShapedCheckBox* check = nullptr;
        bool preSale = false;
        bool afterSale = false;
    };

    wxWindow* heading_;
    ShapedCheckBox* shuntCheck_;
    wxPanel* panel_;
    wxGridSizer* grid_;
    std::map<wxString, Entry> accounts_;
    // Every box shown, a JID that came twice included.
    std::vector<ShapedCheckBox*> allChecks_;
};
