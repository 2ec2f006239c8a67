/*
 * Turns a notice's kind and JSON text into a typed data record, and that record back into wire
 * text.
 */
#include "IQNotice.h"

#include "IQNoticeDataBlackList.h"
#include "IQNoticeDataMessageSync.h"
#include "IQNoticeDataMsgPush.h"

const wxString IQNotice::NOTICENAME_MESSAGEPUSH = "push";
const wxString IQNotice::NOTICENAME_BLACKLIST = "blacklist-change";
const wxString IQNotice::NOTICENAME_STARMARK = "starmark-change";
const wxString IQNotice::NOTICENAME_MESSAGE_SYNC = "message-sync";

void IQNotice::From(const wxString& kind, const wxString& json)
{
    type_ = kind;
    std::shared_ptr<IQNoticeDataBase> data = NewData(kind);
    if (!data)
        return;
    data->ParseData(json);
    // Only the pointer is replaced, so copies made earlier keep their old record.
    data_ = std::move(data);
}

wxString IQNotice::To() const
{
    return data_ ? data_->To() : wxString();
}

std::shared_ptr<IQNoticeDataBase> IQNotice::NewData(const wxString& kind)
{
    if (kind == NOTICENAME_MESSAGEPUSH)
        return std::make_shared<IQNoticeDataMsgPush>();
    // Both kinds share one record class; only the notice's type tells them apart.
    if (kind == NOTICENAME_BLACKLIST || kind == NOTICENAME_STARMARK)
        return std::make_shared<IQNoticeDataBlackList>();
    if (kind == NOTICENAME_MESSAGE_SYNC)
        return std::make_shared<IQNoticeDataMessageSync>();
    // IQManager::OnIqNotice does not pass a notice without data to its callback.
    return nullptr;
}
