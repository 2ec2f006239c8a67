#pragma once

#include "bus/UiParam.h"

class IQNotice;

// A server notice, borrowed from the sender's own copy: use it inside `Update` only.
class UiParamXmppIqNotice : public UiParam
{
public:
    UiParamXmppIqNotice(int target, int command, IQNotice* notice) : UiParam(target, command), notice_(notice) {}

    IQNotice* GetNotice() const { return notice_; }

private:
    IQNotice* notice_;
};
