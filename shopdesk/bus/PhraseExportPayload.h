#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"

// The phrase source a panel asks its host to export: its phrase type and owner id.
struct PhraseExportPayload
{
    wxString type;
    wxString foreign;

    void WriteTo(UiParam& param) const
    {
        param.AddParam(UiParamKey::PhraseType, type);
        param.AddParam(UiParamKey::PhraseForeign, foreign);
    }
    static PhraseExportPayload ReadFrom(const UiParam& param)
    {
        return {param.GetParam(UiParamKey::PhraseType), param.GetParam(UiParamKey::PhraseForeign)};
    }
};
