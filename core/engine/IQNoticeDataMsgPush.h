#pragma once

#include "IQNoticeDataBase.h"

// A push notice: the id of what the server pushed.
class IQNoticeDataMsgPush : public IQNoticeDataBase
{
public:
    IQNoticeDataMsgPush() = default;
    IQNoticeDataMsgPush(const IQNoticeDataMsgPush&) = default;
    IQNoticeDataMsgPush& operator=(const IQNoticeDataMsgPush&) = default;
    ~IQNoticeDataMsgPush() override = default;

    // The client never sends a push notice.
    wxString To() const override { return wxString(); }
    void Parase(const web::json::value& value) override;

    wxString GetId() const { return id_; }

private:
    wxString id_;
};
