#pragma once

#include <optional>

#include "bus/UiParam.h"
#include "bus/UiParamFlag.h"
#include "bus/UiParamKey.h"

// Which phrases a panel reads again, and whether from the server rather than the cache. A flag
// left empty is not written, and a flag not written reads as yes; read back, every flag is set.
struct PhraseRefreshPayload
{
    std::optional<bool> forceQueryWeb;
    std::optional<bool> updateImport;
    std::optional<bool> updateTeam;
    std::optional<bool> updatePerson;

    void WriteTo(UiParam& param) const
    {
        Write(param, UiParamKey::ForceQueryWeb, forceQueryWeb);
        Write(param, UiParamKey::UpdateImport, updateImport);
        Write(param, UiParamKey::UpdateTeam, updateTeam);
        Write(param, UiParamKey::UpdatePerson, updatePerson);
    }
    static PhraseRefreshPayload ReadFrom(const UiParam& param)
    {
        return {Read(param, UiParamKey::ForceQueryWeb), Read(param, UiParamKey::UpdateImport),
                Read(param, UiParamKey::UpdateTeam), Read(param, UiParamKey::UpdatePerson)};
    }

private:
    static void Write(UiParam& param, const char* key, const std::optional<bool>& flag)
    {
        if (flag)
            param.AddParam(key, UiParamFlag(*flag));
    }
    static bool Read(const UiParam& param, const char* key) { return param.GetParam(key) != "0"; }
};
