/*
 * Turns the store's notice entries into check boxes and carries the ticks back. Position is the
 * only link: box i, choice i and store index i must mean the same entry from Build to Keep.
 */
#include "settings/SettingsNoticeSection.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include "MessageNoticeManager.h"
#include "ShapedCheckBox.h"
#include "settings/SettingsLook.h"

SettingsNoticeSection::SettingsNoticeSection(wxWindow* heading, wxPanel* panel, wxBoxSizer* sizer,
                                             MessageNoticeManager& store)
    : heading_(heading), panel_(panel), sizer_(sizer), store_(store)
{
}

// Call once: checks_ is not cleared, so after a second run over two notices the last loop would
// index notices[2], past the end.
void SettingsNoticeSection::Build()
{
    const std::vector<NoticeMessage> notices = store_.GetNoticeMsg();
    for (const NoticeMessage& notice : notices)
    {
        auto* check = new ShapedCheckBox(panel_, wxID_ANY, notice.GetDescription());
        SettingsLook::StyleCheckBox(*check);
        check->SetValue(notice.GetOn());
        sizer_->Add(check, 0, wxALL, 5);
        checks_.push_back(check);
    }
    heading_->Show(!notices.empty());
    panel_->Show(!notices.empty());
    panel_->Layout();
    panel_->Fit();
    for (size_t i = 0; i < checks_.size(); ++i)
        checks_[i]->SetValue(notices[i].GetOn());
}

std::vector<bool> SettingsNoticeSection::Choices() const
{
    std::vector<bool> choices;
    for (const ShapedCheckBox* check : checks_)
        choices.push_back(check->GetValue());
    return choices;
}

// Reads the store afresh, not the entries Build saw.
NoticeChoices SettingsNoticeSection::Compare() const
{
    return NoticeChoices(store_.GetNoticeMsg(), Choices());
}

// Choices {true, false} update index 0 with true, then index 1 with false; an empty vector updates
// nothing.
void SettingsNoticeSection::Keep(const std::vector<bool>& choices)
{
    for (size_t i = 0; i < choices.size(); ++i)
        store_.UpdateNoticeMsg(static_cast<unsigned int>(i), choices[i]);
}
