/*
 * Fills the section from the server entries and reads the boxes back for a save. Build must run
 * before the other methods have accounts to work on; it may run again, replacing the former boxes.
 * The map serves lookup and saving, the list holds the boxes as shown.
 */
#include "settings/SettingsShuntSection.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include "ShapedCheckBox.h"
#include "settings/SettingsLook.h"

SettingsShuntSection::SettingsShuntSection(wxWindow* heading, ShapedCheckBox* shuntCheck, wxPanel* panel,
                                           wxGridSizer* grid)
    : heading_(heading), shuntCheck_(shuntCheck), panel_(panel), grid_(grid)
{
}

void SettingsShuntSection::Build(bool status, const std::vector<ShuntInfo>& entries, bool admin)
{
    // Clear(true) also destroys the box windows, so both containers must be emptied with it or
    // they would keep dangling pointers.
    grid_->Clear(true);
    accounts_.clear();
    allChecks_.clear();
    heading_->Show();
    shuntCheck_->Show();
    panel_->Show();
    shuntCheck_->SetValue(status);
    shuntCheck_->Enable(admin);
    for (const ShuntInfo& entry : entries)
    {
        auto* check = new ShapedCheckBox(
            panel_, wxID_ANY, ShuntAccountRules::Label(entry.userNickname, entry.preSale, entry.afterSale));
        SettingsLook::StyleCheckBox(*check);
        check->SetValue(entry.distributionOn);
        // FollowShuntCheck later looks at the distribution box alone; that box is disabled for
        // anyone but an administrator.
        check->Enable(admin && status);
        grid_->Add(check, 0, wxALL, 5);
        allChecks_.push_back(check);
        // A JID that came before keeps its first box.
        accounts_.emplace(entry.userJid, Entry{check, entry.preSale, entry.afterSale});
    }
    panel_->Layout();
    panel_->Fit();
    const wxSize best = panel_->GetBestSize();
    // The cached size replaces the computed one in later layouts: a best width of 300 counts as
    // 290.
    panel_->CacheBestSize(wxSize(best.x - 10, best.y));
}

void SettingsShuntSection::FollowShuntCheck()
{
    for (auto& account : accounts_)
        account.second.check->Enable(shuntCheck_->GetValue());
}

std::vector<ShuntAccountRules::Account> SettingsShuntSection::Accounts() const
{
    std::vector<ShuntAccountRules::Account> accounts;
    for (const auto& account : accounts_)
        accounts.push_back({account.first, account.second.check->GetValue(), account.second.preSale,
                            account.second.afterSale});
    return accounts;
}

ShapedCheckBox* SettingsShuntSection::Find(const wxString& jid) const
{
    const auto found = accounts_.find(jid);
    return found == accounts_.end() ? nullptr : found->second.check;
}
