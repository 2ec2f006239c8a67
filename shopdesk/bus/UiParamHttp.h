#pragma once

#include "bus/UiParam.h"

class IMsg;

// The answer of an HTTP request, borrowed from `HttpUiDelegate`, which deletes it after the dispatch.
class UiParamHttp : public UiParam
{
public:
    UiParamHttp(int target, int command, IMsg* answer) : UiParam(target, command), answer_(answer) {}

    IMsg* GetAnswer() const { return answer_; }

private:
    IMsg* answer_;
};
