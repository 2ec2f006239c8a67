/*
 * Compares the merchant's check box choices with the stored notice switches and writes those
 * choices as JSON; both walks pair the two lists by index and stop at the shorter one, so a
 * surplus entry on either side is ignored.
 */
#include "settings/NoticeChoices.h"

#include <algorithm>

#include <cpprest/json.h>

NoticeChoices::NoticeChoices(std::vector<NoticeMessage> notices, std::vector<bool> choices)
    : notices_(std::move(notices)), choices_(std::move(choices))
{
}

bool NoticeChoices::DifferFromStore() const
{
    const size_t paired = std::min(notices_.size(), choices_.size());
    for (size_t i = 0; i < paired; ++i)
        if (notices_[i].GetOn() != choices_[i])
            return true;
    return false;
}

wxString NoticeChoices::SavedForm() const
{
    web::json::value list = web::json::value::array();
    const size_t paired = std::min(notices_.size(), choices_.size());
    for (size_t i = 0; i < paired; ++i)
    {
        // The true argument keeps fields in insertion order, so noticeId precedes noticeResult.
        web::json::value item = web::json::value::object(true);
        item["noticeId"] = web::json::value::string(notices_[i].GetId().utf8_string());
        item["noticeResult"] = web::json::value::string(choices_[i] ? "1" : "0");
        list[list.size()] = item;
    }
    return wxString::FromUTF8(list.serialize());
}
