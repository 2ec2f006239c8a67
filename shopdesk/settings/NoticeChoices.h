#pragma once

#include <vector>

#include <wx/string.h>

#include "NoticeMessage.h"

// The notice kinds of the store beside the merchant's choices (check box i belongs to entry
// i): whether they differ, and the saved form of the choices.
class NoticeChoices
{
public:
    NoticeChoices(std::vector<NoticeMessage> notices, std::vector<bool> choices);

    bool DifferFromStore() const;
    // "noticeSettingsList": a compact JSON array of {"noticeId", "noticeResult" "1"/"0"}.
    wxString SavedForm() const;

private:
    std::vector<NoticeMessage> notices_;
    std::vector<bool> choices_;
};
