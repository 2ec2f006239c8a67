#pragma once

#include "bus/UiParam.h"

class IHttpFile;

// A finished file transfer, borrowed from `HttpUiDelegate`, which deletes it after the dispatch.
class UiParamHttpFile : public UiParam
{
public:
    UiParamHttpFile(int target, int command, IHttpFile* file) : UiParam(target, command), file_(file) {}

    IHttpFile* GetFile() const { return file_; }

private:
    IHttpFile* file_;
};
