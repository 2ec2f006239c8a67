#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamFlag.h"
#include "bus/UiParamKey.h"

// The chat window's answer, written into the asking message: whether a conversation uploads a
// file. An unanswered question reads as no upload.
struct UploadQueryPayload
{
    bool uploading = false;

    void WriteTo(UiParam& param) const { param.AddParam(UiParamKey::Uploading, UiParamFlag(uploading)); }
    static UploadQueryPayload ReadFrom(const UiParam& param) { return {param.GetParam(UiParamKey::Uploading) == "1"}; }
};
