#pragma once

#include "bus/UiParam.h"

class IMsg;

// The answer of an HTTP request, borrowed from `HttpUiDelegate`, which deletes it after the dispatch.
class UiParamHttp : public UiParam
{
public:
    UiParamHttp(UiAddress address, IMsg* answer) : UiParam(address), answer_(answer) {}

    IMsg* GetAnswer() const { return answer_; }

private:
    IMsg* answer_;
};
