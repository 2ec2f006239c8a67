#pragma once

#include <vector>

#include "NoticeMessage.h"

// The message push notice settings, with a flag telling whether the list has been loaded.
class MessageNoticeManager
{
public:
    virtual ~MessageNoticeManager() = default;

    void SetNoticeMsg(const std::vector<NoticeMessage>& notices)
    {
        notices_ = notices;
        hasData_ = true;
    }
    std::vector<NoticeMessage> GetNoticeMsg() const { return notices_; }
    // An index beyond the list is ignored.
    void UpdateNoticeMsg(unsigned int index, bool on)
    {
        if (index < notices_.size())
            notices_[index].SetOn(on);
    }
    void SetHasData(bool hasData) { hasData_ = hasData; }
    bool GetHasData() const { return hasData_; }

private:
    std::vector<NoticeMessage> notices_;
    bool hasData_ = false;
};
