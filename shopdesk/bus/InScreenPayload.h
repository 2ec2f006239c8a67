#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamFlag.h"
#include "bus/UiParamKey.h"

// The main bar's answer, written into the asking message: whether it is on a screen. An
// unanswered question reads as not on a screen.
struct InScreenPayload
{
    bool inScreen = false;

    void WriteTo(UiParam& param) const { param.AddParam(UiParamKey::InScreen, UiParamFlag(inScreen)); }
    static InScreenPayload ReadFrom(const UiParam& param) { return {param.GetParam(UiParamKey::InScreen) == "1"}; }
};
