#pragma once

#include "bus/UiParam.h"

class IQNotice;

// A server notice, borrowed from the sender's own copy: use it inside `Update` only.
class UiParamXmppIqNotice : public UiParam
{
public:
    UiParamXmppIqNotice(UiAddress address, IQNotice* notice) : UiParam(address), notice_(notice) {}

    IQNotice* GetNotice() const { return notice_; }

private:
    IQNotice* notice_;
};
