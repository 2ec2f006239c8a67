#pragma once

#include <vector>

#include "settings/NoticeChoices.h"

class MessageNoticeManager;
class ShapedCheckBox;
class wxBoxSizer;
class wxPanel;
class wxWindow;

// The "通知推送" section of the reminder page: one check box per notice kind of the store,
// built once per settings window, and hidden with its heading while the store holds none.
class SettingsNoticeSection
{
public:
    SettingsNoticeSection(wxWindow* heading, wxPanel* panel, wxBoxSizer* sizer, MessageNoticeManager& store);

    void Build();
    // The merchant's choices beside the store's entries.
    NoticeChoices Compare() const;
    std::vector<bool> Choices() const;
    // The server took these choices: the store follows.
    void Keep(const std::vector<bool>& choices);

    const std::vector<ShapedCheckBox*>& GetChecks() const { return checks_; }

private:
    wxWindow* heading_;
    wxPanel* panel_;
    wxBoxSizer* sizer_;
    MessageNoticeManager& store_;
    std::vector<ShapedCheckBox*> checks_;
};
