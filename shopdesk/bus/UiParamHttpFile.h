#pragma once

#include "bus/UiParam.h"

class IHttpFile;

// A finished file transfer, borrowed from `HttpUiDelegate`, which deletes it after the dispatch.
class UiParamHttpFile : public UiParam
{
public:
    UiParamHttpFile(UiAddress address, IHttpFile* file) : UiParam(address), file_(file) {}

    IHttpFile* GetFile() const { return file_; }

private:
    IHttpFile* file_;
};
